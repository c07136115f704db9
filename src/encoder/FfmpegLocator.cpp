/*
 * Prefers ffmpeg in the program's folder and otherwise returns FindInPath's result unchanged,
 * including when nothing is found.
 */
#include "encoder/FfmpegLocator.h"

#include "foundation/Spawn.h"

namespace clavenor {

std::optional<std::string> FindFfmpeg(const std::string& programFolder, const char* pathVariable) {
    // With an empty folder, the bare name "ffmpeg" would be checked against the current folder, so
    // that case is skipped.
    if (!programFolder.empty() && IsExecutableRegularFile(programFolder + "ffmpeg"))
        return programFolder + "ffmpeg";
    return FindInPath("ffmpeg", pathVariable);
}

} // namespace clavenor
