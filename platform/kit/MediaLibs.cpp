#include "platform/kit/MediaLibs.h"

#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"

namespace kit {

namespace {

#define KIT_STRING(x) #x
#define KIT_SONAME(base, major) "lib" base ".so." KIT_STRING(major)

struct Loaded {
    HOST_ALLOCATED
    host::SharedLibrary avutil, avcodec;
    MediaLibs functions;
    bool ok = false;

    Loaded() {
        std::string why;
        // avutil first: avcodec needs it.
        if (!avutil.open({KIT_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)}, why) ||
            !avcodec.open({KIT_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)}, why)) {
            host::log(host::LogLevel::Error, "movies and ATRAC3plus sound cannot play: %s",
                      why.c_str());
            return;
        }
#define KIT_MEDIA_RESOLVE(library, name) \
    functions.name = reinterpret_cast<decltype(&::name)>(library.symbol(#name, why));
        KIT_MEDIA_FUNCTIONS(KIT_MEDIA_RESOLVE)
#undef KIT_MEDIA_RESOLVE
        ok = why.empty();
        if (!ok)
            host::log(host::LogLevel::Error, "movies and ATRAC3plus sound cannot play: %s",
                      why.c_str());
    }
};

}  // namespace

const MediaLibs* mediaLibs() {
    static Loaded* const loaded = new Loaded;  // kept to the end: decoders may outlive statics
    return loaded->ok ? &loaded->functions : nullptr;
}

}  // namespace kit
