/*
 * Flattens a chunk file into one private image, then builds and tears down the scene that image
 * describes. Loading checks the source tree, copies the pieces end to end, fixes byte order and
 * resolves the root, after which the tables are read in place through guest addresses that must
 * fall inside the image. Begin then creates objects, fills reference slots with their handles,
 * creates records and builds links; End undoes links, records and objects in that order. Object
 * records carry the handles between these stages, while links sit in hash buckets with a separate
 * array for access by index. The image must outlive whatever still points into it.
 */
#include "tarn/sv/layers/QzPackage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/layers/QzLink.h"
#include "tarn/yq/YqLog.h"

namespace {

// The nothrow form returns null when memory runs out, which LoadImage tests for; a replacement
// allocator must report failure the same way.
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
    // Requiring a strictly higher address than `from` makes each walk move forward, so a damaged
    // list cannot loop. Callers test for "EOFC" themselves, since an end chunk passes this check.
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

// The data offset serves as the header length, so headers of either version are copied at their
// own size.
uint32_t headerLength(const SvChunkHeader* c) {
    return c->dataOffset;
}

// Copies `length` bytes to image + offset within `size` bytes.
bool boundedCopy(uint8_t* image, uint32_t size, uint64_t offset, const void* source,
                 uint64_t length) {
    if (!source || length == 0)
        return true;
    // Offset and length are 64-bit sums of 32-bit sizes, so the addition cannot wrap before it is
    // compared.
    if (offset + length > size)
        return false;
    std::memcpy(image + offset, source, length);
    return true;
}

}  // namespace

void QzPackageSetAllocator(const QzPackageAllocator* allocator) {
    // An image is freed through whichever allocator is set at that moment, so the allocator has to
    // be chosen before the first package loads and kept while an image is alive.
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

// The derived part is already destroyed here, so its DeleteLink, ReleaseRecord and DestroyObject
// hooks are out of reach. A derived class that needs them has to call End before this runs.
QzPackage::~QzPackage() {
    // Links outliving their package forget it and the image they read.
    for (Bucket& b : buckets_) {
        for (QzLink* l = b.head; l;) {
            QzLink* next = l->next_;
            l->prev_ = l->next_ = nullptr;
            l->owner_ = nullptr;
            l->root_ = nullptr;
            l->linkRecord_ = nullptr;
            l->typeName_ = nullptr;
            l = next;
        }
        b = {};
    }
    linkCount_ = 0;
    FreeImage();
}

// The table pointers lead into the image, so they are cleared together with it and the counts drop
// to 0; lookups then find nothing instead of reading freed memory.
void QzPackage::FreeImage() {
    freeLinkArray();
    if (image_)
        g_allocator.free(image_);
    image_ = nullptr;
    imageSize_ = 0;
    root_ = nullptr;
    qzec_ = nullptr;
    items_ = nullptr;
    itemCount_ = 0;
    objectRecords_ = nullptr;
    objectRecordCount_ = 0;
    sceneObject_ = 0;
    linkRecords_ = nullptr;
    linkRecordCount_ = 0;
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
    // The extent is cut to the bytes left in the file, so the child walk cannot run past the
    // file's end.
    const uint64_t qzecExtent = SvChunkExtent(qzec);
    const uint8_t* qzecEnd =
        reinterpret_cast<const uint8_t*>(qzec) +
        std::min<uint64_t>(qzecExtent, fileEnd - reinterpret_cast<const uint8_t*>(qzec));

    // The total is kept in 64 bits so that many large children cannot wrap it. The last 96 bytes
    // are room for the three end chunks added after the copied pieces.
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
    // The limit is checked before the total is narrowed to 32 bits for the allocator.
    if (total > 0x7FFFFFFF)
        return false;

    // A source rejected before this point leaves the previous image in place; from here on the old
    // one is gone. qzec_ is set only at the very end, so a later failure leaves the package
    // without a root.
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
        // A piece of 30 bytes, for instance, fails the load, because the header after it would
        // start off a word boundary.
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
        // The start is noted before `piece` advances `at`, because the copied header is patched
        // afterwards.
        const uint64_t chunkAt = at;
        if (!piece(c, headerLength(c)) || !piece(SvChunkOwnData(c), SvChunkOwnDataSize(c)))
            return false;
        // The copy carries no child list: its data area is its own data.
        auto* copy = reinterpret_cast<SvChunkHeader*>(image + chunkAt);
        // Only own data was copied, so keeping the source size would make a walk over the image
        // step past this chunk's real end.
        copy->size = SvChunkOwnDataSize(c);
        if (SvChunkVersion(copy))
            copy->ownSize = copy->size;
    }
    // The three end chunks close, in order, the inner child list, the outer child list and the
    // image itself.
    for (int i = 0; i < 3; ++i) {
        if (at + kSvChunkHeaderSizeV1 > imageSize)
            return false;
        SvChunkInitEnd(reinterpret_cast<SvChunkHeader*>(image + at));
        at += kSvChunkHeaderSizeV1;
    }
    auto* copyQzen = reinterpret_cast<SvChunkHeader*>(image);
    auto* copyQzec = reinterpret_cast<SvChunkHeader*>(image + qzecAt);
    // Only the first end chunk belongs to the inner chunk, so two are taken off. With 32-byte end
    // chunks, a 16-byte header, 32 bytes of own data and one 80-byte child, the span is 16 + 32 +
    // 80 + 96 = 224, and 224 - 64 - 16 leaves 144 = 32 + 80 + 32.
    const uint64_t qzecTotal = at - qzecAt - 2 * kSvChunkHeaderSizeV1 - headerLength(qzec);
    copyQzec->size = static_cast<uint32_t>(qzecTotal);
    copyQzen->size =
        static_cast<uint32_t>(SvChunkOwnDataSize(qzen) + headerLength(qzec) + qzecTotal + 32);
    // "ENRS" was left out of the image and is read from the source file here, so the file must
    // stay in memory until LoadImage returns.
    if (enrs && !SvApplyEndianInfoFrom(copyQzec, enrs))
        return false;
    qzec_ = copyQzec;
    return true;
}

