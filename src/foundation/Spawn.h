#pragma once
// Starting programs: fork and exec with everything the child needs prepared beforehand, so
// that the child between fork and exec makes only async-signal-safe calls, and a
// close-on-exec pipe that reports a failed exec to the caller. Also the one rule for
// finding a program along PATH.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace clavenor {

struct TSpawnRequest {
    std::vector<std::string> Arguments; // Arguments[0] is the executable's path
    std::string Folder;                 // current folder of the child; "" keeps ours
    int StdinFd = -1;                   // -1: /dev/null
    int StdoutFd = -1;                  // -1: ours
    int StderrFd = -1;                  // -1: ours
    int Fd3 = -1;                       // becomes the child's descriptor 3; -1: none
    bool NewSession = true;             // a session of its own: no terminal, no terminal signals
    bool KillWithParent = false;        // SIGKILL when the starting thread ends
    bool Detached = false;              // double fork: the child is not ours to reap
};

struct TSpawnResult {
    pid_t Pid = -1; // the child; 0 for a detached child, whose pid is not known
    int Error = 0;  // errno of the step that failed (pipe, fork, dup, chdir, exec); 0: started
    explicit operator bool() const { return Error == 0; }
};

// Starts the child with our environment, default signal handling, no blocked signals and no
// inherited descriptors beyond 0, 1, 2 (and 3 when Fd3 is given). Returns once the exec
// succeeded or failed; a started child that is not detached is the caller's to reap.
TSpawnResult SpawnChild(const TSpawnRequest& request);

// True for a regular file that this process may execute.
bool IsExecutableRegularFile(const std::string& path);

// The one rule for finding a program: a name that holds a "/" is a path and is taken when it
// is an executable file; any other name is looked up in the folders of pathVariable (the
// value of PATH; nullptr when unset, then /usr/local/bin:/usr/bin:/bin), first executable
// regular file wins. Empty and relative entries are skipped, so the current folder never
// decides which program runs.
std::optional<std::string> FindInPath(std::string_view name, const char* pathVariable);

// FindInPath along this process's PATH; "" when nothing is found.
std::string FindExecutable(std::string_view name);

} // namespace clavenor
