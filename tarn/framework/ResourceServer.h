#pragma once
// The resource server as far as data packages need it: file resources of type 12 registered by
// folder and name, loaded when enabled (the file system server advances them once per frame),
// and polled for their state.
#include <cstdint>

class YqFile;

constexpr int32_t kRcsvTypePackage = 12;
// Resource states callers rely on.
constexpr int32_t kRcsvStatusIdle = 0;
constexpr int32_t kRcsvStatusFailed = 1;
constexpr int32_t kRcsvStatusLoading = 2;
constexpr int32_t kRcsvStatusLoaded = 3;

struct RcsvResource {
    RcsvResource* next;
    uint64_t id;
    int32_t kind;
    int32_t refs;
    int32_t enabled;
    char location[64];
    char name[64];
    YqFile* file;
    void* data;  // the loaded image (default heap)
    uint32_t size;
    int32_t failed;
};

class ResourceServer {
  public:
    static ResourceServer* GetInstance();  // created on first use
    static void Destroy();
    // The file-system device the roots are read from ("root_crifs+" unless set).
    static void SetDevice(const char* device);

    // The id of the file's resource (the same id, with one more reference, for a file already
    // registered); 0 on failure.
    uint64_t CreateResource(int32_t type, const char* folder, const char* name);
    RcsvResource* FindResource(uint64_t id) const;
    RcsvResource* GetResource(uint64_t id) const { return FindResource(id); }
    int EnableResource(uint64_t id);
    int32_t GetResourceStatus(uint64_t id);
    // The loaded image and its size (null / 0 unless loaded).
    void* GetData(uint64_t id) const;
    uint32_t GetDataSize(uint64_t id) const;
    void DisableResource(uint64_t id);
    int DestroyResource(uint64_t id);
    int32_t GetResourceCount() const { return count_; }

  private:
    ResourceServer() = default;
    ~ResourceServer();
    static void release(RcsvResource* r);
    static constexpr int kBuckets = 31;
    RcsvResource* buckets_[kBuckets] = {};
    uint64_t nextId_ = 1;
    int32_t count_ = 0;
};

uint64_t RcsvCreateResource(int32_t type, const char* folder, const char* name);
int RcsvEnableResource(uint64_t id, int32_t arg = 0);
// Search roots: 0 the data root, 1 the test-mission root; null for others.
const char* RcsvGetRootName(int32_t index);
