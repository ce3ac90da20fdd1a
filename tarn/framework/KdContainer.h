#pragma once
// Base of the framework's resource containers: an object made from a loaded data chunk with a
// tag, a state word (ready, failed, loading), a pending counter, a kind and a reference count,
// in the layout the graphics objects share. Containers are allocated 16-byte aligned from the
// default heap and deleted when their last reference is released.
#include <cstddef>
#include <cstdint>

struct SvChunkHeader;

class KdContainer {
  public:
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kLoading = 0x80000000u;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // A chunk that is given but not well formed fails the object.
    explicit KdContainer(SvChunkHeader* chunk);
    virtual ~KdContainer();
    KdContainer(const KdContainer&) = delete;
    KdContainer& operator=(const KdContainer&) = delete;

    virtual void Hook() {}
    // Stops in the error trap when both are nonzero.
    virtual void TrapIfCalled(uint32_t a, uint32_t b);
    // Reference count - 1; the object is deleted at 0.
    virtual void Release();
    // The low four bits of the chunk's flags word.
    virtual uint32_t GetDataType() const;
    virtual int IsReady() const { return (state & kReady) != 0; }
    // Pending counter - 1; 1 when it went below 0.
    virtual int CountDown();

    // One more reference for a plain object (kind 1), else null.
    KdContainer* AddRef();
    bool IsFailed() const { return (state & kFailed) != 0; }
    void SetTag(const char* text);
    // The chunk's body (at its data offset when its size is nonzero) and the body's size.
    uint8_t* GetBody() const;
    uint32_t GetBodySize() const;

    char tag[4] = {};
    uint32_t state = 0;
    int32_t countdown = 1;
    SvChunkHeader* chunk = nullptr;
    int32_t kind = 1;
    int32_t refCount = 1;
    // A copy of the chunk the object owns (freed with it), or null.
    void* ownedData = nullptr;
};
