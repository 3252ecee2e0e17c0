if a.b then "s" else 1

-- c
