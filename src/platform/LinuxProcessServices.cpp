/*
 * Runs and watches child programs and reads the process table from /proc. Start spawns a program
 * with stdin on one close-on-exec pipe and stdout and stderr on another, then wraps the parent's
 * ends and a pidfd in TLinuxChildProcess. That object polls, reads, reaps and kills the one child.
 * SignalDescendant checks a fresh descendant list built by ReadProcessTable and DescendantsOf
 * before it signals anything.
 */
#include "platform/LinuxProcessServices.h"

#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace clavenor {

namespace {

// Returns a shell-style exit code: a normal exit gives its status, a death by signal gives 128
// plus the signal (SIGKILL, 9, gives 137), and anything else gives -1.
int StatusFromWait(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

class TLinuxChildProcess : public IChildProcess {
public:
    TLinuxChildProcess(pid_t pid, TUniqueFd pidFd, TUniqueFd output, TUniqueFd input)
        : ChildPid(pid), PidFd(std::move(pidFd)), Output(std::move(output)),
          Input(std::move(input)) {}

    // A child still running when the object is destroyed is killed and then reaped with a blocking
    // wait. Destruction therefore waits for it to end and leaves no zombie.
    ~TLinuxChildProcess() override {
        if (!Status) {
            // Not reaped yet, so the pid still names our child.
            ::kill(ChildPid, SIGKILL);
            int status = 0;
            while (::waitpid(ChildPid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    int Pid() const override { return ChildPid; }

    void WaitForOutputOrEnd(int timeoutMs) override { Wait(timeoutMs, true); }
    void WaitForEnd(int timeoutMs) override { Wait(timeoutMs, false); }

    std::size_t BytesWaiting() override {
        int count = 0;
        if (::ioctl(Output.Get(), FIONREAD, &count) < 0 || count < 0)
            return 0;
        return static_cast<std::size_t>(count);
    }

    // Output is non-blocking (set in Start), so 0 is returned both at end of file and when nothing
    // is waiting. Only EINTR is retried.
    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            ssize_t n = ::read(Output.Get(), buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                return 0; // EAGAIN: nothing waiting
        }
    }

    // Polls without blocking and caches the first result. Once Status is set, waitpid is never
    // called again for this pid; a result of 0 means still running and leaves Status empty.
    std::optional<int> ExitStatus() override {
        if (!Status) {
            int status = 0;
            pid_t r;
            do {
                r = ::waitpid(ChildPid, &status, WNOHANG);
            } while (r < 0 && errno == EINTR);
            if (r == ChildPid)
                Status = StatusFromWait(status);
            else if (r < 0)
                Status = -1; // reaped elsewhere; nothing left to wait for
            if (Status)
                Reaped.store(true);
        }
        return Status;
    }

    void Kill() override {
#ifdef SYS_pidfd_send_signal
        // The pidfd names this child for good, so a reused pid cannot be hit.
        if (PidFd.Get() >= 0) {
            ::syscall(SYS_pidfd_send_signal, PidFd.Get(), SIGKILL, nullptr, 0);
            return;
        }
#endif
        // Without a pidfd, the pid is signalled only while not yet reaped, because a reaped pid
        // may already name another process.
        if (!Reaped.load())
            ::kill(ChildPid, SIGKILL);
    }

private:
    // Blocks on the pipe (when wanted) and the pidfd. Without a pidfd (kernels before 5.3)
    // the end is checked every 20 ms.
    void Wait(int timeoutMs, bool wantOutput) {
        // A negative timeout sets no limit. With a pidfd, poll blocks until an event; without one,
        // 20 ms slices repeat and remaining is never decreased.
        const bool hasPidFd = PidFd.Get() >= 0;
        int remaining = timeoutMs;
        for (;;) {
            if (ExitStatus())
                return;
            pollfd fds[2];
            nfds_t count = 0;
            int outputSlot = -1;
            if (wantOutput && !OutputHungUp) {
                outputSlot = static_cast<int>(count);
                fds[count++] = {Output.Get(), POLLIN, 0};
            }
            if (hasPidFd)
                fds[count++] = {PidFd.Get(), POLLIN, 0};
            int slice = remaining;
            if (!hasPidFd && (slice < 0 || slice > 20))
                slice = 20;
            int r = ::poll(fds, count, slice);
            if (r < 0 && errno != EINTR)
                return;
            if (r > 0) {
                if (outputSlot >= 0) {
                    short ev = fds[outputSlot].revents;
                    if (ev & POLLIN)
                        return;
                    // Every writer closed the pipe and nothing is left: from now on only the
                    // child's end is waited for, or poll would report the hang-up again and
                    // again.
                    if (ev & (POLLHUP | POLLERR)) {
                        OutputHungUp = true;
                        return;
                    }
                }
                // The pidfd is always the last slot filled, so count - 1 finds it whether or not
                // the output slot is present.
                if (hasPidFd && (fds[count - 1].revents & POLLIN))
                    return;
            }
            // Only a full timeout counts against remaining. Trace 50 ms without a pidfd: slices of
            // 20, 20 and 10 ms, after which remaining reaches 0 and the call returns.
            if (r == 0 && remaining >= 0) {
                remaining -= slice;
                if (remaining <= 0)
                    return;
            }
        }
    }

    pid_t ChildPid;
    TUniqueFd PidFd;
    TUniqueFd Output;
    TUniqueFd Input; // held and never written: the child's stdin sees no end of file
    std::optional<int> Status;
    std::atomic<bool> Reaped{false};
    bool OutputHungUp = false;
};

// Returns a descriptor that names pid, or -1 where pidfd_open is unavailable; callers treat any
// negative value as no pidfd.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// The name sits in parentheses and may itself hold ")" or spaces, so the last ")" ends it. "7 (a)
// b) S 1" gives the name "a) b", state 'S' and parent 1.
bool ParseStat(const std::string& text, TProcessEntry& entry, char& state) {
    std::size_t open = text.find('(');
    std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    entry.CommandName = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    int ppid = 0;
    if (!(rest >> state >> ppid))
        return false;
    entry.ParentPid = ppid;
    return true;
}

// cmdline holds the arguments separated by NUL bytes, so reading up to the first NUL gives
// argv[0]. The result is empty when the file is empty or unreadable.
std::string ReadArgv0(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string argv0;
    std::getline(in, argv0, '\0');
    return argv0;
}

} // namespace

std::vector<TProcessEntry> ReadProcessTable(bool withArgv0) {
    std::vector<TProcessEntry> table;
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return table;
    while (dirent* item = ::readdir(dir)) {
        char* end = nullptr;
        // Only entries named by a whole positive decimal number are processes; names such as
        // "self" fail the end check.
        long pid = std::strtol(item->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream in(std::string("/proc/") + item->d_name + "/stat");
        std::string text;
        if (!std::getline(in, text))
            continue; // gone meanwhile
        TProcessEntry entry;
        entry.Pid = static_cast<int>(pid);
        char state = '?';
        if (!ParseStat(text, entry, state) || state == 'Z' || state == 'X')
            continue;
        if (withArgv0)
            entry.Argv0 = ReadArgv0(entry.Pid);
        table.push_back(std::move(entry));
    }
    ::closedir(dir);
    return table;
}

std::vector<TProcessEntry> DescendantsOf(const std::vector<TProcessEntry>& table, int ancestor) {
    // Indexes the table by parent pid so each step finds a process's children without a scan. A
    // depth-first walk with an explicit stack then collects children, grandchildren and so on.
    std::unordered_multimap<int, std::size_t> children;
    for (std::size_t i = 0; i < table.size(); ++i)
        children.emplace(table[i].ParentPid, i);
    std::vector<TProcessEntry> found;
    std::vector<int> pending{ancestor};
    while (!pending.empty()) {
        int parent = pending.back();
        pending.pop_back();
        auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            const TProcessEntry& child = table[it->second];
            if (child.Pid == ancestor)
                continue;
            found.push_back(child);
            pending.push_back(child.Pid);
        }
    }
    return found;
}

std::vector<TProcessEntry> TLinuxProcessServices::OwnDescendants() const {
    // The table is read without argv[0], and then only the descendants' cmdline files are read
    // instead of one for every process.
    std::vector<TProcessEntry> mine = DescendantsOf(ReadProcessTable(false), ::getpid());
    for (TProcessEntry& entry : mine)
        entry.Argv0 = ReadArgv0(entry.Pid);
    return mine;
}

bool TLinuxProcessServices::Kill(int pid) {
    return SignalDescendant(pid, SIGKILL);
}

bool TLinuxProcessServices::Terminate(int pid) {
    return SignalDescendant(pid, SIGTERM);
}

bool TLinuxProcessServices::SignalDescendant(int pid, int sig) {
    if (pid <= 0)
        return false;
    // Pin the process first, then check that it is ours: a pid that was freed and reused
    // after the check can then not be hit.
    TUniqueFd pinned(OpenPidFd(pid));
    bool mine = false;
    for (const TProcessEntry& entry : DescendantsOf(ReadProcessTable(false), ::getpid()))
        mine = mine || entry.Pid == pid;
    if (!mine)
        return false;
#ifdef SYS_pidfd_send_signal
    // With a pidfd, the signal goes to the process pinned before the ownership check; without one,
    // a plain kill by pid is used.
    if (pinned.Get() >= 0)
        return ::syscall(SYS_pidfd_send_signal, pinned.Get(), sig, nullptr, 0) == 0;
#endif
    return ::kill(pid, sig) == 0;
}

bool TLinuxProcessServices::StartDetached(const std::vector<std::string>& arguments,
                                          const std::string& folder) {
    if (arguments.empty() || arguments[0].empty())
        return false;
    // Nothing of ours is handed on: a program that outlives us must not write into our
    // terminal or hold our pipes open.
    TUniqueFd null(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null.Valid())
        return false;
    TSpawnRequest request;
    request.Arguments = arguments;
    request.Folder = folder;
    // stdin stays at -1, which SpawnChild also points at /dev/null. Our close-on-exec copy of null
    // is closed on return, after the child has taken its own.
    request.StdoutFd = null.Get();
    request.StderrFd = null.Get();
    request.Detached = true;
    return static_cast<bool>(SpawnChild(request));
}

std::unique_ptr<IChildProcess>
TLinuxProcessServices::Start(const std::vector<std::string>& arguments, const std::string& folder) {
    if (arguments.empty() || arguments[0].empty())
        return nullptr;
    TPipe in, out;
    try {
        in = OpenPipe();
        out = OpenPipe();
    } catch (const std::system_error&) {
        return nullptr; // out of descriptors: no start
    }

    TSpawnRequest request;
    request.Arguments = arguments;
    request.Folder = folder;
    request.StdinFd = in.Read.Get();
    request.StdoutFd = out.Write.Get();
    request.StderrFd = out.Write.Get();
    request.KillWithParent = true;
    const TSpawnResult started = SpawnChild(request);
    if (!started)
        return nullptr;
    // Our copies of the child's ends are closed here. Otherwise our own write end would keep the
    // output pipe open, and it would never report a hang-up after the child ends.
    in.Read.Reset();
    out.Write.Reset();
    ::fcntl(out.Read.Get(), F_SETFL, ::fcntl(out.Read.Get(), F_GETFL) | O_NONBLOCK);
    // The child has not been reaped yet, so its pid still names it when the pidfd is opened. A
    // failure leaves -1, and the child object then falls back to 20 ms polling.
    TUniqueFd pidFd(OpenPidFd(started.Pid));
    return std::make_unique<TLinuxChildProcess>(started.Pid, std::move(pidFd), std::move(out.Read),
                                                std::move(in.Write));
}

} // namespace clavenor
