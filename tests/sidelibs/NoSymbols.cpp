// A well-formed shared library that exports none of the side libraries' functions. Built as
// tests/sidelibs/NoSymbols.so for the side library tests.

extern "C" __attribute__((visibility("default"))) int ClavenorSomethingElse() {
    return 42;
}
