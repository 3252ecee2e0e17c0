+++ Squares of the first numbers.
squares(n: Integer): List Integer == [i * i for i in 1..n];
-- print them
for x in squares(10) repeat print << x << newline;
