#include "encoder/ChildProcess.h"

#include "foundation/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace clavenor {

TSpawnRequest ChildRequest(const std::string& program, const std::vector<std::string>& args,
                           int stdoutFd, int progressFd) {
    TSpawnRequest request;
    request.Arguments.reserve(args.size() + 1);
    request.Arguments.push_back(program);
    request.Arguments.insert(request.Arguments.end(), args.begin(), args.end());
    request.StdoutFd = stdoutFd;
    request.Fd3 = progressFd;
    request.KillWithParent = true; // killing evc, even with SIGKILL, must end ffmpeg
    request.NewSession = false;
    return request;
}

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open takes the lowest free descriptor, normally fd itself, which then stays open.
        TUniqueFd opened(::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY));
        if (opened.Get() == fd)
            opened.Release();
        else if (opened.Valid())
            ::dup2(opened.Get(), fd);
    }
}

} // namespace clavenor
