#pragma once
// Resource sets ("MSET"): the description, stored as entry 0 of a pack, of the 3D resources the
// pack holds (model, texture, texture-set and motion tables). Opening a set relocates its
// table offsets in place; the readers register its textures with the texture manager, bind
// the models through the model reader and build each model's texture table.
// Module of the screen framework; it may use the pack reader and the texture manager.
#include <cstdint>

#include "standard/sys/TextureManager.h"

constexpr uint32_t kResourceSetVersion = 0x08120101;

struct ResourceSetTable {
    int32_t count;
    uint32_t array;  // guest address once the set is open
};

struct ResourceSetHeader {
    char magic[4];
    uint32_t version;
    uint32_t models;
    uint32_t textures;
    uint32_t further;
    uint32_t textureSets;
    uint32_t motions;
};
static_assert(sizeof(ResourceSetHeader) == 28);

struct ResourceSetModel {
    const void* model;
    TextureTable* table;
};

// How models, motions and animations are found inside their pack entries (the 3D library's
// model reader provides these; without a reader nothing is bound). Entries are relocated in
// place, so the reader takes them writable with their size.
struct ResourceSetModelReader {
    bool (*findObject)(void* entry, uint32_t size, const void** out) = nullptr;
    bool (*findMotion)(void* entry, uint32_t size, const void** out) = nullptr;
    bool (*findAnimation)(void* entry, uint32_t size, const void** out) = nullptr;
};
void ResourceSetSetModelReader(const ResourceSetModelReader& reader);

// Entry 0 of the pack opened as a resource set, or null (no pack, wrong magic or version).
// The checked form also refuses a set whose tables leave the pack's `packSize` bytes.
ResourceSetHeader* OpenResourceSet(void* pack);
ResourceSetHeader* OpenResourceSet(void* pack, uint32_t packSize);

int32_t RegisterTextures(Texture* records, uint32_t capacity, const ResourceSetTable* textures,
                         const void* pack);
int32_t UnregisterTextures(Texture* records, uint32_t count);
// The pack entry that holds model `index`, with its size; null when there is none.
uint8_t* ModelEntry(uint32_t* size, uint32_t index, const ResourceSetTable* models,
                    const void* pack);
int32_t LoadModel(const void** out, uint32_t index, const ResourceSetTable* models,
                  const void* pack);
int32_t BuildTextureSet(TextureTable** out, uint32_t index, const ResourceSetTable* sets,
                        const Texture* records, uint32_t textureCount, void* memory,
                        uint32_t memorySize, const void* pack);
int32_t LoadModels(ResourceSetModel* pairs, uint32_t capacity, const ResourceSetTable* models,
                   const ResourceSetTable* sets, const Texture* records, uint32_t textureCount,
                   void* memory, const void* pack);
int32_t ReleaseModels(ResourceSetModel* pairs, uint32_t count);
int32_t LoadMotion(const void** out, const uint32_t* motionRecord, const void* pack);
int32_t LoadMotions(const void** out, uint32_t capacity, const ResourceSetTable* motions,
                    const void* pack);
int32_t ClearMotion(const void** out);
int32_t ClearMotions(const void** out, uint32_t count);
