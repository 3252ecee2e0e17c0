-- a
f
