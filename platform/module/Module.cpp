/*
 * Keeps the books for two separate sets of modules without running any module code. Disc modules
 * go through load, start, stop and unload under an id, and each step checks the state left by the
 * one before. Utility modules are just a set of numbers, which the AV and net calls reach by
 * turning their short numbers into the common ones. All of it lives in one shared record, which
 * the host functions at the end query, prepare or reset.
 */
#include "platform/module/Module.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "platform/base/HostAllocator.h"
#include "platform/io/Io.h"

namespace {

// The disc modules this host layer serves.
constexpr const char* kDiscModules[] = {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"};

struct Loaded {
    host::HostString file;  // lower-case file name
    bool started = false;
};

struct Modules {
    // Ids only count up, so the id of an unloaded module stays unknown instead of naming a later
    // one, until a reset starts the count again.
    SceUID nextId = 0x00D00001;
    host::HostMap<SceUID, Loaded> loaded;
    host::HostSet<int> utility;
    // Starts still to be failed, by lower-case file name. Being keyed by name and not by id, a
    // count may be set before the module is loaded and outlasts an unload.
    host::HostMap<host::HostString, int, std::less<>> failStarts;
};

Modules& modules() {
    static Modules m;
    return m;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lower-case last name of a console path.
std::string fileNameOf(const char* path) {
    std::string p = path;
    // The colon counts as a separator too, so a path with a device but no slash, such as
    // "disc0:LIBFONT.PRX", still gives "libfont.prx".
    const size_t cut = p.find_last_of("/\\:");
    return lower(cut == std::string::npos ? p : p.substr(cut + 1));
}

bool validUtilityModule(int module) {
    return (module >= PSP_MODULE_NET_COMMON && module <= PSP_MODULE_NET_GAMEUPDATE) ||
           (module >= PSP_MODULE_AV_AVCODEC && module <= PSP_MODULE_AV_G729);
}

// AV numbers start at 0 and net numbers at 1, hence the net offset of one less. Out of range gives
// -1, which the callers turn into the invalid id error.
int avModule(int module) {
    return module >= 0 && module <= 7 ? PSP_MODULE_AV_AVCODEC + module : -1;
}

int netModule(int module) {
    return module >= 1 && module <= 7 ? PSP_MODULE_NET_COMMON + module - 1 : -1;
}

}  // namespace

SceUID sceKernelLoadModule(const char* path, int /*flags*/, SceKernelLMOption* /*option*/) {
    SceIoStat st;
    // A failed lookup passes its own error code on unchanged.
    if (const int r = sceIoGetstat(path, &st))
        return r;
    if ((st.st_mode & FIO_S_IFMT) != FIO_S_IFREG)
        return kErrorModuleUnsupportedFile;
    const std::string name = fileNameOf(path);
    if (std::none_of(std::begin(kDiscModules), std::end(kDiscModules),
                     [&](const char* m) { return name == m; }))
        return kErrorModuleUnsupportedFile;
    Modules& m = modules();
    // Only the name is compared, so the same file name from another directory also counts as
    // loaded, whether started or not.
    for (const auto& [id, mod] : m.loaded) {
        if (mod.file == name)
            return kErrorModuleExclusiveLoad;
    }
    const SceUID id = m.nextId++;
    m.loaded[id] = Loaded{name, false};
    return id;
}

int sceKernelStartModule(SceUID modid, SceSize /*argsize*/, void* /*argp*/, int* status,
                         SceKernelSMOption* /*option*/) {
    Modules& m = modules();
    auto it = m.loaded.find(modid);
    if (it == m.loaded.end())
        return kErrorModuleUnknownId;
    if (it->second.started)
        return kErrorModuleAlreadyStarted;
    // Each refused start uses up one failure and leaves the module loaded but not started, so it
    // can be tried again: with a count of 2, the third start succeeds.
    if (auto f = m.failStarts.find(it->second.file); f != m.failStarts.end() && f->second > 0) {
        --f->second;
        return kErrorModuleStartFailed;
    }
    it->second.started = true;
    if (status != nullptr)
        *status = 0;
    return 0;
}

int sceKernelStopModule(SceUID modid, SceSize /*argsize*/, void* /*argp*/, int* status,
                        SceKernelSMOption* /*option*/) {
    Modules& m = modules();
    auto it = m.loaded.find(modid);
    if (it == m.loaded.end())
        return kErrorModuleUnknownId;
    if (!it->second.started)
        return kErrorModuleNotStarted;
    // The entry stays, so a stopped module can be started again under the same id or unloaded.
    it->second.started = false;
    if (status != nullptr)
        *status = 0;
    return 0;
}

int sceKernelUnloadModule(SceUID modid) {
    Modules& m = modules();
    auto it = m.loaded.find(modid);
    if (it == m.loaded.end())
        return kErrorModuleUnknownId;
    if (it->second.started)
        return kErrorModuleNotStopped;
    m.loaded.erase(it);
    return 0;
}

int sceUtilityLoadModule(int module) {
    if (!validUtilityModule(module))
        return kErrorUtilityModuleInvalidId;
    // The insertion itself tells whether the number was already there, so a repeated load changes
    // nothing.
    if (!modules().utility.insert(module).second)
        return kErrorUtilityModuleAlreadyLoaded;
    return 0;
}

int sceUtilityUnloadModule(int module) {
    if (!validUtilityModule(module))
        return kErrorUtilityModuleInvalidId;
    if (modules().utility.erase(module) == 0)
        return kErrorUtilityModuleNotLoaded;
    return 0;
}

int sceUtilityLoadAvModule(int module) {
    const int id = avModule(module);
    return id < 0 ? kErrorUtilityModuleInvalidId : sceUtilityLoadModule(id);
}

int sceUtilityUnloadAvModule(int module) {
    const int id = avModule(module);
    return id < 0 ? kErrorUtilityModuleInvalidId : sceUtilityUnloadModule(id);
}

int sceUtilityLoadNetModule(int module) {
    const int id = netModule(module);
    return id < 0 ? kErrorUtilityModuleInvalidId : sceUtilityLoadModule(id);
}

int sceUtilityUnloadNetModule(int module) {
    const int id = netModule(module);
    return id < 0 ? kErrorUtilityModuleInvalidId : sceUtilityUnloadModule(id);
}

namespace host {

void resetModules() {
    modules() = Modules{};
}

bool isModuleStarted(const std::string& fileName) {
    const std::string name = lower(fileName);
    for (const auto& [id, mod] : modules().loaded) {
        if (mod.file == name && mod.started)
            return true;
    }
    return false;
}

bool isUtilityModuleLoaded(int module) {
    return modules().utility.count(module) != 0;
}

// Invalid numbers and repeats are silently ignored; a later load of a preloaded module answers
// that it is already loaded.
void preloadUtilityModule(int module) {
    if (validUtilityModule(module))
        modules().utility.insert(module);
}

// Replaces any count left for the name instead of adding to it; 0 cancels the failures.
void failModuleStarts(const std::string& fileName, int times) {
    modules().failStarts[lower(fileName)] = times;
}

}  // namespace host
