#pragma once
// NetPeerName: the versus name at the start of a peer's 128-byte hello data, as the versus
// menus show it: at most 64 UTF-16 units read (the hello data's size), control characters
// dropped, at most 16 characters kept, always terminated.
// Module of the start and system menus.
#include <cstdint>

constexpr int32_t kNetPeerNameChars = 16;
constexpr int32_t kNetHelloUnits = 64;

// `out` holds kNetPeerNameChars + 1 units; returns the characters kept.
int32_t NetPeerName(const uint8_t* hello, char16_t* out);
