for free i in xs | p repeat x
