// The scanner engine: buffering, refills, growth, NUL bytes, the end of the input and fatal errors,
// run on the parsing programs' rule set.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "scan_capture.h"
#include "token_codes.h"

using namespace std::string_literals;

namespace {

// A temporary file holding `contents`, opened for reading as the scanner's input.
class InputFile {
public:
    // mkstemp replaces the X's in `name` with the name it picked, so the path is copied after the
    // call. The writing stream is closed before the file is opened again, which flushes the
    // contents; the reading stream then starts at byte 0.
    explicit InputFile(const std::string& contents) {
        char name[] = "/tmp/engine_test_XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        FILE* w = fdopen(fd, "w");
        std::fwrite(contents.data(), 1, contents.size(), w);
        std::fclose(w);
        stream_ = std::fopen(path_.c_str(), "r");
    }
    // The stream belongs to this object: a test scans while the object is alive and does not close
    // the stream itself.
    ~InputFile() {
        if (stream_) std::fclose(stream_);
        std::remove(path_.c_str());
    }
    // A copy would close the same stream and remove the same path a second time.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    FILE* stream() const { return stream_; }

private:
    std::string path_;
    FILE* stream_ = nullptr;
};

// Scans the file to its end, as a parsing program does.
std::vector<ScannedToken> scanFile(const InputFile& file, std::string* copied = nullptr) {
    // The reset comes before yyin is set, so that the scan starts on the new stream and positions
    // count from 1 again.
    resetParsingScanner();
    yyin = file.stream();
    return collectTokens(copied);
}

TEST(Engine, EmptyInputEndsAtOnceAndAgainOnTheNextCall) {
    InputFile file("");
    resetParsingScanner();
    CopiedBytes out;
    yyin = file.stream();
    EXPECT_EQ(yylex(), 0);
    EXPECT_EQ(yylex(), 0);
    EXPECT_EQ(out.str(), "");
    yyout = nullptr;
}

TEST(Engine, LastTokenWithoutLineEndIsReturnedWhole) {
    InputFile file("a bc");
    const auto tokens = scanFile(file);
    // The end of the input is collected too, as an entry with code 0, so the count is one above
    // the number of real tokens.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].code, ID);
    EXPECT_EQ(tokens[1].text, "bc");
    // Positions start at 1 and the end is exclusive: a is 1, the space 2, b 3 and c 4, so the
    // token ends at 5.
    EXPECT_EQ(tokens[1].loc.end_pos, 5);
    EXPECT_EQ(tokens[2].code, 0);
}

TEST(Engine, TokenStraddlingTheReadBoundaryIsWhole) {
    // The identifier's bytes 8190..8199 span the first two reads of 8192 bytes.
    const std::string ident(10, 'q');
    InputFile file(std::string(8190, ' ') + ident + " z");
    const auto tokens = scanFile(file);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].code, ID);
    EXPECT_EQ(tokens[0].text, ident);
    // The 8190 spaces take positions 1 to 8190, so the identifier starts at 8191 and, ten bytes
    // long, ends at 8201.
    EXPECT_EQ(tokens[0].loc.start_pos, 8191);
    EXPECT_EQ(tokens[0].loc.end_pos, 8201);
    EXPECT_EQ(tokens[1].text, "z");
}

TEST(Engine, BufferDoublesForLongTokens) {
    struct Case {
        std::size_t length;
        unsigned capacity;
    };
    // 16000 bytes fit the starting capacity of 16384; 20000 need one doubling, 40000 two and 70000
    // three.
    for (const Case c : {Case{16000, 16384}, Case{20000, 32768}, Case{40000, 65536}, Case{70000, 131072}}) {
        const std::string comment = "--" + std::string(c.length - 2, 'x');
        InputFile file(comment + "\nz");
        resetParsingScanner();
        yyin = file.stream();
        EXPECT_EQ(yylex(), PREDOC) << c.length;
        EXPECT_EQ(static_cast<std::size_t>(yyleng), c.length);
        EXPECT_EQ(std::string(yytext, static_cast<std::size_t>(yyleng)), comment);
        EXPECT_EQ(yy_current_buffer->capacity, c.capacity) << c.length;
        // Scanning on after the growth shows that the line end and the token behind the long
        // comment survived the move to a larger buffer.
        EXPECT_EQ(yylex(), ID);
        EXPECT_EQ(yylloc.start_line, 2);
        EXPECT_EQ(yylex(), 0);
    }
}

