#include "sidelibs/SideLibrary.h"

#include "sidelibs/ElfFile.h"

#include <dlfcn.h>

namespace clavenor {

void TSideLibrary::TCloser::operator()(void* handle) const {
    dlclose(handle);
}

TSideLibrary::TSideLibrary(const std::string& path) {
    // dlopen trusts the file: a damaged one is refused before it gets there.
    if (!IsLoadableSharedLibrary(path)) {
        error_ = path + " is not a shared library of this machine, or is damaged";
        return;
    }
    dlerror(); // forget an older failure
    // RTLD_LOCAL: a side library's symbols never stand in for the program's or the other
    // library's.
    handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + path;
    }
}

void* TSideLibrary::Symbol(const char* name) const {
    if (!handle_)
        return nullptr;
    return dlsym(handle_.get(), name);
}

} // namespace clavenor
