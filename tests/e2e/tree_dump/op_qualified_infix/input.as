a +$T b
