try a catch b
