a;
b
