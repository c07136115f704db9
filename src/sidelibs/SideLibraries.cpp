#include "sidelibs/SideLibraries.h"

#include "sidelibs/SideLibrary.h"
#include "sidelibs/SideLibraryAbi.h"

#include <cstring>
#include <sys/stat.h>

namespace clavenor {

namespace {

// Each text is read into 254 bytes with the terminating zero.
constexpr std::size_t kResStringBytes = 253;

// Whether path names a regular file (dlopen would also take a folder's error, but a missing
// file should not even be tried).
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The number of bytes of a UTF-8 character that starts with lead; 1 for a byte that cannot
// start one (taken as it is).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

} // namespace

const char* SideLibraryFileName(TSideLibraryKind kind) {
    return kind == TSideLibraryKind::Res ? "Res.so" : "Form.so";
}

std::string CutResString(const char* text) {
    if (!text)
        return {};
    // One byte more than is kept tells whether the text goes on.
    const std::size_t length = strnlen(text, kResStringBytes + 1);
    if (length <= kResStringBytes)
        return std::string(text, length);
    std::size_t keep = kResStringBytes;
    // Step back over the continuation bytes at the cut to the character's first byte; drop
    // that character when it does not fit whole.
    std::size_t start = keep;
    while (start > 0 && keep - start < 3 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0) {
        const std::size_t lead = start - 1;
        const std::size_t need = Utf8Length(static_cast<unsigned char>(text[lead]));
        if (need > 1 && lead + need > keep)
            keep = lead;
    }
    return std::string(text, keep);
}

TSideLibraries::TSideLibraries(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

std::string TSideLibraries::PathOf(TSideLibraryKind kind) const {
    return programFolder_ + SideLibraryFileName(kind);
}

bool TSideLibraries::IsUsable(TSideLibraryKind kind) {
    const std::string path = PathOf(kind);
    if (!IsRegularFile(path))
        return false;
    const TSideLibrary library(path);
    if (kind == TSideLibraryKind::Form)
        return library.Symbol(kShowAboutFormSymbol) != nullptr;
    return library.Symbol(kResStringSymbol) && library.Symbol(kResDataSymbol);
}

TResStrings TSideLibraries::ReadResStrings() {
    TResStrings strings;
    const std::string path = PathOf(TSideLibraryKind::Res);
    if (!IsRegularFile(path))
        return strings;
    const TSideLibrary library(path);
    const auto read = library.Function<TClavenorResStringFunction>(kResStringSymbol);
    if (!read)
        return strings;
    for (int id = 0; id < kResStringCount; ++id)
        if (const char* text = read(id))
            strings[static_cast<std::size_t>(id)] = CutResString(text);
    return strings;
}

std::vector<unsigned char> TSideLibraries::ReadSplashPicture() {
    const std::string path = PathOf(TSideLibraryKind::Res);
    if (!IsRegularFile(path))
        return {};
    const TSideLibrary library(path);
    const auto data = library.Function<TClavenorResDataFunction>(kResDataSymbol);
    if (!data)
        return {};
    std::size_t size = 0;
    const unsigned char* bytes = data(kSplashPictureType, kSplashPictureName, &size);
    if (!bytes || size == 0 || size > kMaxSplashPictureBytes)
        return {};
    return std::vector<unsigned char>(bytes, bytes + size);
}

bool TSideLibraries::ShowAboutForm(const TRecSoftInfo& info, const TAboutHost& host) {
    const std::string path = PathOf(TSideLibraryKind::Form);
    if (!IsRegularFile(path))
        return false;
    const TSideLibrary library(path);
    const auto show = library.Function<TShowAboutFormFunction>(kShowAboutFormSymbol);
    if (!show)
        return false;
    const TClavenorSoftInfo record{info.InfoText0.c_str(), info.ProductName.c_str(),
                                   info.InfoText2.c_str(), info.ProductVersion.c_str(),
                                   info.HomePage.c_str(),  info.SupportEmail.c_str(),
                                   info.InfoText7.c_str(), info.ProgramFolder.c_str()};
    const TClavenorAboutExtra extra{sizeof(TClavenorAboutExtra), host.OwnerWindow,
                                    host.FileVersion.c_str()};
    show(host.Application, record, &extra);
    return true;
}

} // namespace clavenor
