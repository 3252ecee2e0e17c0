// The token_faces output replay: triples, copied bytes and blanks against the input file.
#include "face_triples_check.h"

#include <cstdint>

namespace {

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// An empty text passes, so callers must rule that out themselves.
bool allOf(std::string_view text, bool (*predicate)(unsigned char)) {
    for (char c : text)
        if (!predicate(static_cast<unsigned char>(c))) return false;
    return true;
}

// Accepts the printable ASCII bytes left after the exclusions. The dot is excluded, which is why
// lexemeFitsFace compares ".." separately.
bool isOperatorByte(unsigned char c) {
    return c > ' ' && c < 0x7F && !isLetter(c) && !isDigit(c) && c != '"' && c != '_' && c != '.' && c != '!' &&
           c != '?';
}

// A line-long token (comment or documentation) stops before the line feed.
bool isLineToken(std::string_view lexeme, std::string_view lead) {
    return lexeme.starts_with(lead) && lexeme.find('\n') == std::string_view::npos;
}

// The lone digits 0 and 1 pass as identifiers as well as integers. The marks '!', '?' and '|' are
// accepted only after the first byte: "per!" passes, "!a" does not.
bool isIdentifier(std::string_view lexeme) {
    if (lexeme == "0" || lexeme == "1") return true;
    const auto first = static_cast<unsigned char>(lexeme[0]);
    if (!isLetter(first) && first != '%') return false;
    for (char ch : lexeme.substr(1)) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isLetter(c) && !isDigit(c) && c != '%' && c != '!' && c != '?' && c != '|') return false;
    }
    return true;
}

// Whether the lexeme has the shape of a token that the face names (a coarse check that catches a
// walk that has drifted off the token boundaries).
bool lexemeFitsFace(std::string_view lexeme, std::string_view face) {
    // Needs a lexeme of at least one byte; takeTriple rejects empty ranges before it calls this.
    const auto first = static_cast<unsigned char>(lexeme[0]);
    if (face == "aldor-comment") return isLineToken(lexeme, "--");
    if (face == "aldor-pre-doc") return isLineToken(lexeme, "+++");
    // A "+++" token also begins with "++", so the longer lead has to be excluded here.
    if (face == "aldor-post-doc") return isLineToken(lexeme, "++") && !lexeme.starts_with("+++");
    // The first quote after the opening one must be the last byte: "a" passes with the quote found
    // at 2 of size 3, while "a"b" fails because it is found at 2, not 4. The size test stops a
    // single quote from serving as both ends.
    if (face == "aldor-string")
        return lexeme.size() >= 2 && lexeme.front() == '"' && lexeme.back() == '"' &&
               lexeme.find('"', 1) == lexeme.size() - 1;
    if (face == "aldor-id") return isIdentifier(lexeme);
    if (face == "aldor-int") return isDigit(first);
    if (face == "aldor-float") return isDigit(first) || first == '.';
    if (face == "aldor-reserved" || face == "aldor-def-op-word" || face == "aldor-class" ||
        face == "aldor-import-function")
        return allOf(lexeme, isLetter);
    if (face == "aldor-def-opw") return lexeme == "\\";
    if (face == "aldor-def-op" || face == "aldor-res-op" || face == "aldor-future-op")
        return lexeme.size() <= 3 && (allOf(lexeme, isOperatorByte) || lexeme == "..");
    // A face name not listed above fails the replay, so a new face needs its own rule here.
    return false;
}

// Reads a decimal number at `at`, moving past it; false when there is none.
bool readNumber(std::string_view text, std::size_t& at, std::int64_t& value) {
    // Stops after 18 digits, which keeps the value within 64 bits; a 19th digit stays unread and
    // makes the caller's next expect fail. Leading zeros are refused: "0" is a number, "07" is
    // not.
    const std::size_t begin = at;
    value = 0;
    while (at < text.size() && isDigit(static_cast<unsigned char>(text[at])) && at - begin < 18)
        value = value * 10 + (text[at++] - '0');
    return at > begin && (at - begin == 1 || text[begin] != '0');
}

// Moves `at` only on a match. Near the end of the text substr returns a shorter piece, which
// simply compares unequal.
bool expect(std::string_view text, std::size_t& at, std::string_view literal) {
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
}

// The face is a view into the output text and is valid only as long as that text is.
struct Triple {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string_view face;
};