bool QzPackage::PrepareRoot() {
    if (!qzec_)
        return true;
    // Pointers have to be resolved before the tables are read, because the readers below take the
    // root words as guest addresses.
    SvResolveChunk(qzec_);
    root_ = reinterpret_cast<uint32_t*>(SvChunkOwnData(qzec_));
    readTable();
    readSceneTables();
    return true;
}

bool QzPackage::inImage(uint32_t address, uint32_t size) const {
    if (!image_ || !guest::isValid(address, size ? size : 1))
        return false;
    const uint32_t start = guest::toGuest(image_);
    // The end is computed in 64 bits: address 0xFFFFFFF0 with size 32 gives 0x100000010 and is
    // refused, where a 32-bit sum would wrap to 0x10.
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
    // Capping the count by the image size also keeps the byte size within 32 bits: a count of
    // 0x10000001 times 16 would wrap to 16 and pass the range check.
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
    // The search for the terminator stops at the image's end, so text that runs up to it without a
    // NUL gives null.
    const uint32_t left = guest::toGuest(image_) + imageSize_ - address;
    return std::memchr(text, 0, left) ? text : nullptr;
}

uint32_t QzPackage::GetRootWord(uint32_t index) const {
    // The whole word must lie in the root's own data: index 3 needs at least 16 bytes.
    if (!root_ || uint64_t(index + 1) * 4 > SvChunkOwnDataSize(qzec_))
        return 0;
    return root_[index];
}

// ---- Scene build ----

namespace {

// Object types that the general creation pass leaves out.
bool skippedType(int32_t type) {
    // This filters the general pass only; an object of these types is still created when a
    // priority block names it.
    return type == 21 || type == 22 || type == 24 || type == 25;
}

}  // namespace

void QzPackage::readSceneTables() {
    // Each table must lie whole in the image; one that does not is left out.
    if (const auto* t = static_cast<const uint32_t*>(GetData(GetRootWord(3), 20))) {
        const uint32_t n = t[1];
        if (n && n <= imageSize_ / 64)
            objectRecords_ = static_cast<QzObjectRecord*>(GetData(t[2], n * 64));
        if (objectRecords_) {
            objectRecordCount_ = n;
            // The index is kept one-based so that 0 can mean none. With 4 records, a value of 4
            // selects record 3 and a value of 5 is dropped.
            sceneObject_ = t[0] <= n ? t[0] : 0;
        }
    }
    if (const auto* t = static_cast<const uint32_t*>(GetData(GetRootWord(2), 12))) {
        const uint32_t n = t[1];
        if (n && n <= imageSize_ / 64)
            linkRecords_ = static_cast<QzLinkRecord*>(GetData(t[2], n * 64));
        if (linkRecords_)
            linkRecordCount_ = n;
    }
}

QzObjectRecord* QzPackage::GetSceneObjectRecord() const {
    return sceneObject_ ? GetObjectRecord(sceneObject_ - 1) : nullptr;
}

