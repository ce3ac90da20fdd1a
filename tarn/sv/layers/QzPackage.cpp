#include "tarn/sv/layers/QzPackage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDebugPrint.h"

namespace {

void* defaultAlloc(uint32_t size) {
    return ::operator new(size, std::nothrow);
}
void defaultFree(void* data) {
    ::operator delete(data);
}
QzPackageAllocator g_allocator = {&defaultAlloc, &defaultFree};

bool isTag(const SvChunkHeader* c, const char* tag) {
    return std::memcmp(c->tag, tag, 4) == 0;
}

// Chunk headers are words: a chunk that does not start on a word boundary ends the walk.
bool aligned(const uint8_t* at) {
    return (reinterpret_cast<uintptr_t>(at) & 3u) == 0;
}

// `c` when it starts after `from` on a word boundary with its header before `end`, else null:
// a child list ends at "EOFC", at the end of its parent's data area, or at a chunk that does
// not move on.
SvChunkHeader* within(SvChunkHeader* c, const SvChunkHeader* from, const uint8_t* end) {
    auto* at = reinterpret_cast<const uint8_t*>(c);
    if (!c || at <= reinterpret_cast<const uint8_t*>(from) || at + kSvChunkHeaderSizeV0 > end ||
        !aligned(at))
        return nullptr;
    return c;
}

SvChunkHeader* nextChild(SvChunkHeader* c, const uint8_t* end) {
    return within(SvChunkNextSibling(c), c, end);
}

SvChunkHeader* firstChild(SvChunkHeader* parent, const uint8_t* end) {
    return within(SvChunkFirstChild(parent), parent, end);
}

uint32_t headerLength(const SvChunkHeader* c) {
    return c->dataOffset;
}

// Copies `length` bytes to image + offset within `size` bytes.
bool boundedCopy(uint8_t* image, uint32_t size, uint64_t offset, const void* source,
                 uint64_t length) {
    if (!source || length == 0)
        return true;
    if (offset + length > size)
        return false;
    std::memcpy(image + offset, source, length);
    return true;
}

}  // namespace

void QzPackageSetAllocator(const QzPackageAllocator* allocator) {
    g_allocator = allocator ? *allocator : QzPackageAllocator{&defaultAlloc, &defaultFree};
}

QzPackage::QzPackage(const void* file, size_t size) {
    if (!file)
        return;
    if (!LoadImage(file, size)) {
        SvPrintf("QzPackage Data Load Error.\n");
        return;
    }
    PrepareRoot();
}

QzPackage::~QzPackage() {
    FreeImage();
}

void QzPackage::FreeImage() {
    if (image_)
        g_allocator.free(image_);
    image_ = nullptr;
    imageSize_ = 0;
    root_ = nullptr;
    qzec_ = nullptr;
    items_ = nullptr;
    itemCount_ = 0;
}

