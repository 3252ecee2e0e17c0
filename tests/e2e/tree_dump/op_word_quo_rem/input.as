a quo b rem c