// Parses "( S E face ) " at `at`.
bool readTriple(std::string_view output, std::size_t& at, Triple& triple) {
    // Each step moves `at` for the next one, so the order is that of the text. "( 5 8 aldor-id ) "
    // gives start 5, end 8 and moves `at` by 17. After a failure `at` stays where parsing stopped,
    // and the failure message shows that offset.
    if (!expect(output, at, "( ") || !readNumber(output, at, triple.start) || !expect(output, at, " ") ||
        !readNumber(output, at, triple.end) || !expect(output, at, " "))
        return false;
    const std::size_t faceEnd = output.find(" ) ", at);
    if (faceEnd == std::string_view::npos) return false;
    triple.face = output.substr(at, faceEnd - at);
    at = faceEnd + 3;
    return true;
}

// Keeps three cursors: `in_` in the file, `out_` in the output, and `position_`, which starts at 1
// and is moved by blanks and triples but not by copied bytes. For the file "a\nb" the first triple
// is 1 to 2, the line feed is copied, and the second triple is 2 to 3.
class Replay {
public:
    Replay(std::string_view file, std::string_view output, std::vector<FaceRange>* ranges)
        : file_(file), output_(output), ranges_(ranges) {}

    FaceTriplesVerdict run() {
        // Each round either moves `out_` forward or fails, so the loop ends, and the verdict holds
        // the first failure.
        while (verdict_.ok && out_ < output_.size()) {
            skipBlanks();
            // '(' always begins a token, so it is never a copied byte.
            if (output_[out_] == '(')
                takeTriple();
            else
                takeCopiedByte();
        }
        // Blanks at the end of the file leave nothing in the output, so they must be skipped
        // before the ends are compared.
        if (verdict_.ok) {
            skipBlanks();
            if (in_ != file_.size()) fail("output ends but the file goes on");
        }
        return verdict_;
    }

private:
    void fail(const std::string& why) {
        verdict_.ok = false;
        verdict_.failure = why + " (output offset " + std::to_string(out_) + ", file offset " + std::to_string(in_) +
                           ", position " + std::to_string(position_) + ")";
    }

    // Requires `at` to be inside the file. A line feed without a CR after it is not a blank and
    // must show up as a copied byte.
    bool blankAt(std::size_t at) const {
        const char c = file_[at];
        return c == ' ' || c == '\t' || c == '\r' || (c == '\n' && at + 1 < file_.size() && file_[at + 1] == '\r');
    }

    void skipBlanks() {
        while (in_ < file_.size() && blankAt(in_)) {
            // A line feed that counts as a blank is taken together with its CR: two file bytes,
            // one position. Taken singly, the CR would count as a second blank.
            in_ += file_[in_] == '\n' ? 2 : 1;
            ++position_;
        }
    }

    void takeTriple() {
        Triple triple;
        if (!readTriple(output_, out_, triple)) return fail("malformed triple");
        if (triple.start != position_)
            return fail("triple starts at " + std::to_string(triple.start) + ", not at the position counter");
        if (triple.end <= triple.start) return fail("empty or backward triple");
        const auto length = static_cast<std::size_t>(triple.end - triple.start);
        // Compares with the bytes left instead of adding to `in_`, so a huge length cannot
        // overflow.
        if (length > file_.size() - in_) return fail("triple runs past the end of the file");
        const std::string_view lexeme = file_.substr(in_, length);
        if (!lexemeFitsFace(lexeme, triple.face))
            return fail("bytes do not fit face " + std::string(triple.face) + ": " +
                        std::string(lexeme.substr(0, 40)));
        in_ += length;
        position_ = triple.end;
        ++verdict_.triples;
        // Only triples that passed every test are appended; those found before a later failure
        // stay in the vector.
        if (ranges_ != nullptr) ranges_->push_back({triple.start, triple.end});
    }

    void takeCopiedByte() {
        // This test must come first, because the next one reads the file at `in_`.
        if (in_ >= file_.size()) return fail("copied byte after the end of the file");
        if (output_[out_] != file_[in_]) return fail("copied byte differs from the file byte");
        ++in_;
        ++out_;
        ++verdict_.copiedBytes;
    }

    std::string_view file_;
    std::string_view output_;
    std::vector<FaceRange>* ranges_;
    std::size_t in_ = 0;
    std::size_t out_ = 0;
    std::int64_t position_ = 1;
    FaceTriplesVerdict verdict_;
};

}  // namespace

FaceTriplesVerdict checkFaceTriples(std::string_view file, std::string_view output, std::vector<FaceRange>* ranges) {
    return Replay(file, output, ranges).run();
}
