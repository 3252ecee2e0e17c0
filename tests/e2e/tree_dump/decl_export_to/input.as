export to T
