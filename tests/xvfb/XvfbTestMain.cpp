#include "shell/ui/ClavenorApplication.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// The tests of the windows that need a real X server with OpenGL (the preview's video
// surface): CTest runs this binary under xvfb-run. Errors that escape a handler are printed.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no X server: run under xvfb-run\n");
        return 1;
    }
    clavenor::TClavenorApplication app(argc, argv);
    app.SetErrorDisplay([](const std::string& text) {
        std::fprintf(stderr, "general error display: %s\n", text.c_str());
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
