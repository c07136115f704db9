// A program that only carries a version record (2.10.3.0, embedded by the build), for the
// tests of GetFileVersionText and of the caption. Built as tests/version_probe.

int main() {
    return 0;
}
