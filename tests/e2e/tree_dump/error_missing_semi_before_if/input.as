x := 2
if a then b
