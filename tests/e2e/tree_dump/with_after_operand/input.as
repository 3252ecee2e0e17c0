a with
