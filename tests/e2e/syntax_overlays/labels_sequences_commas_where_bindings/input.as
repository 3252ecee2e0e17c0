@ l x;
@ m;
@ n @ o y;
(a; b; c);
(d;);
[e; f];
a, b, c;
a where b where c;
x +-> y;
x == y == z
