macro x ==> y
