generate to n of x
