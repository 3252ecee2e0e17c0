// Character classes: bytes that no pattern tells apart share one class.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pattern.h"

namespace lexgen {

// Class 0 is the NUL byte alone (the engine's end mark); class 1 holds the byte 0x01, as which a NUL
// of the input is matched; the other classes follow in the order of their smallest byte.
struct ByteClasses {
    std::array<int, 256> classOf{};
    int count = 0;
    std::vector<unsigned char> representative;  // per class: its smallest byte
};

// Splits the bytes 0x01..0xFF by every byte set of the given patterns.
ByteClasses computeByteClasses(const std::vector<const Pattern*>& patterns);

}  // namespace lexgen
