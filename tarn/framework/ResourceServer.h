#pragma once
// The resource server: every data file the game loads as an object. A caller creates a resource
// by type, directory and file name and gets a 64-bit id (identical requests share one resource
// by reference count), enables it (the file is read and the object built over several frames in
// the server's phase 2, one load at a time), polls its status, takes the object, and later
// disables (the object is released) and destroys it. Objects by type: 1 model, 3 motion,
// 6 collision container, 8 MLX container, 9 and 10 node-library data, 20 visibility file,
// 22 bound texture, 25 bound model; 4, 21 and 24 none; every other type keeps the file image
// (the generic data resource). Bound resources are cut out of a loaded parent resource's
// object; resident packs serve files from memory. The server is the task of the
// "ResourceServer" process.
#include <cstddef>
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/yq/YqSynchCriticalSection.h"

class KdContainer;
class SvObject;
class YqFile;
class ResourceServer;

constexpr int32_t kRcsvTypeModel = 1;
constexpr int32_t kRcsvTypeTexture = 2;
constexpr int32_t kRcsvTypeMotion = 3;
constexpr int32_t kRcsvTypeNone = 4;
constexpr int32_t kRcsvTypeCollision = 6;
constexpr int32_t kRcsvTypeMlx = 8;
constexpr int32_t kRcsvTypeNativeData = 9;
constexpr int32_t kRcsvTypeResourceData = 10;
constexpr int32_t kRcsvTypePackage = 12;
constexpr int32_t kRcsvTypeMorphMotion = 15;
constexpr int32_t kRcsvTypeSprite = 19;
constexpr int32_t kRcsvTypePvs = 20;
constexpr int32_t kRcsvTypeBoundTexture = 22;
constexpr int32_t kRcsvTypeBoundModel = 25;
// One palette ("HCSF" chunk: an `SvClutSurface`); a palette set (an "HCLT" image, kept as data
// that its readers walk in place).
constexpr int32_t kRcsvTypeClut = 26;
constexpr int32_t kRcsvTypePaletteSet = 27;
// Resource status.
constexpr int32_t kRcsvStatusFailed = 1;
constexpr int32_t kRcsvStatusCreated = 2;
constexpr int32_t kRcsvStatusLoaded = 3;
constexpr int32_t kRcsvStatusEnabling = 4;
constexpr int32_t kRcsvStatusDisabling = 5;
// How often a load goes back to the file step (read errors, failed builds) before it fails, and
// how many frames it waits for a data buffer.
constexpr int32_t kRcsvRetryLimit = 3;
constexpr int32_t kRcsvAllocWaitLimit = 60;

// Resident packs: files kept in memory, found by name before any file is read.
struct RcsvResidentEntry {
    char name[32];
    uint32_t size;
    RcsvResidentEntry* next;
    const void* data;
};
struct RcsvResidentPack {
    const char* name;
    RcsvResidentPack* next;
    int32_t enabled;
    int32_t reserved[2];
    RcsvResidentEntry* buckets[31];
};
// The bucket of a name: the sum of its characters as signed bytes, modulo 31.
uint32_t RcsvResidentBucket(const char* name);
// Adds the entry at the front of its bucket.
void RcsvResidentAdd(RcsvResidentPack* pack, RcsvResidentEntry* entry);

struct RcsvUnit;
// A command step: nonzero when the command is finished, 0 to be called again next frame.
using RcsvCommand = int (*)(RcsvUnit* unit);
struct RcsvCommandNode {
    RcsvCommand handler;
    int32_t value;
    RcsvCommandNode* next;
};

