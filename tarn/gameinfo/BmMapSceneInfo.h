#pragma once
// The map scenes' shared parameters: one parameter entry per battle area and the map-wide
// common resources (up to 128) the area scenes look their resources up in. One instance at a
// time is registered; the map's area-scene loader creates it.
#include <cstdint>

struct BmMapAreaParam {
    int32_t words[4];
    float floats[2];  // 1.0 and 30000.0 at creation
    int32_t more[4];
};

class BmMapSceneInfo {
  public:
    static constexpr int32_t kMaxResources = 128;

    BmMapSceneInfo();
    virtual ~BmMapSceneInfo();
    BmMapSceneInfo(const BmMapSceneInfo&) = delete;
    BmMapSceneInfo& operator=(const BmMapSceneInfo&) = delete;

    static BmMapSceneInfo* GetInstance();
    // A negative index is the current area (through the area-index function).
    void SetAreaParam(const uint8_t* record, int32_t area);
    // The resource with that id joins the common resources (6010 when 128 are held).
    void AddResource(uint64_t id);
    // The common resource of the same kind and name (and location, for packages) as the
    // resource of that id; 0 when none.
    uint64_t FindResourceId(uint64_t id) const;
    const BmMapAreaParam& GetAreaParam(int32_t area) const { return areas_[area]; }
    int32_t GetResourceCount() const { return count_; }
    // Forgets the registered resources.
    void ResetResources() { count_ = 0; }
    // The area's entry as made (resource ids 0, floats 1.0 and 30000.0); areas outside 0..4
    // are ignored.
    void ResetAreaParam(int32_t area);

    int32_t (*areaIndex)() = nullptr;

  private:
    BmMapAreaParam areas_[5];
    int32_t count_ = 0;
    // Held by id: a resource destroyed meanwhile is simply not found.
    uint64_t resources_[kMaxResources] = {};
};

// Bind callbacks of the map scene records.
void BmMapSceneBindAreaParam(const uint8_t* record);
void BmMapSceneBindCommonResource(const uint8_t* record);