TEST(Engine, NulBytesAreCopiedBetweenTokensAndKeptInsideThem) {
    std::string copied;
    // The s suffix makes a std::string of the full length; as a plain C string the input would
    // stop at its first NUL.
    const auto tokens = scanAllTokens("a\0b \"x\0y\" --c\0d"s, &copied);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(copied, std::string(1, '\0'));
    EXPECT_EQ(tokens[0].code, ID);
    EXPECT_EQ(tokens[0].loc.end_pos, 2);  // the NUL ends the identifier and counts no position
    EXPECT_EQ(tokens[1].code, ID);
    EXPECT_EQ(tokens[1].loc.start_pos, 2);
    EXPECT_EQ(tokens[2].code, STRING);
    // Two quotes, x, NUL and y make five: inside a token a NUL does count as a position, unlike
    // the copied one.
    EXPECT_EQ(tokens[2].loc.end_pos - tokens[2].loc.start_pos, 5);
    EXPECT_EQ(tokens[3].code, PREDOC);
    EXPECT_EQ(tokens[3].loc.end_pos - tokens[3].loc.start_pos, 5);
}

TEST(Engine, NulBytesFromAFileBehaveAsInMemory) {
    // A run of NUL bytes long enough to cross reads, then a token.
    InputFile file(std::string(20000, '\0') + "ab");
    std::string copied;
    const auto tokens = scanFile(file, &copied);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(copied, std::string(20000, '\0'));
    EXPECT_EQ(tokens[0].text, "ab");
    EXPECT_EQ(tokens[0].loc.start_pos, 1);
}

TEST(Engine, DefaultRuleCopiesInOrderWithTokens) {
    std::string copied;
    const auto tokens = scanAllTokens("!a? _b\xe9", &copied);
    EXPECT_EQ(copied, "!_\xe9");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text, "a?");
    EXPECT_EQ(tokens[1].text, "b");
    // a and ? take positions 1 and 2 and the space 3, so b is at 4 although it is the sixth byte
    // of the input.
    EXPECT_EQ(tokens[1].loc.start_pos, 4);  // copied bytes count no position
}

TEST(Engine, UnclosedQuoteBacksUpToTheDefaultRule) {
    std::string copied;
    const auto tokens = scanAllTokens("\"abc", &copied);
    // The string rule finds no closing quote, so the scanner falls back to the quote alone, copies
    // it, and scans abc afresh as an identifier.
    EXPECT_EQ(copied, "\"");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].code, ID);
    EXPECT_EQ(tokens[0].text, "abc");
}

TEST(Engine, UnclosedQuoteInAFileBacksUpAcrossRefills) {
    // The failed string match runs through several refills before it backs up.
    const std::string body(30000, 'k');
    InputFile file("\"" + body);
    std::string copied;
    const auto tokens = scanFile(file, &copied);
    EXPECT_EQ(copied, "\"");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].code, ID);
    // The full length shows that no byte was lost or doubled when the scan went back to just after
    // the quote.
    EXPECT_EQ(tokens[0].loc.end_pos - tokens[0].loc.start_pos, 30000);
}

TEST(Engine, ScanBufferRefusesMalformedBuffers) {
    resetParsingScanner();
    char one[1] = {0};
    char unterminated[3] = {'a', 0, 'b'};
    // A buffer has to end in two NUL bytes: the first array is too short for them, the second ends
    // in b.
    EXPECT_EQ(yy_scan_buffer(one, 1), nullptr);
    EXPECT_EQ(yy_scan_buffer(unterminated, 3), nullptr);
    char ok[4] = {'x', 'y', 0, 0};
    YY_BUFFER_STATE b = yy_scan_buffer(ok, 4);
    ASSERT_NE(b, nullptr);
    // The two closing NULs are not counted as input: 4 - 2 = 2.
    EXPECT_EQ(b->n_chars, 2);
    EXPECT_EQ(yylex(), ID);
    EXPECT_STREQ(tokenString, "xy");
    EXPECT_EQ(yylex(), 0);
    yy_delete_buffer(b);
}

TEST(Engine, InputAndUnputWorkOnTheCurrentBuffer) {
    resetParsingScanner();
    YY_BUFFER_STATE b = yy_scan_string("ab cd");
    EXPECT_EQ(yylex(), ID);  // ab
    EXPECT_EQ(yyinput(), ' ');
    EXPECT_EQ(yyinput(), 'c');
    // The space and c are consumed by now, so z lands directly before d and the next token reads
    // zd.
    yyunput('z', yytext);
    EXPECT_EQ(yylex(), ID);
    EXPECT_STREQ(tokenString, "zd");
    EXPECT_EQ(yyinput(), EOF);
    yy_delete_buffer(b);
}