struct RcsvUnit {
    static constexpr uint32_t kBusy = 0x80000000u;
    static constexpr uint32_t kFailed = 0x40000000u;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    uint32_t tag;
    uint32_t statusWord = 0;
    int32_t errorCode = 0;
    uint32_t creator = 0;
    RcsvUnit* next = nullptr;
    RcsvUnit* prev = nullptr;
    ResourceServer* server = nullptr;
    int32_t commandMode = 0;  // 0 not constructed, 1 idle, 2 running
    char extension[8] = {};
    int32_t refCount = 0;
    int32_t enableCount = 0;
    int32_t directoryFlag = 0;
    int32_t held = 0;
    int32_t holdGroup = 0;
    int32_t retryCount = 0;
    int32_t source = 0;  // 0 the unit's path, 3 the archive, 6 the DLC folder
    int32_t dlc = 0;
    SvObject* object = nullptr;
    uint64_t id = 0;
    int32_t status = 0;
    int32_t type = 0;
    char* pathBuffer = nullptr;
    const char* directory = nullptr;  // the unit's path (a device and its folder)
    const char* fileName = nullptr;
    SvObject* subObject = nullptr;
    void* data = nullptr;
    uint32_t dataSize = 0;
    float progress = 0.0f;
    int32_t loadSlotHeld = 0;
    uint32_t parentLow = 0;
    uint32_t parentHigh = 0;
    int32_t subIndex = -1;
    RcsvCommandNode* queue = nullptr;
    RcsvCommand current = nullptr;
    int32_t currentValue = 0;
    int32_t step = 0;
    int32_t depth = 0;
    YqFile* file = nullptr;
    int32_t waitFrames = 0;
    int32_t parentMissingLogged = 0;

    RcsvUnit(ResourceServer* server, int32_t type, const char* directory, const char* file);
    ~RcsvUnit();
    RcsvUnit(const RcsvUnit&) = delete;
    RcsvUnit& operator=(const RcsvUnit&) = delete;
    uint64_t ParentId() const { return (uint64_t(parentHigh) << 32) | parentLow; }
};

class ResourceServer : public Task {
  public:
    static constexpr int kBuckets = 31;
    static constexpr uint32_t kBusy = 0x80000000u;

    // The global server (the "ResourceServer" process's task), or null.
    static ResourceServer* GetInstance();
    // Deletes the global server, if any.
    static void Destroy();

    explicit ResourceServer(Task* parent);
    ~ResourceServer() override;
    void Phase2Begin() override;

    uint64_t CreateResource(int32_t type, const char* directory, const char* file,
                            int32_t directoryFlag = 0, uint32_t parentLow = 0,
                            uint32_t parentHigh = 0, int32_t subIndex = -1, uint32_t caller = 0);
    int EnableResource(uint64_t id, uint32_t caller = 0);
    int DisableResource(uint64_t id);
    int DestroyResource(uint64_t id);
    int32_t GetResourceStatus(uint64_t id);
    SvObject* GetResource(uint64_t id);
    int32_t GetResourceType(uint64_t id);
    const char* GetResourceExtName(uint64_t id);
    int SetRootDir(const char* text);
    const char* GetRootDir() const { return rootDir_; }
    // Drops the held mark of every unit held with a group of at least `group`, then applies the
    // disable rule to it again.
    void ReleaseHeld(int32_t group);
    void SetHold(int32_t on, int32_t group) {
        holdSwitch_ = on;
        holdGroup_ = group;
    }
    void SetCreateHook(void (*hook)(uint64_t id, int32_t type)) { createHook_ = hook; }
    void SetDestroyHook(void (*hook)(uint64_t id)) { destroyHook_ = hook; }
    void AddResidentPack(RcsvResidentPack* pack);
    void RemoveResidentPack(RcsvResidentPack* pack);
    RcsvResidentPack* GetResidentPacks() const { return packs_; }

