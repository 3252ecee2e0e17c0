a := b; c
}
