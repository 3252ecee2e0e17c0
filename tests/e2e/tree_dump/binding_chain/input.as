x := y := z
