f { a ) }
