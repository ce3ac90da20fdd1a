#pragma once
// The generic data resource (tag "SCBN"): a loaded file image kept as it is, for every resource
// type the server builds no other object for. It owns the image (a default-heap block) and is
// ready at once; its release frees it.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/object/SvObject.h"

class KdDataResource : public SvObject {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // Takes the image (freed with YqFree); null data makes a failed object.
    KdDataResource(void* data, uint32_t size);
    ~KdDataResource() override;
    void Release() override;

    void* GetData() const { return data_; }
    uint32_t GetSize() const { return size_; }

  private:
    void* data_;
    uint32_t size_;
};
