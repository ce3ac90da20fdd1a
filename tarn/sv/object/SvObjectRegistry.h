#pragma once
// Registration of the library's system objects (the texture system): each registers its
// tagged header while it lives, so the object layer can find a live system by its tag.
// Started and stopped around the systems that use it.
#include <cstdint>

constexpr int kSvObjectRegistrySize = 16;

// Start clears the table; stop clears it too and gives the number of objects still
// registered (a system that never unregistered).
void SvObjectRegistryStart();
int SvObjectRegistryStop();
int SvObjectRegistryIsStarted();
// The header's first word is its 4-character tag. 0 when not started, when the table is full
// or for null; registering twice keeps one entry.
int SvObjectRegistryRegister(const void* header);
// 0 when the header is not registered.
int SvObjectRegistryUnregister(const void* header);
// The registered header with this tag, or null.
const void* SvObjectRegistryFind(const char* tag);
int SvObjectRegistryCount();
