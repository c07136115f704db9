#pragma once
// Bounded reading of an ELF file of this machine (the class, byte order and machine of the
// running program): its header, program headers and section headers, each read only after
// its place was checked against the file's size. Used before a side library is handed to
// dlopen, which trusts the file and can die on a damaged one (a truncated library makes the
// loader touch pages past the end of the file: SIGBUS), and to read the version record.

#include "foundation/UniqueFd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clavenor {

class TElfFile {
public:
    // Opens the file at path for reading; a file that cannot be opened reads as empty.
    explicit TElfFile(const std::string& path);

    std::uint64_t Size() const { return size_; }

    // count bytes at offset, or nothing when they are not all inside the file.
    std::optional<std::vector<unsigned char>> Read(std::uint64_t offset, std::uint64_t count) const;

    // Whether the file is an ELF file of this machine's kind (magic, class, byte order,
    // version, machine).
    bool IsNative() const { return native_; }
    // The ELF type (ET_DYN for a shared library); 0 when not native.
    unsigned Type() const { return type_; }

    // A program header (segment) or section header: where its bytes lie in the file.
    struct TPart {
        std::uint32_t Type = 0;
        std::uint64_t Offset = 0;
        std::uint64_t FileSize = 0; // bytes in the file
        std::uint64_t Alignment = 0;
    };
    // The program headers; nothing when they do not lie whole inside the file.
    std::optional<std::vector<TPart>> Segments() const;
    // The section headers (none when the file has none); nothing when they do not lie whole
    // inside the file.
    std::optional<std::vector<TPart>> Sections() const;

private:
    TUniqueFd fd_;
    std::uint64_t size_ = 0;
    bool native_ = false;
    unsigned type_ = 0;
    std::uint64_t phoff_ = 0, shoff_ = 0;
    unsigned phnum_ = 0, shnum_ = 0, phentsize_ = 0, shentsize_ = 0;
};

// Whether path holds a shared library of this machine whose segments all lie inside the file,
// so that dlopen can map it without reading past its end. Says nothing of what the library
// does once loaded.
bool IsLoadableSharedLibrary(const std::string& path);

} // namespace clavenor
