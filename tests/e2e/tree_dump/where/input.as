a where b
