x $ a $ b
