f a b;
not x;
not not x;
f not x;
f(x)(y);
(x)(y) z;
not (x);
not [a];
not {a};
f not (x);
f not [a] b;
f not {a};
f a(b)[c];
f a{b} c;
a.b.c;
f a.b c;
a.(b).[c];
f.{x};
f a.(b) c.{d} e.'p'
