/*
 * Reads an ELF file's header and its program and section header tables through one descriptor,
 * never past the size fstat reported at open. The constructor compares the header with the running
 * program's own class, byte order, version and machine. Only a match sets native_ and the table
 * fields; until then Segments and Sections return nothing. IsLoadableSharedLibrary uses Segments
 * to accept only a native ET_DYN file that has both a PT_LOAD and a PT_DYNAMIC segment lying
 * inside the file.
 */
#include "sidelibs/ElfFile.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

// The ELF header of the module this code is linked into, as the linker provides it.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace clavenor {

namespace {

// Header tables beyond these counts are not read.
constexpr unsigned kMaxHeaders = 4096;

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kNativeByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kNativeByteOrder = ELFDATA2MSB;
#endif
#if __SIZEOF_POINTER__ == 8
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif

// The machine this program was built for, from its own ELF header in memory.
unsigned NativeMachine() {
    // __ehdr_start is the in-memory header of the module that holds this code, so its machine is
    // the one this code was built for.
    return __ehdr_start.e_machine;
}

} // namespace

TElfFile::TElfFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    // A missing or non-regular file leaves native_ false, so Segments and Sections give nothing
    // and IsLoadableSharedLibrary gives false.
    if (!fd_.Valid() || fstat(fd_.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    size_ = static_cast<std::uint64_t>(info.st_size);
    const auto bytes = Read(0, sizeof(ElfW(Ehdr)));
    if (!bytes)
        return;
    ElfW(Ehdr) header;
    // The bytes are copied into a real Ehdr because the vector's storage need not be aligned for
    // the struct.
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != kNativeByteOrder ||
        header.e_ident[EI_VERSION] != EV_CURRENT || header.e_machine != NativeMachine())
        return;
    native_ = true;
    type_ = header.e_type;
    phoff_ = header.e_phoff;
    phnum_ = header.e_phnum;
    phentsize_ = header.e_phentsize;
    shoff_ = header.e_shoff;
    shnum_ = header.e_shnum;
    shentsize_ = header.e_shentsize;
}

std::optional<std::vector<unsigned char>> TElfFile::Read(std::uint64_t offset,
                                                         std::uint64_t count) const {
    // Checking offset against size_ first keeps size_ - offset from wrapping. For example, with
    // size 100, offset 90 and count 20, the read fails because 20 > 10.
    if (!fd_.Valid() || offset > size_ || count > size_ - offset)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd_.Get(), bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset + done));
        // A call cut short by a signal is retried. A zero return before all bytes arrive means the
        // file ended early, for instance because it shrank after fstat.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::optional<std::vector<TElfFile::TPart>> TElfFile::Segments() const {
    // Entries smaller than Phdr would make each memcpy run past its entry. Counts over kMaxHeaders
    // are refused, so a damaged header cannot ask for a huge read.
    if (!native_ || phnum_ > kMaxHeaders || (phnum_ > 0 && phentsize_ < sizeof(ElfW(Phdr))))
        return std::nullopt;
    // The product is taken in 64 bits and Read checks it against the file, so a table that runs
    // past the end fails whole.
    const auto table = Read(phoff_, std::uint64_t{phnum_} * phentsize_);
    if (!table)
        return std::nullopt;
    std::vector<TPart> parts;
    for (unsigned i = 0; i < phnum_; ++i) {
        ElfW(Phdr) header;
        std::memcpy(&header, table->data() + std::size_t{i} * phentsize_, sizeof header);
        parts.push_back({header.p_type, header.p_offset, header.p_filesz, header.p_align});
    }
    return parts;
}

std::optional<std::vector<TElfFile::TPart>> TElfFile::Sections() const {
    if (!native_ || shnum_ > kMaxHeaders || (shnum_ > 0 && shentsize_ < sizeof(ElfW(Shdr))))
        return std::nullopt;
    if (shoff_ == 0 || shnum_ == 0)
        return std::vector<TPart>{};
    const auto table = Read(shoff_, std::uint64_t{shnum_} * shentsize_);
    if (!table)
        return std::nullopt;
    std::vector<TPart> parts;
    for (unsigned i = 0; i < shnum_; ++i) {
        ElfW(Shdr) header;
        std::memcpy(&header, table->data() + std::size_t{i} * shentsize_, sizeof header);
        // A section without bytes in the file (.bss) takes no room there.
        const std::uint64_t inFile = header.sh_type == SHT_NOBITS ? 0 : header.sh_size;
        parts.push_back({header.sh_type, header.sh_offset, inFile, header.sh_addralign});
    }
    return parts;
}

bool IsLoadableSharedLibrary(const std::string& path) {
    const TElfFile file(path);
    if (!file.IsNative() || file.Type() != ET_DYN)
        return false;
    const auto segments = file.Segments();
    if (!segments)
        return false;
    bool load = false;
    bool dynamic = false;
    for (const TElfFile::TPart& segment : *segments) {
        // Offset is checked before the subtraction so the sum cannot overflow. For example, with
        // size 4096, offset 4000 and filesz 200, the file is refused.
        if (segment.Offset > file.Size() || segment.FileSize > file.Size() - segment.Offset)
            return false; // the loader would map or read past the end of the file
        // Repeated segment types are harmless, since the flags only record that each type appeared
        // at least once.
        load = load || segment.Type == PT_LOAD;
        dynamic = dynamic || segment.Type == PT_DYNAMIC;
    }
    return load && dynamic;
}

} // namespace clavenor
