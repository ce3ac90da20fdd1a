/*
 * Keeps a started flag for each network library and answers the init, end and use calls from it,
 * without doing any networking. The calls go through start, end or use, which look the library up
 * by name and first ask whether its utility module is loaded. Libraries build on each other: inet
 * needs net, resolver and apctl need inet, and https needs both ssl and http.
 */
#include "platform/utility/NetLibraries.h"

#include <cstring>

#include "platform/module/Module.h"

namespace {

struct Library {
    const char* name;
    int module;
    int already;
    int notStarted;
    bool up;
};

// Several entries share one module but keep separate flags, so loading the inet module allows
// inet, resolver and apctl without starting them. The first entry is also what lib falls back to.
Library gLibraries[] = {
    {"net", PSP_MODULE_NET_COMMON, kErrorNetAlreadyStarted, kErrorNetNotStarted, false},
    {"inet", PSP_MODULE_NET_INET, kErrorNetAlreadyStarted, kErrorNetNotStarted, false},
    {"resolver", PSP_MODULE_NET_INET, kErrorNetAlreadyStarted, kErrorNetNotStarted, false},
    {"apctl", PSP_MODULE_NET_INET, kErrorNetAlreadyStarted, kErrorNetNotStarted, false},
    {"ssl", PSP_MODULE_NET_SSL, kErrorSslAlreadyStarted, kErrorSslNotStarted, false},
    {"http", PSP_MODULE_NET_HTTP, kErrorHttpAlreadyStarted, kErrorHttpNotStarted, false},
    {"https", PSP_MODULE_NET_HTTP, kErrorHttpAlreadyStarted, kErrorHttpNotStarted, false},
};

Library& lib(const char* name) {
    for (Library& l : gLibraries) {
        if (std::strcmp(l.name, name) == 0)
            return l;
    }
    // An unknown name yields the net entry, so the reference is always valid; a caller that must
    // tell the difference compares the name again.
    return gLibraries[0];
}

// The order decides which error is seen: missing module, then missing prerequisite, then already
// started. With its module loaded but inet down, apctl gets inet's not-started error, even if
// apctl itself is up.
int start(const char* name, const char* needs = nullptr) {
    Library& l = lib(name);
    if (!host::isUtilityModuleLoaded(l.module))
        return kErrorNetLibraryNotLinked;
    if (needs != nullptr && !lib(needs).up)
        return lib(needs).notStarted;
    if (l.up)
        return l.already;
    l.up = true;
    return 0;
}

int end(const char* name) {
    Library& l = lib(name);
    if (!host::isUtilityModuleLoaded(l.module))
        return kErrorNetLibraryNotLinked;
    if (!l.up)
        return l.notStarted;
    // Clears this entry's flag only; libraries started on top of it keep theirs.
    l.up = false;
    return 0;
}

int use(const char* name) {
    Library& l = lib(name);
    if (!host::isUtilityModuleLoaded(l.module))
        return kErrorNetLibraryNotLinked;
    return l.up ? 0 : l.notStarted;
}

}  // namespace

int sceNetInit(int poolSize, int, int, int, int) {
    if (poolSize <= 0)
        return kErrorNetNotStarted;
    return start("net");
}
int sceNetTerm() {
    return end("net");
}
int sceNetInetInit() {
    return start("inet", "net");
}
int sceNetInetTerm() {
    return end("inet");
}
int sceNetResolverInit() {
    return start("resolver", "inet");
}
int sceNetResolverTerm() {
    return end("resolver");
}
int sceNetApctlInit(int stackSize, int) {
    if (stackSize <= 0)
        return kErrorNetNotStarted;
    return start("apctl", "inet");
}
int sceNetApctlTerm() {
    return end("apctl");
}
int sceSslInit(int poolSize) {
    if (poolSize <= 0)
        return kErrorSslNotStarted;
    return start("ssl");
}
int sceSslEnd() {
    return end("ssl");
}
int sceHttpInit(unsigned int poolSize) {
    if (poolSize == 0)
        return kErrorHttpNotStarted;
    return start("http");
}
int sceHttpEnd() {
    return end("http");
}
int sceHttpsInit(int, int, int, int) {
    // start takes a single prerequisite, so ssl is tested here and http is passed on. This test
    // precedes the module check, so a stopped ssl is reported even when the HTTP module is not
    // loaded.
    if (!lib("ssl").up)
        return kErrorSslNotStarted;
    return start("https", "http");
}
int sceHttpsEnd() {
    return end("https");
}
// Loads nothing and ignores its arguments; the result only tells whether https is usable.
int sceHttpsLoadDefaultCert(int, int) {
    return use("https");
}
int sceHttpLoadSystemCookie() {
    return use("http");
}
int sceHttpSaveSystemCookie() {
    return use("http");
}

namespace host {

bool netLibraryStarted(const char* name) {
    // The name is compared again because lib returns net for an unknown name, which would
    // otherwise report net's flag.
    return lib(name).up && std::strcmp(lib(name).name, name) == 0;
}

// Clears the flags directly instead of through end, which would refuse a library whose module is
// no longer loaded.
void resetNetLibraries() {
    for (Library& l : gLibraries)
        l.up = false;
}

}  // namespace host
