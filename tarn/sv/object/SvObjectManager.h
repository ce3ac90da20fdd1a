#pragma once
// The one object manager: numbers graphics objects (serials from 11), keeps the live and the
// pending list, owns the objects' containers and deletes released objects once their
// countdown has run out.
#include <cstdint>

struct SvChunkHeader;
class SvObject;

class SvObjectManager {
  public:
    char tag[4];
    uint32_t flags = 0;
    uint32_t reserved = 0;
    uint32_t creator = 0;
    void* heap = nullptr;  // none: the default heap
    SvObject* live = nullptr;
    SvObject* pending = nullptr;
    uint32_t compactRequest = 0;
    uint64_t objectCount = 0;
    uint64_t serialCounter = 11;

    explicit SvObjectManager(void* heap);
    virtual ~SvObjectManager();
    SvObjectManager(const SvObjectManager&) = delete;
    SvObjectManager& operator=(const SvObjectManager&) = delete;

    static void ClearInstance();
    static SvObjectManager* GetInstance();
    // 1, or 0 (error 18) when a manager exists.
    static int Create(void* heap);
    // 1, or 0 (error 19) without a manager.
    static int Destroy();
    // 1 when no manager exists, else error 17 and 0.
    static int VerifyGone();
    // The deletion pass; 0 without a manager.
    static int Update();
    // A heap area goes away: pending objects that lie in it, or whose container does, are
    // deleted now whatever their countdown; live ones there (their owner never released them)
    // report error 20 and leave the lists, so no later pass reads them. The manager runs this
    // for every heap that ends while it exists.
    static void DropObjectsIn(const void* begin, const void* end);

    static void Register(SvObject* object);
    static void Retire(SvObject* object);
    static SvChunkHeader* CopyContainer(const SvChunkHeader* chunk);
    static SvChunkHeader* AllocContainer(uint32_t size);
    static void FreeContainer(SvChunkHeader* container);

    static int32_t GetObjectCount();
    static int32_t GetPendingCount();
    static SvObject* GetFirstObject();
    static SvObject* GetNextObject(SvObject* object);
    static uint64_t GetNewestSerial();

    static void* Alloc(uint32_t size);
    static void Free(void* block);
    static void* GetHeap();

  private:
    void deletePending();
};
