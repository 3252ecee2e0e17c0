for a + b in xs repeat x