bool QzPackage::Begin() {
    if (!root_)
        return false;
    // Each stage feeds the next: reference slots need the handles that creation stores, and links
    // come last so that objects and records already exist. The flags skip stages already done, but
    // BuildLinks has none and runs on every call.
    if (!objectsCreated_)
        CreateSceneObjects();
    if (!referencesResolved_)
        ResolveReferences();
    if (!recordsCreated_)
        CreateRecords();
    BuildLinks();
    begun_ = true;
    return true;
}

bool QzPackage::End() {
    begun_ = false;
    DestroyLinks();
    if (recordsCreated_)
        ReleaseRecords();
    if (objectsCreated_)
        DestroySceneObjects();
    return true;
}

int QzPackage::NotifyLinks() {
    ForEachLink([](QzLink* l) { l->NotifyLink(); });
    return 1;
}

void QzPackage::createObject(QzObjectRecord& r) {
    const uint64_t handle = CreateObject(&r);
    if (handle) {
        ++objectCount_;
    } else {
        const char* name = GetText(r.name);
        YqPrintError("QzScene: %s の生成に失敗", name ? name : "");
    }
    // A failed object stores handle 0, which later reads as not created. Handle 0x1122334455667788
    // is stored as low 0x55667788 and high 0x11223344.
    r.handleLow = uint32_t(handle);
    r.handleHigh = uint32_t(handle >> 32);
}

void QzPackage::CreateSceneObjects() {
    // Set even when there are no records, so Begin does not repeat this stage and End still runs
    // its counterpart.
    objectsCreated_ = true;
    if (!objectRecordCount_)
        return;
    // Each record is created once: the priority blocks name records that go first, and the
    // general pass leaves out what they made.
    std::vector<bool> made(objectRecordCount_, false);
    auto create = [&](uint32_t index) {
        if (index >= objectRecordCount_ || made[index])
            return;
        // Marked before the attempt, so an object that fails is not tried again by a later block
        // or by the general pass.
        made[index] = true;
        createObject(objectRecords_[index]);
    };
    // A priority block is 32 bytes: the object indices at +0 and +8.
    auto block = [&](uint32_t address) {
        if (const auto* b = static_cast<const uint32_t*>(GetData(address, 32))) {
            create(b[0]);
            create(b[2]);
        }
    };
    // Root word 6: the block count; word 7: the word holding the blocks' address; word 9: one
    // further block, or 0.
    const uint32_t blocks = GetRootWord(6);
    // `at` is 64-bit so the walk ends at the top of the address space: 0xFFFFFFE0 + 32 becomes
    // 0x100000000 and stops the loop instead of wrapping to 0.
    if (const auto* array = static_cast<const uint32_t*>(GetData(GetRootWord(7), 4));
        array && blocks <= imageSize_ / 32)
        for (uint64_t i = 0, at = array[0]; i < blocks && at <= 0xFFFFFFFFu; ++i, at += 32)
            block(uint32_t(at));
    if (const uint32_t extra = GetRootWord(9))
        block(extra);
    for (uint32_t i = 0; i < objectRecordCount_; ++i)
        if (!skippedType(objectRecords_[i].type))
            create(i);
}

void QzPackage::DestroySceneObjects() {
    for (uint32_t i = 0; i < objectRecordCount_; ++i) {
        QzObjectRecord& r = objectRecords_[i];
        if (!GetHandle(&r))
            continue;
        // The handle is cleared only after the call, so DestroyObject can still read it from the
        // record.
        DestroyObject(&r);
        r.handleLow = r.handleHigh = 0;
    }
    objectsCreated_ = false;
    objectCount_ = 0;
}

void QzPackage::ResolveReferences() {
    // The pass overwrites each index with half of a handle, so running it over the same slots
    // again would take handles for indices; the flag prevents that.
    referencesResolved_ = true;
    const auto* t = static_cast<const uint32_t*>(GetData(GetRootWord(3), 20));
    const uint32_t n = t ? t[3] : 0;
    const auto* offsets =
        n && n <= imageSize_ / 4 ? static_cast<const uint32_t*>(GetData(t[4], n * 4)) : nullptr;
    if (!offsets)
        return;
    // Each slot {object index, -} becomes that object's 64-bit handle; {-1, -1} becomes 0.
    const uint32_t base = guest::toGuest(qzec_);
    for (uint32_t i = 0; i < n; ++i) {
        auto* slot = static_cast<uint32_t*>(GetData(uint32_t(base + uint64_t(offsets[i])), 8));
        if (!slot)
            continue;
        // An index past the table gives a null record and an object that failed has handle 0, so
        // both leave 0 in the slot.
        const QzObjectRecord* r = slot[0] == 0xFFFFFFFFu ? nullptr : GetObjectRecord(slot[0]);
        const uint64_t handle = GetHandle(r);
        slot[0] = uint32_t(handle);
        slot[1] = uint32_t(handle >> 32);
    }
}

