#pragma once
// Sound memory of the sound layer: two areas of guest memory from which banks that are not used
// in place take their storage. Segments are taken first-fit from a size list, split on the
// spot, and merged with free neighbours on release or by an explicit garbage collection.
#include <cstdint>

class UxSoundMemory {
  public:
    struct Segment {
        Segment* sizeNext;
        Segment* sizePrev;
        Segment* addrNext;
        uint32_t address;  // guest address
        uint32_t size;
        int32_t used;
        int32_t owner;  // bank id
    };
    struct Area {
        Segment* sizeHead = nullptr;
        Segment* first = nullptr;  // address order
        uint32_t freeBytes = 0;
    };
    static constexpr int kAreas = 2;

    // {area 0 address, area 0 size, area 1 address, area 1 size}; addresses are guest addresses.
    explicit UxSoundMemory(const uint32_t areas[4]);
    virtual ~UxSoundMemory();
    UxSoundMemory(const UxSoundMemory&) = delete;
    UxSoundMemory& operator=(const UxSoundMemory&) = delete;

    // Area -1 tries area 0 then area 1. Returns the guest address, 0 when nothing fits (or the
    // area number is illegal, which is logged).
    uint32_t Alloc(int area, uint32_t size, int32_t owner);
    // Frees the used segment at `address` and merges its area; false when none is there.
    bool Release(uint32_t address);
    void CollectGarbage();

    const Area& GetArea(int area) const { return areas_[area]; }

  private:
    uint32_t AllocFrom(int area, uint32_t size, int32_t owner);
    void Merge(int area);
    void SizeInsert(Area& a, Segment* s);
    static void SizeUnlink(Area& a, Segment* s);

    char tag_[4];
    Area areas_[kAreas];
};
