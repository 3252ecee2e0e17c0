a , b
