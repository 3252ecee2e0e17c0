if c then do x else y
