#pragma once

#include <string>

namespace host {

/// A .so or .dll, loaded for as long as this lives.
class SharedLibrary {
public:
    /// Throws `std::runtime_error` when the library can't be loaded.
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The exported function of that name, or null.
    template <typename Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(FindAny(name));
    }

private:
    using AnyFunction = void();
    AnyFunction* FindAny(const char* name) const;

    void* m_handle;
};

} // namespace host
