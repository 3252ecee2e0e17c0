f {
  x;
  -- c
}
