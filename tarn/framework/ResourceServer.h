#pragma once
// The resource server: file resources registered by type, folder and name, loaded when enabled
// (the file system server advances them once per frame) and polled for their state. Packages
// (type 12) stay loaded images; the framework's container types are made into objects from the
// loaded data: 6 collision container, 8 MLX container (stepped once per status poll until
// ready), 9 and 10 node-library data, 22 bound texture and 25 bound model (their loader tasks
// are children of the server's task). The interface's model (1), texture (2), motion (3) and sprite
// (19) files stay loaded images like packages.
#include <cstdint>

class KdContainer;
class Task;
class YqFile;

constexpr int32_t kRcsvTypeModel = 1;
constexpr int32_t kRcsvTypeTexture = 2;
constexpr int32_t kRcsvTypeMotion = 3;
constexpr int32_t kRcsvTypeCollision = 6;
constexpr int32_t kRcsvTypeMlx = 8;
constexpr int32_t kRcsvTypeNativeData = 9;
constexpr int32_t kRcsvTypeResourceData = 10;
constexpr int32_t kRcsvTypePackage = 12;
constexpr int32_t kRcsvTypeSprite = 19;
constexpr int32_t kRcsvTypeBoundTexture = 22;
constexpr int32_t kRcsvTypeBoundModel = 25;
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
    KdContainer* object;  // the object made from the data (container types)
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
    // 1 while an enabled resource is still being read or made (not yet loaded nor failed).
    int IsLoading() const;
    // The object of a container resource once made (null before, and for packages).
    KdContainer* GetObject(uint64_t id) const;
    // The resource's file name (null for an unknown id).
    const char* GetResourceExtName(uint64_t id) const;

    // An object of a container type from data in guest memory (a chunk of `size` bytes); null
    // for other types, or when the data is not a whole chunk.
    static KdContainer* CreateObject(int32_t type, const char* ext, void* data, uint32_t size,
                                     int32_t option);
    // The process task that bound-resource loaders run under (null until it runs).
    void SetTask(Task* task) { task_ = task; }
    Task* GetTask() const { return task_; }
    // Files are never read from a hard disk.
    static int IsHddAccess() { return 0; }

  private:
    ResourceServer() = default;
    ~ResourceServer();
    static void release(RcsvResource* r);
    static bool isKnownType(int32_t type);
    static bool isImageType(int32_t type);
    void makeObject(RcsvResource* r);
    Task* task_ = nullptr;
    static constexpr int kBuckets = 31;
    RcsvResource* buckets_[kBuckets] = {};
    uint64_t nextId_ = 1;
    int32_t count_ = 0;
};

uint64_t RcsvCreateResource(int32_t type, const char* folder, const char* name);
int RcsvEnableResource(uint64_t id, int32_t arg = 0);
// Search roots: 0 the data root, 1 the test-mission root; null for others.
const char* RcsvGetRootName(int32_t index);

// The "ResourceServer" process: the task the bound-resource loaders are children of.
Task* RcsvProcessCreate(Task* parent, const char* name, int32_t first, int32_t second);
