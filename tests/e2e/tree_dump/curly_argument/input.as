f {a}
