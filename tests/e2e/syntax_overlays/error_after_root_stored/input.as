x }
