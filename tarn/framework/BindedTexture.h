#pragma once
// A bound texture resource: a small binding chunk (a second chunk inside its body holds the
// texture table: a spare word, the entry count, a pointer to 16-byte entries {texture count n,
// pointer to n texture ids, two spare words}) that names a texture file, which a loader task
// then reads in the background (the path's extension becomes ".HTF").
#include <cstdint>

#include "tarn/framework/BindedContainer.h"

class BindedTextureLoader;
class SvTexture;

// The table of a texture binding as read in place (pointer words are guest addresses).
struct BindedTextureTable {
    uint32_t spare;
    uint32_t count;
    uint32_t entries;
};
struct BindedTextureEntry {
    uint32_t textureCount;
    uint32_t ids;
    uint32_t spare[2];
};
static_assert(sizeof(BindedTextureEntry) == 16);

class BindedTexture : public BindedContainer {
  public:
    BindedTexture(SvChunkHeader* chunk, const char* root, const char* path);

    // A new texture object of entry i's loaded textures (null for a bad i, a texture not
    // loaded, or no memory).
    SvTexture* CreateTextureList(int32_t i) const;
    int32_t GetEntryCount() const;
    const BindedTextureTable* GetTable() const { return table_; }
    BindedTextureLoader* GetLoader() const;

  private:
    const BindedTextureTable* table_ = nullptr;
};