bool QzPackage::LoadImage(const void* file, size_t size) {
    auto* qzen = static_cast<SvChunkHeader*>(const_cast<void*>(file));
    if (size < kSvChunkHeaderSizeV1 || !isTag(qzen, "QZEN") || qzen->size == 0)
        return false;
    // The whole tree must lie in the file before anything in it is read.
    if (!SvChunkCheckTree(qzen, size))
        return false;
    const uint8_t* fileEnd = static_cast<const uint8_t*>(file) + size;
    SvChunkHeader* qzec = firstChild(qzen, fileEnd);
    if (!qzec || !isTag(qzec, "QZEC"))
        return false;
    const uint64_t qzecExtent = SvChunkExtent(qzec);
    const uint8_t* qzecEnd =
        reinterpret_cast<const uint8_t*>(qzec) +
        std::min<uint64_t>(qzecExtent, fileEnd - reinterpret_cast<const uint8_t*>(qzec));

    uint64_t total = uint64_t(headerLength(qzen)) + SvChunkOwnDataSize(qzen) + headerLength(qzec) +
                     SvChunkOwnDataSize(qzec) + 96;
    SvChunkHeader* enrs = nullptr;
    for (SvChunkHeader* c = firstChild(qzec, qzecEnd); c && !isTag(c, "EOFC");
         c = nextChild(c, qzecEnd)) {
        if (isTag(c, "ENRS"))
            enrs = c;
        else
            total += uint64_t(headerLength(c)) + SvChunkOwnDataSize(c);
    }
    if (total > 0x7FFFFFFF)
        return false;

    FreeImage();
    const auto imageSize = static_cast<uint32_t>(total);
    auto* image = static_cast<uint8_t*>(g_allocator.alloc(imageSize));
    if (!image)
        return false;
    std::memset(image, 0, imageSize);
    image_ = image;
    imageSize_ = imageSize;

    uint64_t at = 0;
    // Pieces are laid end to end, so each must be whole words for the next header to be.
    auto piece = [&](const void* source, uint64_t length) {
        if ((length & 3u) != 0 || !boundedCopy(image, imageSize, at, source, length))
            return false;
        at += length;
        return true;
    };
    if (!piece(qzen, headerLength(qzen)) || !piece(SvChunkOwnData(qzen), SvChunkOwnDataSize(qzen)))
        return false;
    const uint64_t qzecAt = at;
    if (!piece(qzec, headerLength(qzec)) || !piece(SvChunkOwnData(qzec), SvChunkOwnDataSize(qzec)))
        return false;
    for (SvChunkHeader* c = firstChild(qzec, qzecEnd); c && !isTag(c, "EOFC");
         c = nextChild(c, qzecEnd)) {
        if (isTag(c, "ENRS"))
            continue;
        const uint64_t chunkAt = at;
        if (!piece(c, headerLength(c)) || !piece(SvChunkOwnData(c), SvChunkOwnDataSize(c)))
            return false;
        // The copy carries no child list: its data area is its own data.
        auto* copy = reinterpret_cast<SvChunkHeader*>(image + chunkAt);
        copy->size = SvChunkOwnDataSize(c);
        if (SvChunkVersion(copy))
            copy->ownSize = copy->size;
    }
    for (int i = 0; i < 3; ++i) {
        if (at + kSvChunkHeaderSizeV1 > imageSize)
            return false;
        SvChunkInitEnd(reinterpret_cast<SvChunkHeader*>(image + at));
        at += kSvChunkHeaderSizeV1;
    }
    auto* copyQzen = reinterpret_cast<SvChunkHeader*>(image);
    auto* copyQzec = reinterpret_cast<SvChunkHeader*>(image + qzecAt);
    const uint64_t qzecTotal = at - qzecAt - 2 * kSvChunkHeaderSizeV1 - headerLength(qzec);
    copyQzec->size = static_cast<uint32_t>(qzecTotal);
    copyQzen->size =
        static_cast<uint32_t>(SvChunkOwnDataSize(qzen) + headerLength(qzec) + qzecTotal + 32);
    if (enrs && !SvApplyEndianInfoFrom(copyQzec, enrs))
        return false;
    qzec_ = copyQzec;
    return true;
}

bool QzPackage::PrepareRoot() {
    if (!qzec_)
        return true;
    SvResolveChunk(qzec_);
    root_ = reinterpret_cast<uint32_t*>(SvChunkOwnData(qzec_));
    readTable();
    return true;
}

bool QzPackage::inImage(uint32_t address, uint32_t size) const {
    if (!image_ || !guest::isValid(address, size ? size : 1))
        return false;
    const uint32_t start = guest::toGuest(image_);
    return address >= start && uint64_t(address) + size <= uint64_t(start) + imageSize_;
}

void QzPackage::readTable() {
    items_ = nullptr;
    itemCount_ = 0;
    if (!root_ || SvChunkOwnDataSize(qzec_) < 8)
        return;
    const uint32_t table = root_[1];
    if (!inImage(table, 12))
        return;
    const auto* words = static_cast<const uint32_t*>(guest::toHost(table));
    const uint32_t count = words[1];
    const uint32_t array = words[2];
    if (count == 0 || count > imageSize_ / sizeof(QzPackageItem) ||
        !inImage(array, count * static_cast<uint32_t>(sizeof(QzPackageItem))))
        return;
    items_ = static_cast<QzPackageItem*>(guest::toHost(array));
    itemCount_ = count;
}

QzPackageItem* QzPackage::GetItem(uint32_t index) const {
    return index < itemCount_ ? items_ + index : nullptr;
}

const char* QzPackage::GetItemTypeName(const QzPackageItem* item) const {
    return item ? GetText(item->typeName) : nullptr;
}

void* QzPackage::GetItemRecord(const QzPackageItem* item, uint32_t size) const {
    if (!item || !inImage(item->record, size))
        return nullptr;
    return guest::toHost(item->record);
}

void* QzPackage::GetData(uint32_t address, uint32_t size) const {
    return inImage(address, size) ? guest::toHost(address) : nullptr;
}

const char* QzPackage::GetText(uint32_t address) const {
    if (!inImage(address, 1))
        return nullptr;
    const auto* text = static_cast<const char*>(guest::toHost(address));
    const uint32_t left = guest::toGuest(image_) + imageSize_ - address;
    return std::memchr(text, 0, left) ? text : nullptr;
}

uint32_t QzPackage::GetRootWord(uint32_t index) const {
    if (!root_ || uint64_t(index + 1) * 4 > SvChunkOwnDataSize(qzec_))
        return 0;
    return root_[index];
}
