generate x
