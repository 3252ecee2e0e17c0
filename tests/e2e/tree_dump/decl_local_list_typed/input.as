local a , b : T
