-- a
-- b
-- c
f
