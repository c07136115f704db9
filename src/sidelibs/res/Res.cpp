// Res.so: Clavenor's product texts and splash picture, served through the C interface of
// sidelibs/SideLibraryAbi.h. The texts that depend on the build (version, addresses) come in
// as definitions from CMake; the picture is splash.jpg, compiled in as bytes
// (SplashPicture.cpp, generated).

#include "sidelibs/SideLibraryAbi.h"

#include <cstring>
#include <type_traits>

extern const unsigned char kClavenorSplashJpeg[];
extern const std::size_t kClavenorSplashJpegSize;

namespace {

// String entries 0 to 7. Entry 3 is the version as the build knows it; the program takes
// its version from the executable itself.
const char* const kStrings[clavenor::kResStringCount] = {
    "Converts video files for portable media players: MP4 and QuickTime video, AAC, M4A and "
    "MP3 sound.",
    "Clavenor",
    "Copyright \u00A9 2026 the Clavenor developers.",
    CLAVENOR_SHORT_VERSION,
    CLAVENOR_HOME_PAGE,
    CLAVENOR_SUPPORT_EMAIL,
    nullptr, // entry 6 is not used
    "The media work is done by FFmpeg (ffmpeg.org), which Clavenor runs as it finds it on "
    "the system.",
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char* ClavenorResString(int id) {
    if (id < 0 || id >= clavenor::kResStringCount)
        return nullptr;
    return kStrings[id];
}

__attribute__((visibility("default"))) const unsigned char*
ClavenorResData(const char* type, const char* name, std::size_t* size) {
    if (!type || !name || !size)
        return nullptr;
    if (std::strcmp(type, clavenor::kSplashPictureType) != 0 ||
        std::strcmp(name, clavenor::kSplashPictureName) != 0)
        return nullptr;
    *size = kClavenorSplashJpegSize;
    return kClavenorSplashJpeg;
}

} // extern "C"

static_assert(std::is_same_v<decltype(&ClavenorResString), TClavenorResStringFunction>);
static_assert(std::is_same_v<decltype(&ClavenorResData), TClavenorResDataFunction>);
