with f x;
with (a);
with [a];
with {a; b};
x with {a};
x with f(a);
add (a, b);
add {a};
add g y;
x add (b);
x add {b};
x with {a} add {b};
a $ f(x);
with;
x with;
add
