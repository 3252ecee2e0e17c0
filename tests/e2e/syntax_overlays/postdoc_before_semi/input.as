f ++ p
