// An output sink that compares a child's output, as it streams in, with expected text that a
// generator produces piece by piece, so that neither side is ever held whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "child_process.h"

class MatchingSink : public OutputSink {
public:
    // The generator replaces its argument with the next piece of the expected output and returns
    // false when there is no more.
    using Generator = std::function<bool(std::string&)>;

    explicit MatchingSink(Generator next) : next_(std::move(next)) {}

    void consume(std::string_view piece) override {
        while (!piece.empty() && failure_.empty()) {
            if (!refill()) {
                failure_ = "unexpected output after " + std::to_string(offset_) + " bytes: " + printable(piece);
                return;
            }
            const std::size_t n = std::min(piece.size(), expected_.size() - at_);
            const std::string_view want(expected_.data() + at_, n);
            if (piece.substr(0, n) != want) {
                std::size_t i = 0;
                while (piece[i] == want[i]) ++i;
                failure_ = "output differs at byte " + std::to_string(offset_ + i) + ": got " +
                           printable(piece.substr(i)) + ", expected " + printable(want.substr(i));
                return;
            }
            at_ += n;
            offset_ += n;
            piece.remove_prefix(n);
        }
    }

    // Empty when the output was exactly the expected text; otherwise what differed.
    std::string verdict() {
        if (failure_.empty() && refill())
            failure_ = "output ends after " + std::to_string(offset_) + " bytes; expected next: " +
                       printable(std::string_view(expected_).substr(at_));
        return failure_;
    }

    std::size_t bytesMatched() const { return offset_; }

private:
    // Makes sure an unmatched expected byte is pending; false when the expected text is used up.
    bool refill() {
        while (at_ == expected_.size()) {
            at_ = 0;
            if (done_ || !next_(expected_)) {
                done_ = true;
                expected_.clear();
                return false;
            }
        }
        return true;
    }

    static std::string printable(std::string_view text) {
        std::string shown;
        for (char c : text.substr(0, 60)) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                shown += c;
            } else {
                const char* digits = "0123456789abcdef";
                shown += "\\x";
                shown += digits[b >> 4];
                shown += digits[b & 15];
            }
        }
        return "\"" + shown + "\"";
    }

    Generator next_;
    std::string expected_;
    std::size_t at_ = 0;
    std::size_t offset_ = 0;
    bool done_ = false;
    std::string failure_;
};

// A generator over one fixed text.
inline MatchingSink::Generator exactly(std::string text) {
    return [text = std::move(text), given = false](std::string& piece) mutable {
        if (given) return false;
        piece = text;
        given = true;
        return true;
    };
}
