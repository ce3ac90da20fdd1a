#pragma once
// Loading of system modules as built-in stand-ins: the disc modules the games load by path
// ("libfont.prx", "libdeflt.prx", "libsfmt11213.prx": a load succeeds when the file is there
// to read, as it would on the console) with start, stop and unload, and the utility modules by
// number (network 0x100-0x108, audio/video 0x300-0x307, also through the older AV and network
// calls). The calls of each module are served by the host layer; the modules that serve them
// can ask here whether their module is up.
// Module of the host layer; it may use platform/base, platform/kernel and platform/io.
#include <string>

#include "platform/base/Types.h"

// Result codes.
constexpr int kErrorModuleUnknownId = static_cast<int>(0x8002012E);
constexpr int kErrorModuleStartFailed = static_cast<int>(0x80020130);
constexpr int kErrorModuleAlreadyStarted = static_cast<int>(0x80020133);
constexpr int kErrorModuleNotStarted = static_cast<int>(0x80020134);
constexpr int kErrorModuleNotStopped = static_cast<int>(0x80020135);
constexpr int kErrorModuleExclusiveLoad = static_cast<int>(0x80020139);
constexpr int kErrorModuleUnsupportedFile = static_cast<int>(0x80020148);
constexpr int kErrorUtilityModuleInvalidId = static_cast<int>(0x80111101);
constexpr int kErrorUtilityModuleAlreadyLoaded = static_cast<int>(0x80111102);
constexpr int kErrorUtilityModuleNotLoaded = static_cast<int>(0x80111103);

// Utility module numbers.
constexpr int PSP_MODULE_NET_COMMON = 0x0100;
constexpr int PSP_MODULE_NET_ADHOC = 0x0101;
constexpr int PSP_MODULE_NET_INET = 0x0102;
constexpr int PSP_MODULE_NET_PARSEURI = 0x0103;
constexpr int PSP_MODULE_NET_PARSEHTTP = 0x0104;
constexpr int PSP_MODULE_NET_HTTP = 0x0105;
constexpr int PSP_MODULE_NET_SSL = 0x0106;
constexpr int PSP_MODULE_NET_UPNP = 0x0107;
constexpr int PSP_MODULE_NET_GAMEUPDATE = 0x0108;
constexpr int PSP_MODULE_AV_AVCODEC = 0x0300;
constexpr int PSP_MODULE_AV_SASCORE = 0x0301;
constexpr int PSP_MODULE_AV_ATRAC3PLUS = 0x0302;
constexpr int PSP_MODULE_AV_MPEGBASE = 0x0303;
constexpr int PSP_MODULE_AV_MP3 = 0x0304;
constexpr int PSP_MODULE_AV_VAUDIO = 0x0305;
constexpr int PSP_MODULE_AV_AAC = 0x0306;
constexpr int PSP_MODULE_AV_G729 = 0x0307;

// Numbers of the older calls: AV 0 (codec) .. 7 (G.729) and network 1 (common) .. 7 (SSL).
constexpr int PSP_AV_MODULE_AVCODEC = 0;
constexpr int PSP_AV_MODULE_SASCORE = 1;
constexpr int PSP_AV_MODULE_ATRAC3PLUS = 2;
constexpr int PSP_AV_MODULE_MPEGBASE = 3;
constexpr int PSP_NET_MODULE_COMMON = 1;
constexpr int PSP_NET_MODULE_ADHOC = 2;

struct SceKernelLMOption {
    SceSize size;
    SceUID mpidtext;
    SceUID mpiddata;
    uint32_t flags;
    char position;
    char access;
    char creserved[2];
};

struct SceKernelSMOption {
    SceSize size;
    SceUID mpidstack;
    SceSize stacksize;
    int priority;
    uint32_t attribute;
};

// Returns the module's id, or the file's error (the medium not ready, no such file), or
// kErrorModuleUnsupportedFile for a file that is not a module this host layer provides.
SceUID sceKernelLoadModule(const char* path, int flags, SceKernelLMOption* option);
int sceKernelStartModule(SceUID modid, SceSize argsize, void* argp, int* status,
                         SceKernelSMOption* option);
int sceKernelStopModule(SceUID modid, SceSize argsize, void* argp, int* status,
                        SceKernelSMOption* option);
// A started module must be stopped first.
int sceKernelUnloadModule(SceUID modid);

int sceUtilityLoadModule(int module);
int sceUtilityUnloadModule(int module);
int sceUtilityLoadAvModule(int module);
int sceUtilityUnloadAvModule(int module);
int sceUtilityLoadNetModule(int module);
int sceUtilityUnloadNetModule(int module);

namespace host {

// Nothing loaded (tests).
void resetModules();
// Whether a disc module ("libfont.prx", case ignored) is loaded and started.
bool isModuleStarted(const std::string& fileName);
bool isUtilityModuleLoaded(int module);
// The system has a utility module loaded already (loading it again gives "already loaded").
void preloadUtilityModule(int module);
// The next `times` starts of a disc module fail with kErrorModuleStartFailed (tests).
void failModuleStarts(const std::string& fileName, int times);

}  // namespace host
