#pragma once
// Running a program from a test to its end: quietly, or keeping what it printed.

#include <string>
#include <vector>

namespace clavenor_test {

// Runs arguments[0] (looked up in PATH) with the rest as its arguments, standard input from
// /dev/null. What it prints on standard output goes into *output when output is given, and
// nowhere otherwise; standard error goes with it when withErrors, else nowhere.
// Returns its exit code: 127 when it could not be started, -1 when a signal ended it.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr,
               bool withErrors = true);

// True when the program ran and exited with 0.
inline bool RunQuietly(const std::vector<std::string>& arguments) {
    return RunProgram(arguments) == 0;
}

} // namespace clavenor_test
