f; ++ p
