#pragma once
// The output file's safe road: ffmpeg writes under a temporary name beside the output (same
// folder, so the same file system), and the finished file is moved to the output name only
// when the run succeeded. Nothing that is at the output path is ever deleted; it is replaced
// only with -y, and never when it is the input itself.

#include "foundation/UniqueFd.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace clavenor {

// Every temporary name begins with this, followed by "<pid>-<n>-" and the output's own name,
// so that the temporary keeps the output's extension (ffmpeg picks the container by it). The
// leading dot keeps it out of file lists and out of the way of the program's free-name rule,
// which only ever adds "(n)" to a real name.
inline constexpr std::string_view kTemporaryPrefix = ".evc-unfinished-";

// The device and inode of the file at path, links followed; nothing when there is none.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// "dir/" of "dir/name", "" for a bare name (the current folder).
std::string FolderOf(const std::string& path);

// A temporary file beside an output, made with O_EXCL (so it can never be someone else's file)
// and locked (flock) for as long as this object lives, which tells a later run that its owner
// is still at work. The destructor removes the file unless it was moved into place.
class TemporaryFile {
public:
    // Makes "<folder of outputPath>.evc-unfinished-<pid>-<index>-<name>". Returns nothing and
    // sets error (an errno value) when the file cannot be made.
    static std::optional<TemporaryFile> Create(const std::string& outputPath, int index,
                                               int& error);
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Remove(); }

    const std::string& Path() const { return path_; }
    // Removes the file now (a no-op once removed or moved).
    void Remove();
    // The file is no longer ours to remove (it now has the output name).
    void Forget();

private:
    TemporaryFile(std::string path, TUniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}
    std::string path_;
    TUniqueFd fd_;
};

// Removes the temporary files that a run killed outright (SIGKILL, a power cut) left in
// folder ("" for the current one): those whose owner process is gone and whose lock is free.
// Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder);

enum class MoveResult { Moved, OutputExists, Failed };

// Gives the finished temporary file the output name. With replace, an existing file there is
// replaced in one step (rename); without, a file at the output path, even one that appeared
// while ffmpeg ran, is kept and OutputExists returned (renameat2 with RENAME_NOREPLACE, or
// link and unlink where the file system lacks it). error is set for Failed.
MoveResult MoveIntoPlace(const std::string& temporary, const std::string& output, bool replace,
                         int& error);

} // namespace clavenor
