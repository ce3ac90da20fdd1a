#pragma once
// Start-up and shut-down of the archive and audio kit (file layer, read-only volumes, packed
// archive file system), the count of open kit file handles, and the loaders of AFS partition
// tables.
#include <cstdint>

// The 18 configuration words (word 0 first).
struct YqAdxConfig {
    int32_t mode;  // 0: kit mode flag
    int32_t word1;
    uint32_t rootDir;      // 2: guest address of the kit's root directory text, 0 for none
    int32_t maxHandles;    // 3: open kit file handles (also the ROFS file count)
    int32_t rofsEnabled;   // 4
    uint32_t rofsWork;     // 5: guest address, 0 to have it allocated
    int32_t rofsVolumes;   // 6
    int32_t rofsRecords;   // 7: directory records per volume
    int32_t crifsEnabled;  // 8
    uint32_t crifsWork;    // 9: guest address, 0 to have it allocated
    int32_t crifs[7];      // 10-16: passed on to the kit
    int32_t word17;
};
static_assert(sizeof(YqAdxConfig) == 72);

int YqAdxInit(const YqAdxConfig* config);
void YqAdxTerm();
void YqAdxUpdate();
int YqAdxIsStarted();
int32_t YqAdxRofsWorkSize(const YqAdxConfig* config);
int32_t YqAdxCriFsWorkSize(const YqAdxConfig* config);

void YqAdxSetReservedHandles(int32_t count);
int32_t YqAdxGetMaxHandles();
int32_t YqAdxGetReservedHandles();
int32_t YqAdxGetCurrentHandles();
void YqAdxAddCurrentHandles(int32_t delta);

struct YqAfsPartitionParams {
    int32_t partitionId;
    int32_t fileCount;
    void* info;  // or null to have one allocated
};

class YqAfsPartitionLoader {
  public:
    static constexpr uint32_t kBusy = 1u << 31;
    static constexpr uint32_t kError = 1u << 30;
    static constexpr uint32_t kLoaded = 1u << 29;

    YqAfsPartitionLoader(const char* deviceText, const char* path,
                         const YqAfsPartitionParams* params);
    ~YqAfsPartitionLoader();
    YqAfsPartitionLoader(const YqAfsPartitionLoader&) = delete;
    YqAfsPartitionLoader& operator=(const YqAfsPartitionLoader&) = delete;

    void Start();
    int IsIdle() const { return (flags_ & kBusy) == 0; }
    void Update();

    uint32_t GetFlags() const { return flags_; }
    int32_t GetState() const { return state_; }
    int32_t GetPartitionId() const { return partitionId_; }
    bool IsLoaded() const { return (flags_ & kLoaded) && !(flags_ & kError); }

  private:
    void begin();

    uint32_t tag_;
    uint32_t flags_ = 0;
    int32_t state_ = 0;
    char* deviceText_ = nullptr;
    char* path_ = nullptr;
    char* fullPath_ = nullptr;
    int32_t fileCount_ = 0;
    int32_t partitionId_ = -1;
    bool callerInfo_ = false;
    void* info_ = nullptr;
    int32_t managerId_ = 0;
};
