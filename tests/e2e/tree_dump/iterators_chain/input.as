x for i in xs for j in ys while p
