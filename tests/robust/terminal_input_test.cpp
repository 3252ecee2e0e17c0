// A terminal as the source file: the engine then reads one line per refill, and every program must
// print exactly what it prints for the same bytes in a regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "child_process.h"
#include "robust_support.h"

namespace {

// A pseudo-terminal whose input queue already holds the text, ended by end-of-file characters,
// so that a program opening it by name reads the text line by line and then sees the end.
class QueuedTerminal {
public:
    explicit QueuedTerminal(const std::string& text) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* name = ptsname(master_);
        if (name == nullptr) return;
        // Held open so that the queued input survives until the program opens the terminal.
        slave_ = open(name, O_RDWR | O_NOCTTY);
        termios mode{};
        if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return;
        // Line by line, but no echo (nobody reads it) and no translation of CR into LF.
        mode.c_lflag |= ICANON;
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
        if (tcsetattr(slave_, TCSANOW, &mode) != 0) return;
        // An end-of-file character ends a line without a line feed; one at the start of a line is
        // the end of the input.
        const std::string queued = text + (text.empty() || text.back() == '\n' ? "\x04" : "\x04\x04");
        if (write(master_, queued.data(), queued.size()) != static_cast<ssize_t>(queued.size())) return;
        name_ = name;
    }
    ~QueuedTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    QueuedTerminal(const QueuedTerminal&) = delete;
    QueuedTerminal& operator=(const QueuedTerminal&) = delete;

    const std::string& name() const { return name_; }  // empty when the terminal could not be set up

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Tokens across line ends (a string, a float and its exponent on the next line, an unclosed quote
// that makes the engine back up over later lines), CR bytes, and a last line without a line feed;
// the parse goes through to the end.
const std::string kSource = "if x then\n\"ab\ncd\" y; -- c\r\nz := 1.\ne5 ;\n\"un closed\nz; w;\n+++ doc\nlast";

TEST(TerminalInput, EveryProgramReadsLineByLineAsFromAFile) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    const std::string file = scratch.file("source.as", kSource);
    for (const std::string& program : {kTokenFaces, kTreeDump, kSyntaxOverlays}) {
        CollectingSink fromFile;
        const ChildResult fileRun = runChild(program, file, fromFile);
        ASSERT_TRUE(fileRun.exited && fileRun.status == 0) << fileRun.describe();

        const QueuedTerminal terminal(kSource);
        if (terminal.name().empty()) GTEST_SKIP() << "no pseudo-terminal available";
        CollectingSink fromTerminal;
        const ChildResult terminalRun = runChild(program, terminal.name(), fromTerminal);
        EXPECT_TRUE(terminalRun.exited && terminalRun.status == 0 && terminalRun.standardError.empty())
            << program << ": " << terminalRun.describe();
        // Only syntax_overlays prints the path.
        EXPECT_EQ(fromTerminal.text, replaceAll(fromFile.text, "\"" + file + "\"", "\"" + terminal.name() + "\""))
            << program;
    }
}

}  // namespace
