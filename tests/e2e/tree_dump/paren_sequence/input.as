( a ; b )
