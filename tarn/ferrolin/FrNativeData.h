#pragma once
// Native data of the node library: the body of an "FRDA" chunk, read in place, with the
// references its users hold on it. Dropping the last reference (or all at once) marks it
// released; the node resources it will create come with the node library itself.
#include <cstddef>
#include <cstdint>

class FrNativeData {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    FrNativeData(const uint8_t* body, uint32_t size);
    virtual ~FrNativeData() = default;
    FrNativeData(const FrNativeData&) = delete;
    FrNativeData& operator=(const FrNativeData&) = delete;

    const uint8_t* GetBody() const { return body_; }
    uint32_t GetSize() const { return size_; }
    void AddReference() { ++references_; }
    // One reference, or every one with `all`; the number left.
    int32_t ReleaseReference(int all);
    int32_t GetReferenceCount() const { return references_; }

  private:
    const uint8_t* body_;
    uint32_t size_;
    int32_t references_ = 1;
};