TEST(Engine, InputReadsAFileAcrossARefillToItsEnd) {
    // After the first token, input() takes every further byte: the NUL bytes that end the first
    // read (8192 bytes) and begin the second come back as 0, not as the end of the buffer. At the
    // end of the file it returns -1, again on a further call, and scanning then ends as well.
    const std::string rest = std::string(8189, ' ') + "\0\0yz"s;
    InputFile file("ab" + rest);
    resetParsingScanner();
    yyin = file.stream();
    ASSERT_EQ(yylex(), ID);
    std::string read;
    for (int c; (c = yyinput()) != EOF;) read += static_cast<char>(c);
    EXPECT_EQ(read, rest);
    EXPECT_EQ(yyinput(), EOF);
    EXPECT_EQ(yylex(), 0);
}

TEST(Engine, InputAtTheEndOfAnInMemoryBufferStaysThere) {
    // input() that finds the end of bytes in memory leaves the position on the end mark: further
    // calls of input() and of the scanner find the end again, and nothing is read past the array.
    for (const std::string& bytes : {""s, "ab"s}) {
        SCOPED_TRACE("\"" + bytes + "\"");
        resetParsingScanner();
        YY_BUFFER_STATE b = yy_scan_bytes(bytes.data(), static_cast<int>(bytes.size()));
        if (!bytes.empty()) {
            EXPECT_EQ(yylex(), ID);
        }
        EXPECT_EQ(yylex(), 0);
        EXPECT_EQ(yyinput(), EOF);
        EXPECT_EQ(yyinput(), EOF);
        EXPECT_EQ(yylex(), 0);
        EXPECT_EQ(yyinput(), EOF);
        yy_delete_buffer(b);
    }
}

// `length` bytes that differ from their neighbours, so that a byte read back out of place shows.
std::string varied(std::size_t length) {
    std::string bytes(length, ' ');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// A byte pushed back is read first, then the rest of the input from the scan position on, every
// byte of it to the end and nothing else. Within two bytes of the start of the array the push-back
// first moves the data to the top of the array, which must keep the data and its end marks whole.
TEST(Engine, UnputThenInputReadsBackTheWholeRemainingInput) {
    struct Case {
        const char* what;
        bool inMemory;           // else a file
        int capacity;            // of a buffer of the test's own over the file; 0: the engine's own
        std::string input;
        int tokens;              // scanned before the push-back
        std::size_t position;    // where in the input the scan position then is
        bool nearArrayStart;     // fewer than two bytes lie before the position in the array
    };
    const std::string afterRefill = std::string(8191, ' ') + "a " + varied(10000);
    const Case cases[] = {
        {"in memory, after a token", true, 0, "ab cd", 1, 2, false},
        {"an empty small buffer over a file", false, 16, varied(40), 0, 0, true},
        {"an empty full-size buffer over a file", false, YY_BUF_SIZE, varied(20000), 0, 0, true},
        {"after a token, in a small buffer that the first read fills but for one byte", false, 16,
         "a " + varied(38), 1, 1, true},
        {"after a token that a refill moved to the start of the buffer", false, 0, afterRefill, 1, 8192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetParsingScanner();
        InputFile file(c.input);
        YY_BUFFER_STATE own = nullptr;
        if (c.inMemory) {
            own = yy_scan_bytes(c.input.data(), static_cast<int>(c.input.size()));
        } else if (c.capacity) {
            own = yy_create_buffer(file.stream(), c.capacity);
            yy_switch_to_buffer(own);
        } else {
            yyin = file.stream();
        }
        for (int i = 0; i < c.tokens; ++i) ASSERT_EQ(yylex(), ID);
        ASSERT_EQ(yytext + yyleng < yy_current_buffer->data + 2, c.nearArrayStart);
        yyunput('z', yytext);
        std::string read;
        for (int b; (b = yyinput()) != EOF;) read += static_cast<char>(b);
        // Long inputs: say where the bytes part rather than print them all.
        const std::string expected = "z" + c.input.substr(c.position);
        const auto differ = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differ.first == read.end() && differ.second == expected.end())
            << read.size() << " bytes read back for " << expected.size() << ", the first different one at "
            << differ.first - read.begin();
        if (own) yy_delete_buffer(own);
    }
}

TEST(Engine, SwitchingBuffersKeepsEachPosition) {
    resetParsingScanner();
    YY_BUFFER_STATE first = yy_scan_string("a b");
    EXPECT_EQ(yylex(), ID);
    // This makes the new buffer current while " b" is still unread in the first one.
    YY_BUFFER_STATE second = yy_scan_string("c");
    EXPECT_EQ(yylex(), ID);
    EXPECT_STREQ(tokenString, "c");
    yy_switch_to_buffer(first);
    EXPECT_EQ(yylex(), ID);
    EXPECT_STREQ(tokenString, "b");
    // The end of the first buffer is reported as the end of input; the scanner does not move on to
    // the other buffer.
    EXPECT_EQ(yylex(), 0);
    yy_delete_buffer(second);
    yy_delete_buffer(first);
}

TEST(Engine, TerminalInputIsReadOneLineAtATime) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const char lines[] = "ab\ncd\n";
    // Both lines are waiting in the terminal before the scan starts, so a fill of three characters
    // shows that the read stopped at the line end and not for lack of input.
    ASSERT_EQ(write(master, lines, sizeof lines - 1), static_cast<ssize_t>(sizeof lines - 1));
    resetParsingScanner();
    yyin = fdopen(slave, "r");
    EXPECT_EQ(yylex(), ID);
    EXPECT_EQ(yy_current_buffer->interactive, 1);
    EXPECT_EQ(yy_current_buffer->n_chars, 3);  // "ab\n" only
    std::fclose(yyin);
    close(master);
    // yyin was closed above, so the engine is reset before anything else can scan from it.
    yy_reset_engine();
}

