#pragma once
// Base of the framework's resource containers: a graphics object made from a loaded data chunk
// (the object manager keeps its own copy of the chunk as the object's container). Ready and
// failed are bits of the object's flags; containers are allocated 16-byte aligned from the
// default heap and deleted by the object manager once released and their countdown has run out.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;

class KdContainer : public SvObject {
  public:
    static constexpr uint32_t kReady = kSvObjectCreated;
    static constexpr uint32_t kFailed = kSvObjectFailed;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // A chunk that is given but not well formed fails the object (and is not copied).
    explicit KdContainer(SvChunkHeader* chunk);
    ~KdContainer() override = default;

    virtual void Hook() {}
    // Stops in the error trap when both are nonzero.
    virtual void TrapIfCalled(uint32_t a, uint32_t b);
    virtual int IsReady() const { return (flags & kReady) != 0; }

    // One more reference for a live object, else null.
    KdContainer* AddRef() { return static_cast<KdContainer*>(SvObject::AddRef()); }
    // The container chunk's body (at its data offset when its size is nonzero) and its size.
    uint8_t* GetBody() const;
    uint32_t GetBodySize() const;
};
