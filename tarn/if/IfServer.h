#pragma once
// The interface server: the one task that owns the interface's shared state: the server root
// under which every part lives, the 512-slot cache that finds a product's parts by id, four
// manager slots, the fixed table of interface resources with reference counts, the textures
// loaded by name and the army data slots of a battle. Each frame, in phase 1, it deletes the
// parts that were released.
#include <cstdint>

#include "tarn/framework/Task.h"

class KdContainer;

class BmArmyInfo;
class IfManager;
class IfParts;
class IfProduct;

class IfServer : public Task {
  public:
    static constexpr int kCacheSlots = 512;
    static constexpr int kManagerSlots = 4;
    static constexpr int kMaxTextures = 128;
    static constexpr int kResourceSlots = 173;
    static constexpr int kResourceRows = 170;
    static constexpr int kArmyForces = 4;
    static constexpr uint32_t kArmyDataBytes = 7872;

    struct ResourceRow {
        const char* directory;
        const char* name;
        int32_t type;
    };
    static const ResourceRow* GetResourceRow(int slot);

    // The instance, made under `parent` on first call (the "BmIfServer" process factory).
    static IfServer* GetOrCreate(Task* parent);
    static IfServer* GetInstance();
    static void ClearInstance();
    static Task* ProcessCreate(Task* parent, const char* name, int32_t first, int32_t second);

    ~IfServer() override;
    void Phase1Begin() override;

    IfParts* GetServerRoot() const { return serverRoot_; }
    // The cache block a product with `idCount` ids takes: its root and ids 0..idCount.
    static int32_t BlockSize(int32_t idCount) { return idCount + 2; }
    IfParts* CreateRoot(IfProduct* owner, int16_t idCount);
    void CompactCache(int32_t base, int32_t count);
    void ClearCache();
    IfParts* GetCache(int32_t slot) const;
    void SetCache(int32_t slot, IfParts* part);

    int RegisterManager(IfManager* manager, int32_t slot);
    int UnregisterManager(IfManager* manager, int32_t slot);
    IfManager* GetManager(int32_t slot) const;
    // The first registered manager in slot order (null when none).
    IfManager* GetFirstManager() const;

    void LoadResources(int32_t first, int32_t end);
    void ReleaseResources(int32_t first, int32_t end);
    int AreResourcesReady(int32_t first, int32_t end);
    void* GetTexture(int32_t slot) const;
    // The slot's resource when it was loaded as an object (a container), else null (raw data).
    KdContainer* GetResourceContainer(int32_t slot) const;
    uint64_t GetTextureId(int32_t slot) const;
    int16_t GetResourceRefs(int32_t slot) const;
    void LoadMissionMap(int32_t mapNumber);
    int AreMissionMapResourcesReady();
    void ReleaseMissionMap();
    void LoadAreaMap(int32_t mapNumber, int32_t area, int small);
    void LoadAreaMaps(int32_t mapNumber, int small);
    int AreAreaMapsReady(int small);
    void ReleaseAreaMaps(int small);
    // The formatted file name of a slot (rows 49-59 after a map load, else the row's name).
    const char* GetResourceName(int32_t slot) const;

    uint64_t LoadTexture(const char* directory, const char* fileName);
    void* GetLoadedTexture(uint64_t id) const;
    void ReleaseLoadedTextures();
    int32_t GetLoadedTextureCount() const { return textureCount_; }

    // The battle hands over its four army records and buffers; the server frees them.
    void SetArmyStorage(BmArmyInfo* records, uint8_t* const* buffers);
    void FreeArmyStorage();
    void SetArmyData(int32_t force, const void* data, float x, float y);
    int32_t IsArmyPresent(int32_t force) const {
        return force >= 0 && force < kArmyForces ? armyPresent_[force] : 0;
    }
    uint8_t* GetArmyBuffer(int32_t force) const {
        return force >= 0 && force < kArmyForces ? armyData_[force] : nullptr;
    }

    // Interface-wide values kept beside the instance.
    static int32_t NextSerial();
    static int32_t GetHideLimit();
    static void SetHideLimit(int32_t limit);
    static void ClearResetWord();

  private:
    explicit IfServer(Task* parent);
    void releaseSlot(int32_t slot);
    void loadSlot(int32_t slot);
    void* resourceObject(uint64_t id) const;

    IfParts* partsCache_[kCacheSlots] = {};
    IfParts* serverRoot_ = nullptr;
    IfManager* managers_[kManagerSlots] = {};
    uint64_t loadedTextures_[kMaxTextures] = {};
    int32_t textureCount_ = 0;
    uint64_t resourceIds_[kResourceSlots] = {};
    int16_t resourceRefs_[kResourceSlots] = {};
    char formatted_[11][64] = {};  // names of rows 49-59
    BmArmyInfo* armyRecords_ = nullptr;
    uint8_t* armyData_[kArmyForces] = {};
    int32_t armyPresent_[kArmyForces] = {};
};
