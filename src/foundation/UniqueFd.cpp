/*
 * Manages descriptor ownership and whole-buffer I/O. TUniqueFd passes its one descriptor between
 * owners and closes it on reset or destruction, and OpenPipe wraps both pipe ends at once.
 * WriteAll and ReadAll loop over partial transfers and EINTR, and they return an errno instead of
 * throwing.
 */
#include "foundation/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace clavenor {

TUniqueFd& TUniqueFd::operator=(TUniqueFd&& other) noexcept {
    if (this != &other)
        Reset(other.Release());
    return *this;
}

int TUniqueFd::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void TUniqueFd::Reset(int fd) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int TUniqueFd::Close() {
    if (fd_ < 0)
        return 0;
    int result = ::close(fd_);
    fd_ = -1;
    // errno is consulted only when close failed. EINTR counts as success because the descriptor is
    // already gone.
    return result == 0 || errno == EINTR ? 0 : errno;
}

TPipe OpenPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    return TPipe{TUniqueFd(fds[0]), TUniqueFd(fds[1])};
}

int WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // a write that takes nothing would loop for ever
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int ReadAll(int fd, std::string& text, std::size_t maxBytes) {
    char buffer[16384];
    std::size_t start = text.size();
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        text.append(buffer, static_cast<std::size_t>(n));
        // The check follows the append, so text can exceed maxBytes by up to one buffer. With the
        // default npos the check never trips.
        if (text.size() - start > maxBytes)
            return 0;
    }
}

} // namespace clavenor
