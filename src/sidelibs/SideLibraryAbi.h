#pragma once
// The C interface between Clavenor and its two side libraries beside the executable:
// Res.so, which serves the product texts and the splash picture, and Form.so, which shows
// the about box. The program and the libraries include this one header; the program finds
// the functions with dlsym by the names below, so a library of another build that lacks one
// is refused rather than called.
//
// Everything a library hands out (texts, picture bytes) belongs to the library and is valid
// only while it stays loaded: the program copies it before it releases the library.

#include <cstddef>

extern "C" {

// --- Res.so ---

// The text of string entry id (0 to 7), zero-terminated; null when the library has no such
// entry. The program reads at most 254 bytes of it.
using TClavenorResStringFunction = const char* (*)(int id);

// The bytes of the binary resource of the given type and name (the splash picture is of type
// "jpeg", named "ImgFlash"), with their count in *size; null when there is none.
using TClavenorResDataFunction = const unsigned char* (*)(const char* type, const char* name,
                                                          std::size_t* size);

// --- Form.so ---

// The product information record as the about box receives it: the same eight texts, in
// order, each zero-terminated UTF-8 and valid for the duration of the call.
struct TClavenorSoftInfo {
    const char* InfoText0;
    const char* ProductName;
    const char* InfoText2;
    const char* ProductVersion;
    const char* HomePage;
    const char* SupportEmail;
    const char* InfoText7;
    const char* ProgramFolder;
};

// What the about box gets besides the record. StructSize is sizeof(TClavenorAboutExtra) of the
// caller, so that a later program can add fields at the end.
struct TClavenorAboutExtra {
    std::size_t StructSize;
    void* OwnerWindow;       // the main window (a QWidget), or null
    const char* FileVersion; // the executable's whole file version, "1.0.0.0"
};

// Shows the about box modally and returns when the user has closed it. application is the
// program's QApplication; info is passed by value.
using TShowAboutFormFunction = void (*)(void* application, TClavenorSoftInfo info,
                                        const TClavenorAboutExtra* extra);

} // extern "C"

namespace clavenor {

inline constexpr const char* kResStringSymbol = "ClavenorResString";
inline constexpr const char* kResDataSymbol = "ClavenorResData";
inline constexpr const char* kShowAboutFormSymbol = "ShowAboutForm";

// The splash picture in Res.so.
inline constexpr const char* kSplashPictureType = "jpeg";
inline constexpr const char* kSplashPictureName = "ImgFlash";

// The string entries of Res.so.
inline constexpr int kResStringCount = 8;

} // namespace clavenor
