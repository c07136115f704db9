#pragma once
// File descriptors as resources: one owner that closes, the close-on-exec pipe, and whole
// reads and writes that ride over interruptions. Linux only; async-signal-safe where noted.

#include <cstddef>
#include <string>
#include <string_view>

namespace clavenor {

// Owns one file descriptor (-1: none) and closes it when destroyed or reset.
class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept;
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release();
    // Closes the held descriptor (errors ignored) and holds fd instead.
    void Reset(int fd = -1);
    // Closes the held descriptor now; 0, or the errno of a failed close. Linux frees the
    // descriptor even when close is interrupted, so EINTR counts as closed. For files that
    // were written, where a failed close can mean lost data.
    int Close();

private:
    int fd_ = -1;
};

struct TPipe {
    TUniqueFd Read;
    TUniqueFd Write;
};

// A pipe whose two ends are closed on exec. Throws std::system_error on failure.
TPipe OpenPipe();

// Writes all of text to fd, retrying after interruptions and short writes. 0, or the errno
// of the failed write.
int WriteAll(int fd, std::string_view text);

// Appends what fd yields to text until end of file, retrying after interruptions. Stops
// early once text holds more than maxBytes, so that a caller can refuse a huge file without
// reading it all. 0, or the errno of the failed read.
int ReadAll(int fd, std::string& text, std::size_t maxBytes = std::string::npos);

} // namespace clavenor
