#pragma once
// Graphics object classes of the graphics library: the object base every graphics object
// derives from (tag, flags, 64-bit serial, reference count, optional container holding its data
// chunk) and the object manager that numbers objects and deletes released ones later. Module of
// tarn_psp's graphics library; it may use tarn/sv, tarn/yq and platform/base.
#include <cstdint>

struct SvChunkHeader;
class SvObjectManager;

constexpr uint32_t kSvObjectFailed = 1u << 30;
constexpr uint32_t kSvObjectCreated = 1u << 29;
constexpr uint32_t kSvObjectLocked = 1u << 14;

class SvObject {
  public:
    char tag[4];
    uint32_t flags = 0;
    uint32_t reserved = 0;
    uint32_t creator = 0;
    uint64_t serial = 0;
    uint32_t spare[2] = {};
    SvObject* prev = nullptr;
    SvObject* next = nullptr;
    int32_t countdown = 0;
    SvChunkHeader* container = nullptr;
    SvObjectManager* manager = nullptr;
    int32_t listState = 0;  // 0 not registered, 1 live, 2 pending, -1 outside every manager
    int32_t refCount = 1;
    int32_t dataReady = 0;

    // Registers with the manager; with a chunk the container is the manager's copy of it.
    explicit SvObject(SvChunkHeader* chunk = nullptr, uint32_t creatorTag = 0);
    // An object outside every manager (data built in code, owned and deleted by its creator):
    // created at once, no serial, never retired.
    struct Unmanaged {};
    explicit SvObject(Unmanaged);
    virtual ~SvObject();
    SvObject(const SvObject&) = delete;
    SvObject& operator=(const SvObject&) = delete;

    virtual void BeforeMove(void* oldAddress, void* newAddress);
    virtual void AfterMove(void* oldAddress, void* newAddress);
    // Reference count - 1; at 0 or below the manager moves the object to its pending list.
    virtual void Release();
    // The low four bits of the container chunk's flags (0 without a container).
    virtual uint32_t GetDataType() const;
    virtual int GetDataKind() const { return 0; }
    // Countdown - 1; 1 when the result is below 0 (the object may be deleted).
    virtual int CountDown();

    // Only for a live object: count + 1 and the object, else null.
    SvObject* AddRef();
    // 1 when this call gave the object an empty container of `size` bytes of data.
    int AllocContainer(uint32_t size);

    bool IsCreated() const { return (flags & kSvObjectCreated) != 0; }
    bool IsFailed() const { return (flags & kSvObjectFailed) != 0; }
    void SetTag(const char* text);
};
