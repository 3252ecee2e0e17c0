// Replays token_faces output against the bytes of its input file to prove that every byte is
// accounted for exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The range of one triple, in positions.
struct FaceRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct FaceTriplesVerdict {
    bool ok = true;
    std::string failure;  // what went wrong and where, when not ok
    std::size_t triples = 0;
    std::size_t copiedBytes = 0;
};

// Walks the output and the file together. A triple "( S E face ) " must start where the file's
// position counter stands after the blanks before it, and consumes E - S file bytes that look like
// a token of that face; any other output byte is a copy of the next file byte that is not a blank.
// Blanks (space, tab, CR, and LF directly followed by CR) advance the counter by one and leave no
// trace. The walk must end exactly at the end of the file.
// When `ranges` is given, the range of every triple is appended to it.
FaceTriplesVerdict checkFaceTriples(std::string_view file, std::string_view output,
                                    std::vector<FaceRange>* ranges = nullptr);
