+++ first pre
-- second pre
a ++ post one
++ post two
; ++ after semi
b;
{};
{c};
{d; e; f};
{g;};
{
+++ inner pre
h ++ inner post
; i ++ last post
};
-- pre only
j;
k ++ post only
;
l; ++ after semi only
++ and its second line
+++ pre of the last
m ++ post of the last
