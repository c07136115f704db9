#include "foundation/Spawn.h"

#include "foundation/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace clavenor {

namespace {

[[noreturn]] void ReportAndExit(int reportFd) {
    int error = errno;
    ssize_t ignored = ::write(reportFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

// Marks every descriptor from lowest up as close-on-exec. Kernels before 5.11 lack the
// flag: there each one is marked on its own.
void CloseOnExecFrom(int lowest) {
    if (::close_range(static_cast<unsigned>(lowest), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    long max = ::sysconf(_SC_OPEN_MAX);
    for (int fd = lowest; fd < (max > 0 ? max : 1024); ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Only async-signal-safe calls from here on: the parent may have other threads, and one of
// them may have held the allocator's lock at the moment of the fork.
[[noreturn]] void ExecChild(const TSpawnRequest& request, char* const* argv, int devNull,
                            int reportFd, pid_t parent) {
    if (request.KillWithParent) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the parent died before the request was made
            ::_exit(127);
    }
    // A program started without some of 0 to 3 may have been given one of them for a pipe:
    // move every source (and the report pipe) above the targets first, so that no dup2
    // overwrites another source, and each dup2 clears close-on-exec on its target.
    const int targets = request.Fd3 >= 0 ? 4 : 3;
    if (reportFd < targets && (reportFd = ::fcntl(reportFd, F_DUPFD_CLOEXEC, targets)) < 0)
        ::_exit(127);
    int sources[4] = {request.StdinFd >= 0 ? request.StdinFd : devNull, request.StdoutFd,
                      request.StderrFd, request.Fd3};
    for (int i = 0; i < targets; ++i)
        if (sources[i] >= 0 && sources[i] < targets &&
            (sources[i] = ::fcntl(sources[i], F_DUPFD_CLOEXEC, targets)) < 0)
            ReportAndExit(reportFd);
    for (int target = 0; target < targets; ++target)
        if (sources[target] >= 0 && ::dup2(sources[target], target) < 0)
            ReportAndExit(reportFd);
    if (!request.Folder.empty() && ::chdir(request.Folder.c_str()) != 0)
        ReportAndExit(reportFd);
    // Nothing but the targets reaches the new program (the report pipe closes on exec).
    CloseOnExecFrom(targets);
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv, environ);
    ReportAndExit(reportFd);
}

} // namespace

TSpawnResult SpawnChild(const TSpawnRequest& request) {
    if (request.Arguments.empty() || request.Arguments[0].empty())
        return TSpawnResult{-1, ENOENT};
    std::vector<std::string> args = request.Arguments;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    TUniqueFd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return TSpawnResult{-1, errno};
    TUniqueFd reportRead(report[0]), reportWrite(report[1]);
    const pid_t parent = ::getpid();

    pid_t pid = ::fork();
    if (pid < 0)
        return TSpawnResult{-1, errno};
    if (pid == 0) {
        if (request.NewSession)
            ::setsid();
        if (request.Detached) {
            // The middle child ends at once; the grandchild is adopted by the system.
            pid_t grandchild = ::fork();
            if (grandchild != 0)
                ::_exit(grandchild < 0 ? 127 : 0);
        }
        ExecChild(request, argv.data(), devNull.Get(), reportWrite.Get(), parent);
    }
    reportWrite.Reset();
    // End of file: the exec succeeded. An errno: it failed.
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportRead.Get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    int status = 0;
    if (request.Detached || got > 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (got > 0)
        return TSpawnResult{-1, error != 0 ? error : ECHILD};
    if (request.Detached && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return TSpawnResult{-1, EAGAIN}; // the middle child could not fork
    return TSpawnResult{request.Detached ? 0 : pid, 0};
}

bool IsExecutableRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindInPath(std::string_view name, const char* pathVariable) {
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return IsExecutableRegularFile(path) ? std::optional<std::string>(path) : std::nullopt;
    }
    std::string_view path = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    while (!path.empty()) {
        std::size_t colon = path.find(':');
        std::string_view entry = path.substr(0, colon);
        path = colon == std::string_view::npos ? std::string_view{} : path.substr(colon + 1);
        if (entry.empty() || entry.front() != '/')
            continue;
        std::string candidate(entry);
        if (candidate.back() != '/')
            candidate += '/';
        candidate += name;
        if (IsExecutableRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string FindExecutable(std::string_view name) {
    return FindInPath(name, std::getenv("PATH")).value_or("");
}

} // namespace clavenor
