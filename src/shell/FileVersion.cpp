#include "shell/FileVersion.h"

#include "foundation/TextHelpers.h"
#include "sidelibs/ElfFile.h"

#include <cstring>
#include <elf.h>
#include <string_view>
#include <vector>

namespace clavenor {

namespace {

// Notes worth reading are small; a larger note section is not ours.
constexpr std::uint64_t kMaxNoteBytes = 64 * 1024;

std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The "FileVersion" value among the "Key=Value" texts of a descriptor.
std::string FileVersionIn(std::string_view descriptor) {
    constexpr std::string_view key = "FileVersion=";
    while (!descriptor.empty()) {
        const std::size_t end = descriptor.find('\0');
        const std::string_view entry = descriptor.substr(0, end);
        if (entry.substr(0, key.size()) == key)
            return std::string(entry.substr(key.size()));
        if (end == std::string_view::npos)
            break;
        descriptor.remove_prefix(end + 1);
    }
    return {};
}

// Walks the notes of one note section or segment: the version record's value, if there.
std::optional<std::string> VersionInNotes(const std::vector<unsigned char>& notes,
                                          std::uint64_t alignment) {
    const std::uint64_t align = alignment == 8 ? 8 : 4;
    const std::uint64_t ownerSize = std::strlen(kVersionNoteOwner) + 1;
    std::uint64_t at = 0;
    while (notes.size() - at >= sizeof(Elf32_Nhdr)) {
        Elf32_Nhdr header; // the note header is the same in both ELF classes
        std::memcpy(&header, notes.data() + at, sizeof header);
        const std::uint64_t nameAt = at + sizeof header;
        const std::uint64_t descAt = nameAt + AlignUp(header.n_namesz, align);
        if (descAt > notes.size() || header.n_descsz > notes.size() - descAt)
            return std::nullopt; // a note that runs past its section
        const auto* name = reinterpret_cast<const char*>(notes.data() + nameAt);
        if (header.n_type == kVersionNoteType && header.n_namesz == ownerSize &&
            std::memcmp(name, kVersionNoteOwner, ownerSize) == 0) {
            return FileVersionIn(std::string_view(
                reinterpret_cast<const char*>(notes.data() + descAt), header.n_descsz));
        }
        at = descAt + AlignUp(header.n_descsz, align);
        if (at > notes.size())
            break;
    }
    return std::nullopt;
}

// The record in the first of parts (note sections or segments) that holds one.
std::optional<std::string> VersionInParts(const TElfFile& file,
                                          const std::vector<TElfFile::TPart>& parts,
                                          std::uint32_t noteType) {
    for (const TElfFile::TPart& part : parts) {
        if (part.Type != noteType || part.FileSize > kMaxNoteBytes)
            continue;
        const auto notes = file.Read(part.Offset, part.FileSize);
        if (!notes)
            continue;
        if (auto version = VersionInNotes(*notes, part.Alignment))
            return version;
    }
    return std::nullopt;
}

} // namespace

std::string ReadFileVersion(const std::string& path) {
    const TElfFile file(path);
    if (!file.IsNative())
        return {};
    // The note sections when the file names its sections, else the note segments.
    const auto sections = file.Sections();
    if (!sections)
        return {};
    if (!sections->empty())
        return VersionInParts(file, *sections, SHT_NOTE).value_or("");
    const auto segments = file.Segments();
    if (!segments)
        return {};
    return VersionInParts(file, *segments, PT_NOTE).value_or("");
}

std::string GetFileVersionText(const std::string& path) {
    std::vector<std::string> numbers;
    SplitText(ReadFileVersion(path), '.', numbers);
    if (numbers.empty())
        return {};
    if (numbers.size() == 1)
        return numbers[0];
    return numbers[0] + "." + numbers[1];
}

} // namespace clavenor
