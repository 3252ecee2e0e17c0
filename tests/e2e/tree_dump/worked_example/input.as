+++ Doc
f(x) == 2