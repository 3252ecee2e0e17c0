'a, b'
