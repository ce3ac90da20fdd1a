#pragma once
// A loaded ".qze" package: the file's "QZEN" chunk with its "QZEC" chunk copied into one compact
// image of the package's own (byte order fixed, pointers relocated), and the root record inside
// it. The records of the package are used in place in that image.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvChunk.h"

// One typed item of a package's record table (16 bytes; words are guest addresses).
struct QzPackageItem {
    uint32_t first;
    uint32_t typeName;  // NUL-terminated type name
    uint32_t third;
    uint32_t record;  // the item's record
};
static_assert(sizeof(QzPackageItem) == 16);

// Where the image comes from: the package's own memory (guest memory; the default heap of the
// program unless set otherwise).
struct QzPackageAllocator {
    void* (*alloc)(uint32_t size);
    void (*free)(void* data);
};
void QzPackageSetAllocator(const QzPackageAllocator* allocator);

class QzPackage {
  public:
    // Reads the image from a file of `size` bytes (null: an empty package).
    QzPackage(const void* file, size_t size);
    virtual ~QzPackage();
    QzPackage(const QzPackage&) = delete;
    QzPackage& operator=(const QzPackage&) = delete;

    bool LoadImage(const void* file, size_t size);
    bool PrepareRoot();
    void FreeImage();

    uint8_t* GetImage() const { return image_; }
    uint32_t GetImageSize() const { return imageSize_; }
    uint32_t* GetRoot() const { return root_; }
    // The record table of the root record (count 0 / null without one).
    uint32_t GetItemCount() const { return itemCount_; }
    QzPackageItem* GetItem(uint32_t index) const;
    // The item's type name, or null when it does not lie in the image.
    const char* GetItemTypeName(const QzPackageItem* item) const;
    // The item's record, or null when it does not lie in the image with `size` bytes.
    void* GetItemRecord(const QzPackageItem* item, uint32_t size = 4) const;
    // The `size` bytes at a guest address when they lie in the image, else null.
    void* GetData(uint32_t guestAddress, uint32_t size) const;
    // The terminated text at a guest address when it lies in the image, else null.
    const char* GetText(uint32_t guestAddress) const;
    // Root word `index` (0 without a root or beyond the root's own data).
    uint32_t GetRootWord(uint32_t index) const;
    // The copied "QZEC" chunk (reference-slot offsets count from its start), or null.
    SvChunkHeader* GetSceneChunk() const { return qzec_; }

  private:
    bool inImage(uint32_t guestAddress, uint32_t size) const;
    void readTable();

    uint8_t* image_ = nullptr;
    uint32_t imageSize_ = 0;
    uint32_t* root_ = nullptr;
    SvChunkHeader* qzec_ = nullptr;
    QzPackageItem* items_ = nullptr;
    uint32_t itemCount_ = 0;
};
