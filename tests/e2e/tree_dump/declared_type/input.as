x: T
