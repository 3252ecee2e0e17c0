// Partition refinement of the bytes 0x01..0xFF by the patterns' byte sets.
#include "byte_classes.h"

#include <map>
#include <utility>

namespace lexgen {

ByteClasses computeByteClasses(const std::vector<const Pattern*>& patterns) {
    // Refine: bytes stay together only while every byte set holds both or neither.
    std::array<int, 256> group{};
    for (const Pattern* pattern : patterns) {
        for (const PatternNode& node : pattern->nodes) {
            if (node.kind != NodeKind::Bytes) continue;
            std::map<std::pair<int, bool>, int> split;
            for (int b = 1; b < 256; ++b) {
                auto key = std::make_pair(group[b], static_cast<bool>(node.bytes[b]));
                auto [it, inserted] = split.emplace(key, static_cast<int>(split.size()));
                group[b] = it->second;
            }
        }
    }

    // Number the groups by their smallest byte, after the NUL's class 0; 0x01 comes first of all.
    ByteClasses classes;
    classes.classOf[0] = 0;
    classes.representative.push_back(0);
    std::map<int, int> number;
    for (int b = 1; b < 256; ++b) {
        auto [it, inserted] = number.emplace(group[b], static_cast<int>(number.size()) + 1);
        if (inserted) classes.representative.push_back(static_cast<unsigned char>(b));
        classes.classOf[b] = it->second;
    }
    classes.count = static_cast<int>(classes.representative.size());
    return classes;
}

}  // namespace lexgen