void QzPackage::CreateRecords() {
    for (uint32_t i = 0; i < itemCount_; ++i) {
        CreateRecord(items_ + i);
        ++recordCount_;
    }
    recordsCreated_ = true;
}

void QzPackage::ReleaseRecords() {
    for (uint32_t i = 0; i < itemCount_; ++i)
        ReleaseRecord(items_ + i);
    recordsCreated_ = false;
    recordCount_ = 0;
}

// Take ids 1, 2, 3, 4 with parents 0, 1, 1, 1. Record 1 matches the initial lastId 0 and gets no
// parent; record 2 takes the link just made; record 3 searches for 1 and remembers it; record 4
// reuses that result. A parent must come earlier in the table than its children, or the search
// finds nothing and the child is created without one.
void QzPackage::BuildLinks() {
    // The parent of a record is often the link made just before, or the one the record before
    // found: both are taken without a search.
    uint32_t lastId = 0, foundId = 0;
    QzLink* last = nullptr;
    QzLink* found = nullptr;
    for (uint32_t i = 0; i < linkRecordCount_; ++i) {
        // CreateLink receives only the parent; it reaches the record through GetCurrentLinkRecord,
        // so this must be set before the call.
        currentLink_ = linkRecords_ + i;
        const uint32_t p = currentLink_->parentId;
        QzLink* parent;
        if (p == lastId) {
            parent = last;
        } else if (p == foundId) {
            parent = found;
        } else {
            found = FindLink(p);
            foundId = p;
            parent = found;
        }
        last = CreateLink(parent);
        lastId = last ? last->id_ : 0;
        currentLink_ = nullptr;
    }
    freeLinkArray();
    if (linkCount_ <= 0)
        return;
    // If this allocation fails, the links stay registered and FindLink still works, but GetLink
    // returns null.
    linkArray_ = new (std::nothrow) QzLink*[linkCount_];
    if (!linkArray_)
        return;
    linkArrayCount_ = linkCount_;
    int k = 0;
    // The array follows bucket order, not record order: ids 1 and 32 both fall in bucket 1 and so
    // precede id 2.
    ForEachLink([&](QzLink* l) {
        if (k < linkArrayCount_)
            linkArray_[k++] = l;
    });
}

void QzPackage::freeLinkArray() {
    delete[] linkArray_;
    linkArray_ = nullptr;
    linkArrayCount_ = 0;
}

void QzPackage::DestroyLinks() {
    for (Bucket& b : buckets_)
        while (QzLink* l = b.head) {
            // The bucket head is read again on each pass, so the loop ends only if Detach or
            // DeleteLink takes the link out of its bucket.
            l->Detach();
            DeleteLink(l);
        }
}

QzLink* QzPackage::FindLink(uint32_t id) const {
    for (QzLink* l = buckets_[id % kBuckets].head; l; l = l->next_)
        if (l->id_ == id)
            return l;
    return nullptr;
}

QzLink* QzPackage::GetLink(int index) const {
    // Both counts matter: linkCount_ falls on removal and hides the emptied tail, while
    // linkArrayCount_ keeps the built length, so links added later are not reachable by index
    // until the next BuildLinks.
    if (!linkArray_ || index < 0 || index >= linkCount_ || index >= linkArrayCount_)
        return nullptr;
    return linkArray_[index];
}

void QzPackage::AddLink(QzLink* link) {
    // Appending at the tail makes FindLink return the earliest of several links with one id. The
    // id must not change while the link is registered, since removal computes the bucket from it
    // again.
    Bucket& b = buckets_[link->id_ % kBuckets];
    link->prev_ = b.tail;
    link->next_ = nullptr;
    (b.tail ? b.tail->next_ : b.head) = link;
    b.tail = link;
    ++linkCount_;
}

void QzPackage::RemoveLink(QzLink* link) {
    Bucket& b = buckets_[link->id_ % kBuckets];
    (link->prev_ ? link->prev_->next_ : b.head) = link->next_;
    (link->next_ ? link->next_->prev_ : b.tail) = link->prev_;
    link->prev_ = link->next_ = nullptr;
    for (int i = 0; linkArray_ && i < linkArrayCount_; ++i)
        if (linkArray_[i] == link) {
            // Later entries move down to close the gap: removing B from A, B, C, D leaves A, C, D,
            // null, with linkArrayCount_ still 4.
            for (int k = i; k + 1 < linkArrayCount_; ++k)
                linkArray_[k] = linkArray_[k + 1];
            linkArray_[linkArrayCount_ - 1] = nullptr;
            break;
        }
    --linkCount_;
}
