!f(a, b) := a + b; c