// A stream whose first read is interrupted by a signal.
ssize_t interruptedOnceRead(void* cookie, char* buf, size_t size) {
    // The cookie counts the calls: the first fails with EINTR, the second delivers "x y", and from
    // the third on (*calls > 2) the stream is at its end.
    auto* calls = static_cast<int*>(cookie);
    if ((*calls)++ == 0) {
        errno = EINTR;
        return -1;
    }
    const char text[] = "x y";
    if (*calls > 2) return 0;
    const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(buf, text, n);
    return static_cast<ssize_t>(n);
}

TEST(Engine, InterruptedReadIsRetried) {
    int calls = 0;
    // Just the read function is given. The cookie is a local variable, so the stream has to be
    // closed before the test returns.
    cookie_io_functions_t io{interruptedOnceRead, nullptr, nullptr, nullptr};
    resetParsingScanner();
    yyin = fopencookie(&calls, "r", io);
    EXPECT_EQ(yylex(), ID);
    EXPECT_EQ(yylex(), ID);
    EXPECT_EQ(yylex(), 0);
    std::fclose(yyin);
    yy_reset_engine();
}

using EngineDeathTest = ::testing::Test;

TEST(EngineDeathTest, DirectoryIsAReadError) {
    // The statement runs in a child process, so its exit leaves the test program running. On Linux
    // a directory can be opened for reading, and it is the read that fails.
    EXPECT_EXIT(
        {
            resetParsingScanner();
            yyin = std::fopen("/", "r");
            yylex();
        },
        ::testing::ExitedWithCode(2), "^input in flex scanner failed\n$");
}

TEST(EngineDeathTest, AllocationFailuresAreFatal) {
    // The buffer record, then its data array.
    for (long n : {1L, 2L}) {
        // Each count gets a child process of its own, and both failures have to end with the same
        // message.
        EXPECT_EXIT(
            {
                resetParsingScanner();
                yyin = std::fopen("/dev/null", "r");
                yy_fail_allocation_after(n);
                yylex();
            },
            ::testing::ExitedWithCode(2), "^out of dynamic memory in yy_create_buffer\\(\\)\n$");
    }
}

TEST(EngineDeathTest, BufferThatCannotGrowIsAnOverflow) {
    // With its two dashes the comment has 20002 bytes, more than the starting 16384, so the
    // scanner must grow the buffer before it can finish the token.
    InputFile file("--" + std::string(20000, 'x'));
    EXPECT_EXIT(
        {
            resetParsingScanner();
            yyin = file.stream();
            yy_fail_allocation_after(3);  // record, data, then the first growth
            yylex();
        },
        ::testing::ExitedWithCode(2), "^fatal error - scanner input buffer overflow\n$");
}

TEST(EngineDeathTest, UnputAtTheStartOfBytesInMemoryHasNoRoom) {
    // Bytes in memory fill their array, so moving them up gains no room before the position.
    EXPECT_EXIT(
        {
            resetParsingScanner();
            yy_scan_string("ab");
            yyunput('z', yytext);
        },
        ::testing::ExitedWithCode(2), "^flex scanner push-back overflow\n$");
}

TEST(EngineDeathTest, ScanBytesRefusesANegativeLength) {
    // Callers pass the length as an int, so a size too large for one can arrive negative; the call
    // has to end the program and not return a buffer.
    EXPECT_EXIT(
        {
            resetParsingScanner();
            yy_scan_bytes("", -1);
        },
        ::testing::ExitedWithCode(2), "^bad buffer in yy_scan_bytes\\(\\)\n$");
}

}  // namespace
