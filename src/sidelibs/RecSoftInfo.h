#pragma once
// RecSoftInfo: the product information record. Filled once at start-up from Res.so and the
// executable's own version record; read-only afterwards.

#include <string>

namespace clavenor {

struct TRecSoftInfo {
    std::string InfoText0;      // Res.so string 0, for the about box
    std::string ProductName;    // Res.so string 1: the main window's caption and title
    std::string InfoText2;      // Res.so string 2, for the about box
    std::string ProductVersion; // the first two numbers of the executable's file version
    std::string HomePage;       // Res.so string 4
    std::string SupportEmail;   // Res.so string 5
    std::string InfoText7;      // Res.so string 7, for the about box
    std::string ProgramFolder;  // the folder of the running executable, ending in "/"
};

} // namespace clavenor
