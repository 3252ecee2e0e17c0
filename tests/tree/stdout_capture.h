// Test support: run a piece of code with standard output sent to a temporary file, then read it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// Owns the temporary file that caught the output; reads it whole or line by line.
class CapturedStdout {
public:
    explicit CapturedStdout(std::FILE* file) : file_(file) {}
    ~CapturedStdout() {
        std::free(line_);
        std::fclose(file_);
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    long size() {
        std::fseek(file_, 0, SEEK_END);
        return std::ftell(file_);
    }
    std::string str() {
        std::string text(static_cast<std::size_t>(size()), '\0');
        std::rewind(file_);
        text.resize(std::fread(text.data(), 1, text.size(), file_));
        return text;
    }
    // The next line with its newline, from the start on the first call; false at the end.
    bool nextLine(std::string_view& line) {
        if (!reading_) {
            std::rewind(file_);
            reading_ = true;
        }
        const ssize_t length = getline(&line_, &capacity_, file_);
        if (length < 0) return false;
        line = std::string_view(line_, static_cast<std::size_t>(length));
        return true;
    }

private:
    std::FILE* file_;
    bool reading_ = false;
    char* line_ = nullptr;
    std::size_t capacity_ = 0;
};

// Runs `run` with file descriptor 1 pointing at a fresh temporary file.
template <class Run>
std::unique_ptr<CapturedStdout> captureStdoutFile(Run&& run) {
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = dup(1);
    dup2(fileno(file), 1);
    run();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return std::make_unique<CapturedStdout>(file);
}

template <class Run>
std::string captureStdout(Run&& run) {
    return captureStdoutFile(run)->str();
}
