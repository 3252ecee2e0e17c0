-- a
-- b
f
