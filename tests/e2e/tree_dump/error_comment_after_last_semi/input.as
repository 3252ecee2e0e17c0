x;
-- c
