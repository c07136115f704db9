#pragma once
// The version record of an executable: a note that the build embeds in the program
// (cmake/ClavenorVersionRecord.cmake), owner "Clavenor", type 1, whose descriptor holds
// zero-terminated "Key=Value" texts, among them "FileVersion=1.0.0.0". It lives in an
// allocated note section, so `readelf -n` shows it and `strip` keeps it.

#include <string>

namespace clavenor {

// The owner name and note type of the record.
inline constexpr const char* kVersionNoteOwner = "Clavenor";
inline constexpr unsigned kVersionNoteType = 1;

// The whole "FileVersion" value of the ELF file at path ("2.10.3.0"); empty when the file
// cannot be read, is no ELF file of this machine, or has no such record. Reads only the
// headers and the notes; never trusts a size or an offset it has not checked against the file.
std::string ReadFileVersion(const std::string& path);

// The first two numbers of the file version joined by "." ("2.10.3.0" gives "2.10"); a
// version of one number gives that number; empty without a version.
std::string GetFileVersionText(const std::string& path);

} // namespace clavenor
