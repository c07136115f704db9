// A Res.so that keeps to the interface but serves what a careless library might: a text far
// longer than the program reads, a text whose cut falls inside a UTF-8 character, no entry 5,
// and a "picture" that is no JPEG. Built as tests/sidelibs/OddRes.so for the side library
// tests.

#include "sidelibs/SideLibraryAbi.h"

#include <cstring>
#include <string>

namespace {

const std::string kLong(1000, 'x');
// 252 ASCII letters, then "é" (two bytes) across the cut at 253 bytes.
const std::string kCutInCharacter = std::string(252, 'a') + "\xC3\xA9" + "tail";
const unsigned char kNoPicture[] = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char* ClavenorResString(int id) {
    switch (id) {
    case 0:
        return kLong.c_str();
    case 1:
        return "Odd Product";
    case 2:
        return kCutInCharacter.c_str();
    case 3:
        return "9.9";
    case 4:
        return "https://odd.example.org/";
    case 7:
        return "  kept as it is  ";
    default:
        return nullptr;
    }
}

__attribute__((visibility("default"))) const unsigned char*
ClavenorResData(const char* type, const char* name, std::size_t* size) {
    if (!type || !name || !size || std::strcmp(name, clavenor::kSplashPictureName) != 0)
        return nullptr;
    *size = sizeof kNoPicture;
    return kNoPicture;
}

} // extern "C"
