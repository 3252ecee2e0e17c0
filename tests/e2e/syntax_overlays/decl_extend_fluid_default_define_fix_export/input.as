extend x := 1;
fluid y :* T;
default z == 2;
define f : T -> T == g;
fix h;
export k;
export;
export {p} from A, B, C;
export from A;
export q to T;
import m from X;
import Y;
inline n from Y;
local a, b, c : T;
macro M(x) ==> x
