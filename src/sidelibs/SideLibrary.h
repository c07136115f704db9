#pragma once
// One side library loaded with dlopen, owned: released (dlclose) when the object goes.
// The file is checked first (IsLoadableSharedLibrary), since dlopen can crash on a damaged
// one; it is loaded with every symbol resolved at once, so a library that needs something the
// process lacks fails here, with dlerror's text, rather than later inside a call.

#include <memory>
#include <string>

namespace clavenor {

class TSideLibrary {
public:
    // Loads the library at path (a path with a "/", so the system's library search is not
    // used). On failure the object is empty and Error() says why.
    explicit TSideLibrary(const std::string& path);

    bool Loaded() const { return static_cast<bool>(handle_); }
    const std::string& Error() const { return error_; }

    // The address of the exported symbol name, null when the library is not loaded or does
    // not export it. Valid while this object lives.
    void* Symbol(const char* name) const;

    // The address of name as a function of type TFunction, null as for Symbol.
    template <typename TFunction> TFunction Function(const char* name) const {
        return reinterpret_cast<TFunction>(Symbol(name));
    }

private:
    struct TCloser {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, TCloser> handle_;
    std::string error_;
};

} // namespace clavenor
