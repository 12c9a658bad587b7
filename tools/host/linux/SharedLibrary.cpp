/*
 * Keeps a shared library loaded for the lifetime of the object and looks up its functions by name.
 */
#include "tools/host/SharedLibrary.h"

#include <stdexcept>

#include <dlfcn.h>

namespace host {

SharedLibrary::SharedLibrary(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        throw std::runtime_error(std::string("can't load ") + dlerror());
}

SharedLibrary::~SharedLibrary()
{
    // Pointers from `FindAny` must not be used after this.
    dlclose(m_handle);
}

SharedLibrary::AnyFunction* SharedLibrary::FindAny(const char* name) const
{
    return reinterpret_cast<AnyFunction*>(dlsym(m_handle, name));
}

} // namespace host
