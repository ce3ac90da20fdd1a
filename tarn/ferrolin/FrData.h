#pragma once
// Native data ("FRDA": the definition trees of effects) and resource data ("FRRS": graphics
// chunks by resource index). The checks validate an image of a given size in guest memory,
// relocate its pointer words through its "POF0" list (pointers become guest addresses), turn
// big-endian values into the processor's order, and mark it prepared. Every count, offset and
// pointer is checked against the image before it is used; a failed image gives null.
#include <cstdint>

#include "platform/mem/GuestMemory.h"

constexpr uint32_t kFrDataVersion = 2007061801u;
constexpr uint32_t kFrDataPrepared = 0x100u;
constexpr uint32_t kFrDataBigEndian = 0x08000000u;
// Deepest nesting of kind-4 cell lists a check accepts.
constexpr int kFrCellNestLimit = 8;

// A guest address as a host pointer (null for 0).
template <class T>
inline T* FrPtr(uint32_t address) {
    return address ? static_cast<T*>(guest::toHost(address)) : nullptr;
}

struct FrNodeDef {
    uint32_t flags;  // bit 0 keep after end, 1 visible, 2 unscaled time, 3 mode flag
    int32_t type;
    int32_t value;
    float start;
    float end;  // negative: no end
    uint32_t cellCount;
    uint32_t cells;  // guest address of 8-byte cells {kind, value}
};
static_assert(sizeof(FrNodeDef) == 28);

struct FrLayerDef {
    int32_t value;
    int32_t layerId;
    int32_t nodeIndex;
    uint8_t mode;
    uint8_t keepRotation;
    uint8_t byName;
    uint8_t pad;
    uint32_t nodeCount;
    uint32_t nodes;  // array of pointers to FrNodeDef
};
static_assert(sizeof(FrLayerDef) == 24);

struct FrResourceList {
    uint32_t count;
    uint32_t records;  // array of pointers to one-word records (two for kind 6's second list)
};

struct FrElementDef {
    uint32_t flags;
    int32_t elementId;
    float lifetimeMin;
    float lifetimeMax;
    float start;
    int32_t word20;
    float repeatInterval;
    float repeatDuration;
    float chance;
    int32_t count;
    int32_t countRange;
    float nearDistance;
    float farDistance;
    float farChance;
    int32_t farCount;
    int32_t farCountRange;
    int32_t notifyA;
    int32_t notifyB;
    float viewRadius;
    float nearLimit;
    float farLimit;
    int32_t textureWord;
    int32_t attrWord2;
    int32_t nodeIndex;
    int32_t attachSpawn;
    int32_t drawVariant;
    int32_t tableIndex;
    float width;
    float height;
    int32_t angle;
    int32_t lookupKey;
    uint32_t attrWord;
    int32_t words128[3];
    int32_t kind;
    int32_t value144;
    int32_t value148;
    uint8_t bytes152[4];  // 153 parent node mode, 154 by name, 155 node matrix alone
    int32_t word156;
    FrResourceList lists[7];
    uint32_t layerCount;
    uint32_t layers;
};
static_assert(sizeof(FrElementDef) == 224);

struct FrEntityDef {
    uint32_t flags;
    int32_t groupId;
    float viewRadius;
    float distanceLimit;
    float startDelay;
    float lifetime;
    int32_t attachSlot;
    int32_t attachNode;
    int32_t notifyA;
    int32_t notifyB;
    uint32_t linkCount;
    uint32_t links;  // array of pointers to {flags, keep rotation, target slot}
    int32_t layerRaise;
    int32_t word52;
    uint8_t spriteBlend;
    uint8_t attachMode;
    uint8_t byte58;
    uint8_t keepRotation;
    int32_t spriteWord;
    uint32_t elementCount;
    uint32_t elements;
};
static_assert(sizeof(FrEntityDef) == 72);

struct FrEffectDef {
    int32_t word0;
    uint32_t flags;
    int32_t word8;
    float timeUnit;
    float viewRadius;
    float distanceLimit;
    float startDelay;
    float endTime;  // negative: endless
    uint32_t eventCount;
    uint32_t events;  // array of pointers to {time, a, b}
    uint32_t entityCount;
    uint32_t entities;
};
static_assert(sizeof(FrEffectDef) == 48);

struct FrEventDef {
    float time;
    int32_t a;
    int32_t b;
};
struct FrLinkDef {
    uint32_t flags;
    int32_t keepRotation;
    int32_t target;
};

// Entry i of a pointer array at a guest address.
template <class T>
inline T* FrPtrAt(uint32_t array, uint32_t i) {
    return FrPtr<T>(FrPtr<uint32_t>(array)[i]);
}

// Validates, relocates and orders the image of `size` bytes; the image or null.
void* FrCheckNativeData(void* image, uint32_t size);
void* FrCheckResourceData(void* image, uint32_t size);
// Forgets an image the checks accepted (its memory goes away).
void FrForgetData(const void* image);

uint32_t FrGetEffectCount(const void* image);
uint32_t FrGetEffectNumber(const void* image, uint32_t i);
const FrEffectDef* FrGetEffectDef(const void* image, uint32_t i);
uint32_t FrGetResourceCount(const void* image);
void* FrGetResourceChunk(const void* image, uint32_t i);
uint32_t FrGetResourceId(const void* image, uint32_t i);
