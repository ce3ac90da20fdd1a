#pragma once
// CLUT objects: the CLUT system (palette memory and the list of units), CLUT units (one
// palette: its colours and the CLUT record the GE reads) and the two objects the game holds,
// SvClut (every palette of an "HCLT" file) and SvClutSurface (one palette).
#include <cstdint>

#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvObject.h"

class YqHeap;
class SvClutSystem;

class SvClutUnit {
  public:
    char tag[4];
    uint32_t flags = 0;  // bit 30 failed, bit 14 locked
    uint32_t reserved = 0;
    uint32_t creator = 0;
    SvClutUnit* prev = nullptr;
    SvClutUnit* next = nullptr;
    SvClutSystem* system = nullptr;
    int32_t refCount = 0;
    uint32_t count = 0;
    uint32_t format = 0;
    void* colours = nullptr;  // colour block, or the copied "HCSF" chunk
    uint32_t bytes = 0;
    uint32_t bytesAgain = 0;
    uint32_t typeCode = 0;
    SvClutImage clut{};

    // Format (low byte) and count 16 or 256; colours copied when given.
    SvClutUnit(SvClutSystem* system, uint32_t format, uint32_t count, const void* colours);
    // One "HCSF" chunk, copied whole into palette memory.
    SvClutUnit(SvClutSystem* system, const SvChunkHeader* chunk);
    virtual ~SvClutUnit();
    SvClutUnit(const SvClutUnit&) = delete;
    SvClutUnit& operator=(const SvClutUnit&) = delete;

    bool IsFailed() const { return (flags & kSvObjectFailed) != 0; }
    // The colours and their count; null when failed, locked (75) or mode is nonzero (77).
    void* Lock(uint32_t* count, int mode);
    void Unlock();

  private:
    void link(SvClutSystem* s);
};

class SvClutSystem {
  public:
    char tag[4];
    uint32_t flags = 0;
    uint32_t reserved = 0;
    uint32_t creator = 0;
    YqHeap* heap = nullptr;  // none: the default heap
    SvClutUnit* units = nullptr;

    explicit SvClutSystem(YqHeap* heap);
    virtual ~SvClutSystem();
    SvClutSystem(const SvClutSystem&) = delete;
    SvClutSystem& operator=(const SvClutSystem&) = delete;

    static int ClearInstance();
    static SvClutSystem* GetInstance();
    // 1, or 0 (error 63) when one exists.
    static int Create(YqHeap* heap);
    // 1, or 0 (error 65) without one; remaining units report 66.
    static int Destroy();
    static void* Alloc(uint32_t size);
    static void Free(void* block);
};

class SvClut : public SvObject {
  public:
    int32_t count = 0;
    SvClutImage** images = nullptr;
    SvClutUnit** units = nullptr;

    explicit SvClut(SvChunkHeader* chunk);
    ~SvClut() override;
};

class SvClutSurface : public SvObject {
  public:
    SvClutUnit* unit = nullptr;

    SvClutSurface(uint32_t format, uint32_t count, const void* colours);
    explicit SvClutSurface(const SvChunkHeader* chunk);
    ~SvClutSurface() override;

  private:
    void finish(SvClutUnit* made);
};

// The colour table a CLUT surface gives a draw; null for a missing surface or one without a
// usable unit.
const SvClutImage* SvClutSurfaceImage(const SvClutSurface* surface);
