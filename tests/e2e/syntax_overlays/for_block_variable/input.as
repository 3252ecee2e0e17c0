for {a} in xs repeat x