    // The unit of an id (no message), or null.
    RcsvUnit* FindResource(uint64_t id) const;
    // The object when it is one of the framework's containers, else null.
    KdContainer* GetObject(uint64_t id) const;
    // The file image of a loaded generic data resource and its size (null / 0 otherwise).
    void* GetData(uint64_t id) const;
    uint32_t GetDataSize(uint64_t id) const;
    // 1 while a unit is busy (commands queued or running).
    int IsLoading() const;
    int32_t GetResourceCount() const { return count_; }
    int32_t GetPeakCount() const { return peak_; }
    int32_t GetFreeLoadSlots() const { return loadSlots_; }
    // One load slot taken (false when none is free) or given back.
    bool TakeLoadSlot() {
        if (loadSlots_ <= 0)
            return false;
        --loadSlots_;
        return true;
    }
    void GiveLoadSlot() { ++loadSlots_; }
    int32_t GetRetryIndicator() const { return retrying_; }
    // The task the bound-resource loaders are children of.
    Task* GetTask() { return this; }

    // An object of a container type from data in guest memory (a chunk of `size` bytes); null
    // for other types, or when the data is not a whole chunk.
    static KdContainer* CreateObject(int32_t type, const char* ext, void* data, uint32_t size,
                                     int32_t option);
    // Files are never read from a hard disk.
    static int IsHddAccess() { return 0; }

  private:
    friend struct RcsvUnit;
    friend int rcsvLoadStep(RcsvUnit* u);
    friend int rcsvReleaseStep(RcsvUnit* u);
    friend void rcsvFail(RcsvUnit* u);
    RcsvUnit* find(uint64_t id, const char* operation) const;
    uint64_t createUnit(int32_t type, const char* directory, const char* file,
                        int32_t directoryFlag, uint32_t parentLow, uint32_t parentHigh,
                        int32_t subIndex, char* dir, char* name, char* path, size_t pathSize);
    void runUnit(RcsvUnit* u);
    int queue(RcsvUnit* u, RcsvCommand handler);
    void disableRule(RcsvUnit* u);
    void deleteUnit(RcsvUnit* u);
    void createStatic();
    void destroyStatic();

    int32_t readyOnce_ = 0;
    uint64_t nextId_ = 1;
    int32_t count_ = 0;
    int32_t peak_ = 0;
    RcsvUnit* buckets_[kBuckets] = {};
    char* rootDir_ = nullptr;
    int32_t holdSwitch_ = 1;
    int32_t holdGroup_ = 0;
    int32_t loadSlots_ = 1;
    void (*createHook_)(uint64_t id, int32_t type) = nullptr;
    void (*destroyHook_)(uint64_t id) = nullptr;
    RcsvResidentPack* packs_ = nullptr;
    int32_t retrying_ = 0;
    YqSynchCriticalSection lock_;
};

// A resource wanted for the whole run by a static object: created by the server when it starts
// and destroyed when it ends. Registrations form one list in registration order.
struct KdBoundResourceRecord {
    int32_t type;
    const char* directory;
    const char* file;
    int32_t reserved;
    uint64_t id;
};
class KdBoundResource {
  public:
    KdBoundResource(int32_t type, const char* directory, const char* file,
                    int32_t directoryFlag = 0);
    ~KdBoundResource();
    KdBoundResource(const KdBoundResource&) = delete;
    KdBoundResource& operator=(const KdBoundResource&) = delete;
    static KdBoundResource* First();
    KdBoundResource* Next() const { return next_; }
    KdBoundResourceRecord record;
    int32_t directoryFlag;

  private:
    KdBoundResource* prev_ = nullptr;
    KdBoundResource* next_ = nullptr;
};

uint64_t RcsvCreateResource(int32_t type, const char* directory, const char* file,
                            int32_t directoryFlag = 0, uint32_t parentLow = 0,
                            uint32_t parentHigh = 0, int32_t subIndex = -1, uint32_t caller = 0);
int RcsvEnableResource(uint64_t id, uint32_t caller = 0);
// Search roots: 0 the data root, 1 the test-mission root; null for others.
const char* RcsvGetRootName(int32_t index);

// The "ResourceServer" process: the server itself.
Task* RcsvProcessCreate(Task* parent, const char* name, int32_t first, int32_t second);
