#pragma once
// The network libraries the web viewer brings up: network, internet, resolver, access point,
// SSL and HTTP (with HTTPS and the system cookies). There is no network on this host: each
// library starts and ends with the console's checks (its module loaded, not started twice,
// ended only when started) and no connection is ever made.
// Part of platform/utility.
#include <cstdint>

// A library whose module is not loaded.
constexpr int kErrorNetLibraryNotLinked = static_cast<int>(0x8002013A);
// This host's codes for a library started twice or ended without a start.
constexpr int kErrorNetAlreadyStarted = static_cast<int>(0x80410001);
constexpr int kErrorNetNotStarted = static_cast<int>(0x80410002);
constexpr int kErrorHttpAlreadyStarted = static_cast<int>(0x80431020);
constexpr int kErrorHttpNotStarted = static_cast<int>(0x80431001);
constexpr int kErrorSslAlreadyStarted = static_cast<int>(0x80435020);
constexpr int kErrorSslNotStarted = static_cast<int>(0x80435001);

int sceNetInit(int poolSize, int calloutPriority, int calloutStack, int netinitPriority,
               int netinitStack);
int sceNetTerm();
int sceNetInetInit();
int sceNetInetTerm();
int sceNetResolverInit();
int sceNetResolverTerm();
int sceNetApctlInit(int stackSize, int priority);
int sceNetApctlTerm();
int sceSslInit(int poolSize);
int sceSslEnd();
int sceHttpInit(unsigned int poolSize);
int sceHttpEnd();
int sceHttpsInit(int unknown1, int unknown2, int unknown3, int unknown4);
int sceHttpsEnd();
int sceHttpsLoadDefaultCert(int unknown1, int unknown2);
int sceHttpLoadSystemCookie();
int sceHttpSaveSystemCookie();

namespace host {

// Which libraries are up (tests).
bool netLibraryStarted(const char* name);
void resetNetLibraries();

}  // namespace host
