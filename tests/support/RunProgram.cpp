/*
 * Runs a program to its end in a forked child whose standard input is /dev/null and whose output
 * and errors go to a pipe or to /dev/null. The parent reads the pipe dry, then waits for the child
 * and turns its status into an exit code.
 */
#include "support/RunProgram.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clavenor_test {

int RunProgram(const std::vector<std::string>& arguments, std::string* output, bool withErrors) {
    if (arguments.empty())
        return 127;
    // Everything the child needs is made before the fork: after it, only async-signal-safe
    // calls are allowed (the tests run threads).
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (output && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return 127;
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const int out = output ? pipeEnds[1] : nothing;
        ::dup2(nothing, 0);
        ::dup2(out, 1);
        ::dup2(withErrors ? out : nothing, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (output) {
        ::close(pipeEnds[1]);
        if (child > 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
                if (got > 0)
                    output->append(buffer, static_cast<std::size_t>(got));
                else if (got == 0 || errno != EINTR)
                    break;
            }
        }
        ::close(pipeEnds[0]);
    }
    if (child < 0)
        return 127;
    int status = 0;
    // The wait is retried when a signal interrupts it, and any other failure returns -1.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace clavenor_test
