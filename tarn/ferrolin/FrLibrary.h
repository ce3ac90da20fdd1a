#pragma once
// One loaded effect file pair: the checked native data (effect definitions) and the graphics
// objects built from the chunks of resource data loaded into it, found by resource index.
// Loads are counted per index: loading the same resource data twice shares its objects.
#include <cstdint>

#include "tarn/ferrolin/FrAlloc.h"

class SvObject;
struct FrElementDef;

// A chunk tag as the word the library records for its kind.
constexpr uint32_t FrResourceTag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

class FrLibrary : public FrAllocator {
  public:
    // Status values.
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kNoData = 2;
    static constexpr int32_t kObjectFailed = 4;
    static constexpr int32_t kNoMemory = 8;

    // Over a native image of `size` bytes (checked here; null when invalid).
    FrLibrary(void* nativeImage, uint32_t size);
    ~FrLibrary() override;

    // The load number (0 on refusal). Resource data with more entries than loaded before grows
    // the arrays.
    int32_t Load(void* resourceImage, uint32_t size, int32_t arg);
    // 1, or 0 when nothing was ever loaded.
    int Unload(int32_t loadNumber, int all);
    // Null for an index outside the loaded entries or a broken library.
    SvObject* GetResource(int32_t index) const;
    // The kind tag recorded for a loaded entry ("HMDL", "HTEX", ...), 0 for none.
    uint32_t GetResourceKind(int32_t index) const;
    virtual void CreateResource(void* chunk, uint32_t index, int32_t arg);
    virtual void ReleaseResource(uint32_t index);

    const void* GetNative() const { return native_; }
    uint32_t GetCount() const { return count_; }
    int32_t GetStatus() const { return status_; }
    uint32_t GetKind(uint32_t i) const { return i < count_ ? kinds_[i] : 0; }
    int32_t GetLoadId(uint32_t i) const { return i < count_ ? loadIds_[i] : 0; }
    int32_t GetRefCount(uint32_t i) const { return i < count_ ? refCounts_[i] : 0; }
    int32_t GetResourceId(uint32_t i) const { return i < count_ ? resourceIds_[i] : -1; }
    // Marks an index whose object this library does not release.
    void SetNoRelease(uint32_t i, int on);

  private:
    bool grow(uint32_t n);

    void* native_;
    SvObject** objects_ = nullptr;
    uint32_t* kinds_ = nullptr;
    int32_t* loadIds_ = nullptr;
    int32_t* refCounts_ = nullptr;
    int32_t* resourceIds_ = nullptr;
    uint8_t* noRelease_ = nullptr;
    uint32_t count_ = 0;
    int32_t serial_ = 0;
    int32_t status_ = kOk;
};

// 1 when every resource index the element definition lists resolves to an object.
int FrCheckElementResources(const FrLibrary* library, const FrElementDef* def);
