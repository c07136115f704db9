#pragma once
// The side libraries as the program uses them: Res.so (product texts, splash picture) and
// Form.so (the about box), both in the program folder. Every call loads the library, uses it
// and releases it again. A library that is missing, is no shared library, or lacks the
// functions it must export counts as unusable; nothing it does short of crashing inside its
// own code can crash the program. The app wires TSideLibraries; tests wire the real one over
// a folder of their own or a fake.

#include "sidelibs/RecSoftInfo.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clavenor {

enum class TSideLibraryKind { Res, Form };

// "Res.so", "Form.so".
const char* SideLibraryFileName(TSideLibraryKind kind);

// Res.so's string entries 0 to 7; an entry the library does not serve (or all, when it cannot
// be used) is empty.
using TResStrings = std::array<std::optional<std::string>, 8>;

// Where the about box belongs: the program's QApplication and the main window, both opaque
// here; and the executable's whole file version.
struct TAboutHost {
    void* Application = nullptr;
    void* OwnerWindow = nullptr;
    std::string FileVersion;
};

class ISideLibraries {
public:
    virtual ~ISideLibraries() = default;
    // Whether the library exists in the program folder, loads, and exports its functions.
    virtual bool IsUsable(TSideLibraryKind kind) = 0;
    // Res.so's string entries, each cut to 253 bytes (CutResString).
    virtual TResStrings ReadResStrings() = 0;
    // The bytes of Res.so's splash picture (a JPEG); empty when there is none.
    virtual std::vector<unsigned char> ReadSplashPicture() = 0;
    // Calls Form.so's ShowAboutForm with info and host; returns after the box has closed.
    // False (and nothing shown) when Form.so cannot be used.
    virtual bool ShowAboutForm(const TRecSoftInfo& info, const TAboutHost& host) = 0;
};

// The side libraries in programFolder (ending in "/"), through dlopen.
class TSideLibraries final : public ISideLibraries {
public:
    explicit TSideLibraries(std::string programFolder);

    bool IsUsable(TSideLibraryKind kind) override;
    TResStrings ReadResStrings() override;
    std::vector<unsigned char> ReadSplashPicture() override;
    bool ShowAboutForm(const TRecSoftInfo& info, const TAboutHost& host) override;

    std::string PathOf(TSideLibraryKind kind) const;

private:
    std::string programFolder_;
};

// A text of Res.so as the program keeps it: at most 253 bytes read from text (which need not
// end within them), and, when that cut falls inside a UTF-8 character, without the character's
// incomplete start. Null gives an empty text.
std::string CutResString(const char* text);

// The largest splash picture taken from Res.so; a larger one counts as missing.
inline constexpr std::size_t kMaxSplashPictureBytes = 16 * 1024 * 1024;

} // namespace clavenor
