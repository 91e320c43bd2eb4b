// Loads a built library the way a host does (dlopen/dlsym) for the API tests.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace orvo_test {

class DlLib {
public:
    explicit DlLib(const char* path, int flags = RTLD_NOW | RTLD_LOCAL)
        : m_handle(dlopen(path, flags)) {
        if (m_handle == nullptr) {
            const char* e = dlerror();
            throw std::runtime_error(std::string("dlopen failed: ") + (e ? e : path));
        }
    }
    ~DlLib() {
        if (m_handle != nullptr) dlclose(m_handle);
    }
    DlLib(const DlLib&) = delete;
    DlLib& operator=(const DlLib&) = delete;

    // Resolves an exported symbol; throws when the library does not export it.
    template <typename T>
    T sym(const char* name) const {
        void* p = dlsym(m_handle, name);
        if (p == nullptr) throw std::runtime_error(std::string("missing symbol: ") + name);
        return reinterpret_cast<T>(p);
    }
    bool has(const char* name) const { return dlsym(m_handle, name) != nullptr; }
    void* handle() const { return m_handle; }

private:
    void* m_handle;
};

// One process-wide instance per library, loaded on first use.
inline DlLib& pelra() {
    static DlLib lib(ORVO_PELRA_PATH);
    return lib;
}
inline DlLib& quenta() {
    static DlLib lib(ORVO_QUENTA_PATH);
    return lib;
}

}  // namespace orvo_test

// Resolves a function of a library with the type of its declaration in the library header:
//   auto f = ORVO_SYM(orvo_test::pelra(), mcds_get_device_des);
#define ORVO_SYM(lib, fn) (lib).sym<decltype(&fn)>(#fn)
