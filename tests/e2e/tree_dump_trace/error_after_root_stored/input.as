x )
