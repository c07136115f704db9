#include "encoder/OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace clavenor {

namespace {

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The output's extension with its dot ("" when it has none).
std::string ExtensionOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// The pid in "<prefix><pid>-...", or 0 when the name is not a temporary of ours.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix))
        return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    std::size_t i = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i < 10; ++i)
        pid = pid * 10 + (name[i] - '0');
    return i > 0 && i < name.size() && name[i] == '-' ? pid : 0;
}

bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<TemporaryFile> TemporaryFile::Create(const std::string& outputPath, int index,
                                                   int& error) {
    std::string name = NameOf(outputPath);
    std::string head =
        std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(index);
    // A long output name would make the temporary one too long: the extension is what counts.
    std::string temporary = head + "-" + name;
    if (temporary.size() > NAME_MAX)
        temporary = head + ExtensionOf(name).substr(0, NAME_MAX - head.size());
    std::string path = FolderOf(outputPath) + temporary;
    // The mode ffmpeg would have made the output with (the umask applies).
    TUniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.Valid()) {
        error = errno;
        return std::nullopt;
    }
    // Held until this run ends; the kernel lets go of it when the process dies in any way.
    ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    return TemporaryFile(std::move(path), std::move(fd));
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::move(other.fd_)) {
    other.path_.clear();
}

void TemporaryFile::Remove() {
    if (!path_.empty())
        ::unlink(path_.c_str());
    Forget();
}

void TemporaryFile::Forget() {
    fd_.Reset();
    path_.clear();
}

int RemoveLeftoverTemporaries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                            ::closedir);
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        pid_t owner = OwnerOf(entry->d_name);
        // A live owner is at work; a new run makes its file before it locks it, so a free
        // lock alone does not say that the owner is gone.
        if (owner <= 0 || owner == ::getpid() || !ProcessIsGone(owner))
            continue;
        std::string path = folder + entry->d_name;
        TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd.Valid())
            continue;
        struct stat st {};
        if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

MoveResult MoveIntoPlace(const std::string& temporary, const std::string& output, bool replace,
                         int& error) {
    if (replace) {
        if (::rename(temporary.c_str(), output.c_str()) == 0)
            return MoveResult::Moved;
        error = errno;
        return MoveResult::Failed;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, output.c_str(), RENAME_NOREPLACE) == 0)
        return MoveResult::Moved;
    if (errno == EEXIST)
        return MoveResult::OutputExists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        error = errno;
        return MoveResult::Failed;
    }
    // A file system without RENAME_NOREPLACE: a new link fails rather than replace.
    if (::link(temporary.c_str(), output.c_str()) != 0) {
        if (errno == EEXIST)
            return MoveResult::OutputExists;
        error = errno;
        return MoveResult::Failed;
    }
    ::unlink(temporary.c_str());
    return MoveResult::Moved;
}

} // namespace clavenor
