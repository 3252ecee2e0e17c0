#pile
x := 1
if x then f x
