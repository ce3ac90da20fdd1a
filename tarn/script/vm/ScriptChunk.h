#pragma once
// The 32-byte chunk header of script binaries and script save chunks, read and written byte
// by byte (chunks are read in place and need not be aligned).
#include <cstdint>
#include <cstring>

constexpr uint32_t kScriptChunkHeaderSize = 32;
constexpr uint32_t kScriptChunkFormatV1 = 0x10000000u;

inline uint32_t ScriptReadU32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t ScriptReadU16(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void ScriptWriteU32(void* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline void ScriptWriteU16(void* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// True when the chunk's tag is the four characters given.
inline bool ScriptChunkIsTag(const void* chunk, const char* tag) {
    return std::memcmp(chunk, tag, 4) == 0;
}
// Size of the data: offset 20 for a version-1 header, else offset 4.
inline uint32_t ScriptChunkDataSize(const void* chunk) {
    const auto* b = static_cast<const uint8_t*>(chunk);
    return ScriptReadU32(b + 12) >= kScriptChunkFormatV1 ? ScriptReadU32(b + 20)
                                                         : ScriptReadU32(b + 4);
}
inline uint32_t ScriptChunkHeaderLength(const void* chunk) {
    return ScriptReadU32(static_cast<const uint8_t*>(chunk) + 8);
}
// Header length plus data size, 64-bit so that no stored value can wrap.
inline uint64_t ScriptChunkExtent(const void* chunk) {
    return uint64_t(ScriptChunkHeaderLength(chunk)) + ScriptChunkDataSize(chunk);
}
// Writes a version-1 header with the tag and the data size; the rest is 0.
inline void ScriptChunkWriteHeader(void* chunk, const char* tag, uint32_t dataSize) {
    auto* b = static_cast<uint8_t*>(chunk);
    std::memset(b, 0, kScriptChunkHeaderSize);
    std::memcpy(b, tag, 4);
    ScriptWriteU32(b + 4, dataSize);
    ScriptWriteU32(b + 8, kScriptChunkHeaderSize);
    ScriptWriteU32(b + 12, kScriptChunkFormatV1);
    ScriptWriteU32(b + 20, dataSize);
}
// True when a chunk header and its data lie within `available` bytes.
inline bool ScriptChunkFits(const void* chunk, uint64_t available) {
    if (available < kScriptChunkHeaderSize)
        return false;
    const uint32_t header = ScriptChunkHeaderLength(chunk);
    return header >= kScriptChunkHeaderSize && ScriptChunkExtent(chunk) <= available;
}
