// The tree writer of syntax_overlays: two Emacs Lisp overlay forms per syntax node.
#pragma once

#include <cstdint>

// The number of the next overlay; starts at 0 and grows by one per node written, across calls.
extern std::int64_t token_pos;
