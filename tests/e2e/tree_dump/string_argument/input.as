f "a b"
