try a catch finally c
