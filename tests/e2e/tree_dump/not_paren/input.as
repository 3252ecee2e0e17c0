not (x)
