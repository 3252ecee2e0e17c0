#pile
f(x: I): I ==
    y := x
    y
