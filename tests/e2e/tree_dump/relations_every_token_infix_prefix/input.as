a = b;
a < b;
a <= b;
a > b;
a >= b;
a ~= b;
a ^= b;
a << b;
a >> b;
a is b;
a isnt b;
a case b;
a = b < c;
= y;
isnt y;
case y;
<< y
