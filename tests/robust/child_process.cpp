// Child process runner: posix_spawn with both output streams on pipes, drained with poll.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

std::string ChildResult::describe() const {
    if (!started) return "could not be started";
    std::string text = exited ? "exit status " + std::to_string(status) : "killed by signal " + std::to_string(signal);
    if (!standardError.empty()) text += ", standard error: " + standardError.substr(0, 2000);
    return text;
}

namespace {

// Both ends close on exec, so that a child spawned by another thread at the same moment does not
// inherit them and keep the pipe open after this child ends.
bool makePipe(int ends[2]) { return pipe2(ends, O_CLOEXEC) == 0; }

void closeIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is available on fd; returns false at the end of the stream.
bool drain(int fd, std::vector<char>& buffer, std::string_view& piece) {
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        piece = std::string_view(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }
}

// On Linux a child's peak resident set starts from the spawning process's own peak, which exec
// carries over. Resetting this process's peak to its current size first keeps the child's figure
// close to its own use (it is still an upper bound: it includes what this process holds now).
void resetOwnPeakRss() {
    const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const ssize_t written = write(fd, "5", 1);
    static_cast<void>(written);
    close(fd);
}

}  // namespace

namespace {

// Spawns the child with standard output to the sink, or to the file when `outputPath` is given.
ChildResult spawnAndCollect(const std::string& program, const std::string& argument, OutputSink* sink,
                            const char* outputPath) {
    ChildResult result;
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (outputPath == nullptr && !makePipe(out)) return result;
    if (!makePipe(err)) {
        closeIfOpen(out[0]);
        closeIfOpen(out[1]);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::string name = program;
    std::string path = argument;
    char* argv[] = {name.data(), path.data(), nullptr};
    pid_t pid = 0;
    resetOwnPeakRss();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    closeIfOpen(out[1]);
    closeIfOpen(err[1]);
    if (spawned != 0) {
        closeIfOpen(out[0]);
        closeIfOpen(err[0]);
        return result;
    }
    result.started = true;

    std::vector<char> buffer(1 << 16);
    // A negative descriptor is skipped by poll: without a pipe for standard output only errors come.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = out[0] >= 0 ? 2 : 1;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (pollfd& p : fds) {
            if (p.fd < 0 || p.revents == 0) continue;
            std::string_view piece;
            if (!drain(p.fd, buffer, piece)) {
                close(p.fd);
                p.fd = -1;
                --open;
            } else if (p.fd == out[0]) {
                sink->consume(piece);
            } else {
                result.standardError.append(piece);
            }
        }
    }
    for (pollfd& p : fds) closeIfOpen(p.fd);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakRssKib = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

ChildResult runChild(const std::string& program, const std::string& argument, OutputSink& sink) {
    return spawnAndCollect(program, argument, &sink, nullptr);
}

ChildResult runChildWritingTo(const std::string& program, const std::string& argument, const std::string& outputPath) {
    return spawnAndCollect(program, argument, nullptr, outputPath.c_str());
}
