import from X
