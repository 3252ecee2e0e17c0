x for i in xs
