local x : Integer
