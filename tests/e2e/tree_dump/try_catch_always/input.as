try a catch b always c
