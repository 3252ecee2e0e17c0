for local i in xs repeat x;
for fluid j in ys | p while q repeat y;
x for local i in xs for fluid j in ys while p;
while p repeat x;
for i: T in xs repeat x
