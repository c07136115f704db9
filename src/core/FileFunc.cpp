/*
 * Splits slash-separated paths into folder, base name and extension, and picks an output path
 * whose base name no file in its folder already uses. MakeUniqueFileName lists the target folder
 * through ListFolderFiles, compares base names without regard to ASCII case, counts a numeric
 * suffix up until a name is free, and records the requested base name in numberingOrigin_.
 */
#include "core/FileFunc.h"

#include "foundation/AsciiText.h"
#include "foundation/IntegerText.h"
#include "foundation/TextHelpers.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unordered_set>

namespace clavenor {

namespace {

std::string_view FileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsPlainFolder(const std::string& folder, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    // Some file systems do not report the type in the listing.
    struct stat st {};
    std::string path = folder + entry.d_name;
    // lstat does not follow links, so a symbolic link to a folder counts as a file here, just as a
    // listed DT_LNK entry does above.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string TFileFunc::GetBaseName(std::string_view path) {
    std::string_view name = FileNameOf(path);
    // Only the name after the last slash is searched, so a dot in a folder name is ignored;
    // "a.b.mp4" gives "a.b" and ".cfg" gives an empty base.
    std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string TFileFunc::GetExtension(std::string_view path) {
    std::string_view name = FileNameOf(path);
    std::size_t dot = name.rfind('.');
    // The extension keeps its dot ("clip.mp4" gives ".mp4"), so MakeUniqueFileName can append it
    // as is.
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string TFileFunc::GetFolder(std::string_view path) {
    std::size_t slash = path.rfind('/');
    // The folder keeps its trailing "/", which lets ListFolderFiles join it to entry names
    // directly.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::vector<std::string> TFileFunc::ListFolderFiles(const std::string& folder) {
    std::vector<std::string> files;
    // The unique_ptr closes the directory on every return; a folder that cannot be opened yields
    // an empty list.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return files;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsPlainFolder(folder, *entry))
            files.push_back(folder + entry->d_name);
    }
    return files;
}

std::string TFileFunc::MakeUniqueFileName(const std::string& path) {
    numberingOrigin_ = GetBaseName(path);
    const std::string folder = GetFolder(path);
    const std::string extension = GetExtension(path);

    std::unordered_set<std::string> taken;
    // Extensions are dropped, so an existing "clip.avi" also makes "clip.mp4" count as taken.
    for (const std::string& file : ListFolderFiles(folder))
        taken.insert(AsciiLower(GetBaseName(file)));

    std::string base = numberingOrigin_;
    // Example: for "/out/clip.mp4" with "clip.avi" and "Clip_1.mp4" present, "clip" and "clip_1"
    // are taken, so the result is "/out/clip_2.mp4".
    while (taken.count(AsciiLower(base)) != 0) {
        if (base == numberingOrigin_) {
            base += "_1";
        } else {
            // base is origin + "_" + n here: count the suffix up.
            std::string number = TextAfterLast(base, '_');
            // Only the digits are cut, so the "_" stays and the new number goes right after it.
            base.resize(base.size() - number.size());
            base += std::to_string(static_cast<long long>(TextToInteger(number)) + 1);
        }
    }
    return folder + base + extension;
}

} // namespace clavenor
