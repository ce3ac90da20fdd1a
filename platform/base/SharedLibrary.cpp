/*
 * Wraps dlopen, dlsym and dlclose around one handle owned by the object. Addresses looked up
 * through it must not be used after the object is destroyed.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace host {

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr)
        dlclose(handle_);
}

bool SharedLibrary::open(std::initializer_list<const char*> names, std::string& why) {
    if (handle_ != nullptr)
        return true;
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_ != nullptr)
            return true;
        const char* error = dlerror();
        if (!why.empty())
            why += "; ";
        // Reasons add up across names and stay in `why` even when a later name loads.
        why += error != nullptr ? error : name;
    }
    return false;
}

void* SharedLibrary::symbol(const char* name, std::string& why) const {
    if (handle_ == nullptr)
        return nullptr;
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        if (!why.empty())
            why += "; ";
        why += std::string("no ") + name;
    }
    return address;
}

}  // namespace host
