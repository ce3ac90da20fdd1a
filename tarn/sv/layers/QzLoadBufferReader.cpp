/*
 * Reads a chunk file through a caller's buffer that may be smaller than the file. After Open, the
 * caller repeats Step: it waits for the file, reads the first part, finds the first chunk with
 * locateFirst and lets walk pass chunks to callHook, with ensure refilling the buffer when the
 * next chunk is not whole. The texture reader collects objects, the model reader unpacks items in
 * place for ProcessItem. A refill overwrites the buffer, so pointers into it do not outlast the
 * chunk being handled.
 */
#include "tarn/sv/layers/QzLoadBufferReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqLog.h"

namespace {

SvChunkHeader* header(uint8_t* p) {
    return reinterpret_cast<SvChunkHeader*>(p);
}

// A chunk list walk within [p, limit): each chunk, then (depth first) its children.
template <class Visit>
bool walkTree(uint8_t* p, uint8_t* limit, Visit& visit) {
    // Too few bytes for another header end the list as a success; a refused visit or an extent
    // beyond the limit makes the walk fail.
    while (p && p + kSvChunkHeaderSizeV0 <= limit) {
        SvChunkHeader* h = header(p);
        if (!visit(h))
            return false;
        // Ends only the list it stands in: the level above goes on with its next chunk.
        if (SvChunkIsTag(h, "EOFC"))
            return true;
        const uint64_t extent = SvChunkExtent(h);
        if (extent > uint64_t(limit - p))
            return false;
        // The parent's end is the children's limit, so their list cannot run into the chunk after
        // the parent.
        if (SvChunkHeader* c = SvChunkFirstChild(h))
            if (!walkTree(reinterpret_cast<uint8_t*>(c), p + extent, visit))
                return false;
        p += extent;
    }
    return true;
}

}  // namespace

// ---- Pointer blocks ----

bool QzPtrBlockList::Append(void* p) {
    // Only the newest block takes entries, so the earlier ones are full, which Slot relies on.
    // Blocks do not move as the list grows, so a slot's address holds until Clear.
    if (!current_ || current_->count == kBlockSlots) {
        auto* b = new (std::nothrow) Block{};
        if (!b)
            return false;
        (current_ ? current_->next : first_) = b;
        current_ = b;
    }
    current_->slots[current_->count++] = p;
    ++total_;
    return true;
}

void** QzPtrBlockList::Slot(uint32_t index) {
    if (index >= total_)
        return nullptr;
    Block* b = first_;
    for (uint32_t i = index / kBlockSlots; i > 0 && b; --i)
        b = b->next;
    return b ? &b->slots[index % kBlockSlots] : nullptr;
}

// Frees the blocks only; the objects the slots point to are left to the list's owner.
void QzPtrBlockList::Clear() {
    while (first_) {
        Block* next = first_->next;
        delete first_;
        first_ = next;
    }
    current_ = nullptr;
    total_ = 0;
}

// ---- Chunk trees ----

bool QzChunkTreeVerify(SvChunkHeader* chunk, int force, uint64_t size) {
    // The structure is checked first because walkTree follows sizes and child positions taken from
    // the data.
    if (!chunk || !SvChunkCheckTree(chunk, size))
        return false;
    auto* p = reinterpret_cast<uint8_t*>(chunk);
    auto visit = [force](SvChunkHeader* h) { return SvChunkVerify(h, force) != 0; };
    return walkTree(p, p + size, visit);
}

void QzChunkTreeRestore(SvChunkHeader* chunk, uint64_t size) {
    if (!chunk || !SvChunkCheckTree(chunk, size))
        return;
    auto* p = reinterpret_cast<uint8_t*>(chunk);
    auto visit = [](SvChunkHeader* h) {
        SvDescrambleChunk(h);
        return true;
    };
    walkTree(p, p + size, visit);
}

// ---- The shared machine ----

QzChunkStreamReader::~QzChunkStreamReader() {
    ResetReader();
}

int QzChunkStreamReader::OpenFile(const char* device, const char* path) {
    Close();
    file_ = new (std::nothrow) YqFile(device, path);
    if (file_ && !file_->Open()) {
        delete file_;
        file_ = nullptr;
    }
    return file_ != nullptr;
}

int QzChunkStreamReader::IsOpen() {
    return file_ != nullptr;
}

int QzChunkStreamReader::Read(void* buffer, uint32_t position, uint32_t length) {
    return file_ ? file_->ReadSync(buffer, int32_t(position), int32_t(length)) : 0;
}

int QzChunkStreamReader::ReadAsync(void* buffer, uint32_t position, uint32_t length) {
    return file_ ? file_->Read(buffer, int32_t(position), int32_t(length)) : 0;
}

int QzChunkStreamReader::IsBusy() {
    return file_ && file_->IsBusy();
}

int QzChunkStreamReader::HasFailed() {
    return file_ ? file_->IsFailed() : 1;
}

void QzChunkStreamReader::Close() {
    delete file_;
    file_ = nullptr;
}

int32_t QzChunkStreamReader::GetFileSize() {
    return file_ ? file_->GetSize() : -1;
}

int QzChunkStreamReader::Open(const char* device, const char* path, void* buffer, uint32_t size,
                              uint32_t unit, uint32_t checkFlag) {
    ResetReader();
    const auto address = reinterpret_cast<uintptr_t>(buffer);
    // Moves the start up to a multiple of 16: an address ending in hex 9 skips 7 bytes, one ending
    // in 0 none.
    const auto skip = uint32_t((16 - (address & 15)) & 15);
    if (!buffer || size < skip || size - skip < kMinimumBuffer || (unit && size - skip < unit)) {
        YqPrintWarning("LoadBufferSize is too small\n");
        ResetReader();
        error_ = kErrorOther;
        return 0;
    }
    buffer_ = static_cast<uint8_t*>(buffer) + skip;
    capacity_ = size - skip;
    unit_ = unit ? unit : capacity_;
    // The first read is made of whole units: 10000 bytes with a unit of 4096 give 8192. A unit of
    // 0 has become the whole buffer.
    readLength_ = unit_ == capacity_ ? capacity_ : capacity_ / unit_ * unit_;
    check_ = checkFlag;
    if (!OpenFile(device, path) || !openCollection()) {
        ResetReader();
        error_ = kErrorOther;
        return 0;
    }
    state_ = kStateLoading;
    return 1;
}

void QzChunkStreamReader::ResetReader() {
    if (IsOpen())
        Close();
    // Objects collected by an earlier load go here too, so a caller keeping one past the next Open
    // needs its own reference.
    releaseCollected();
    buffer_ = nullptr;
    capacity_ = valid_ = unit_ = position_ = open_ = inProgress_ = check_ = readLength_ = 0;
    state_ = phase_ = error_ = 0;
    current_ = nullptr;
    fileSize_ = -1;
}

int32_t QzChunkStreamReader::fail(int32_t error) {
    ResetReader();
    // Set after the reset, which zeroes both fields.
    state_ = kStateFailed;
    error_ = error;
    return state_;
}

// A negative size means it is not known; the file then does not count as exhausted.
bool QzChunkStreamReader::fileExhausted() const {
    return fileSize_ >= 0 && position_ >= uint32_t(fileSize_);
}

// True when the header and fitLength bytes from its data offset on are in the buffer. False with
// *damaged unset asks for more bytes; with it set the header is bad and a refill would not help.
bool QzChunkStreamReader::fits(const uint8_t* p, bool* damaged) const {
    *damaged = false;
    // A header reaching the end of the data needs a refill, unless the file has no more.
    if (p + kSvChunkHeaderSizeV1 > end() || (p + kSvChunkHeaderSizeV1 == end() && !fileExhausted()))
        return false;
    const SvChunkHeader* h = reinterpret_cast<const SvChunkHeader*>(p);
    if (!SvChunkHeaderSane(h) || !SvChunkVerifyHeader(h, int(check_))) {
        *damaged = true;
        return false;
    }
    return uint64_t(end() - p) >= uint64_t(h->dataOffset) + fitLength(h);
}

// Gives 1 when the chunk at p is ready, 2 when a refill was started, 0 when none could be, and -1
// for damage. After 2 the chunk will begin at buffer_, wherever p was, which is why Step resumes
// there.
int QzChunkStreamReader::ensure(uint8_t* p) {
    bool damaged = false;
    if (p <= end() && fits(p, &damaged))
        return 1;
    if (damaged)
        return -1;
    // Keep the bytes from p on; a chunk past the data skips the file bytes before it.
    uint32_t kept = 0;
    if (p <= end()) {
        kept = uint32_t(end() - p);
        std::memmove(buffer_, p, kept);
    } else {
        // With the data ending at file offset 8192 and p 808 bytes past it, the next read starts
        // at 9000.
        const uint64_t skip = uint64_t(p - end());
        if (uint64_t(position_) + skip > 0x7FFFFFFFu)
            return -1;
        position_ += uint32_t(skip);
    }
    // Whole units that fit behind the kept bytes: a capacity of 10000 with 1500 kept and a unit of
    // 4096 gives 8192. If the unit is the whole buffer, a single kept byte makes this 0.
    uint32_t n = (capacity_ - kept) / unit_ * unit_;
    if (fileSize_ >= 0)
        n = position_ >= uint32_t(fileSize_) ? 0 : std::min(n, uint32_t(fileSize_) - position_);
    if (n == 0) {
        YqPrintWarning("%s", "LoadBuffer is small.");
        return 0;
    }
    // Counts bytes still on their way, so the data may be looked at only after Step has seen the
    // read end.
    valid_ = kept + n;
    if (!ReadAsync(buffer_ + kept, position_, n))
        return 0;
    position_ += n;
    return 2;
}

// Phase 0 waits for the open and starts the first read, 1 waits for that read and finds the first
// chunk, 2 walks, and 3 waits for a refill. While the file is busy the state is returned unchanged
// and the caller tries again.
int32_t QzChunkStreamReader::Step() {
    if (state_ != kStateLoading)
        return state_;
    if (!IsOpen())
        return fail(kErrorOther);
    if (phase_ == 0) {
        if (IsBusy())
            return state_;
        if (HasFailed())
            return fail(kErrorOther);
        fileSize_ = GetFileSize();
        uint32_t n = readLength_;
        if (fileSize_ >= 0 && n > uint32_t(fileSize_))
            n = uint32_t(fileSize_);
        position_ = 0;
        if (n == 0 || !ReadAsync(buffer_, 0, n))
            return fail(kErrorOther);
        // From here on position_ is the file offset of the next read and valid_ the number of
        // bytes in the buffer.
        position_ = valid_ = n;
        phase_ = 1;
        return state_;
    }
    if (phase_ == 1) {
        if (IsBusy())
            return state_;
        if (HasFailed())
            return fail(kErrorOther);
        uint8_t* first = nullptr;
        const int found = locateFirst(&first);
        if (found == 0) {
            // A file with nothing to hand over is no error: the reset leaves state and error at 0.
            ResetReader();
            return state_;
        }
        if (found < 0)
            return fail(found == -1 ? kErrorDamaged : kErrorOther);
        current_ = first;
        phase_ = 2;
        // A reader can put the walk off to the next Step, which goes straight to it because phase
        // 2 is already set.
        if (!walkRightAfterHeader())
            return state_;
    } else if (phase_ == 3) {
        if (IsBusy())
            return state_;
        if (HasFailed())
            return fail(kErrorOther);
        bool damaged = false;
        // The chunk now begins the buffer, so if it still does not fit, the load fails. A data
        // offset of 32 with a fit length of 9000 is reported as 9032 bytes.
        if (!fits(buffer_, &damaged)) {
            if (damaged)
                return fail(kErrorDamaged);
            const SvChunkHeader* h = header(buffer_);
            YqPrintWarning("LoadBuffer is small. %d bytes or more are required.\n",
                           int(uint64_t(h->dataOffset) + fitLength(h)));
            return fail(kErrorOther);
        }
        current_ = buffer_;
        phase_ = 2;
    }
    return phase_ == 2 ? walk() : state_;
}

// Handles chunks from current_ on until a refill, a pausing hook code, the end chunk or an error.
// While inProgress_ is set the same chunk comes back: its fit, check and slot were settled on the
// first pass, so only prepare and the hook run again.
int32_t QzChunkStreamReader::walk() {
    for (;;) {
        SvChunkHeader* h = header(current_);
        if (!inProgress_) {
            // A header cut off by the end of the data is left for ensure; this test runs on it
            // after the refill.
            if (current_ + kSvChunkHeaderSizeV1 <= end())
                if (const int32_t e = beforeEnsure(h))
                    return fail(e);
            const int r = ensure(current_);
            if (r == -1)
                return fail(kErrorDamaged);
            if (r == 0)
                return fail(kErrorOther);
            if (r == 2) {
                phase_ = 3;
                return state_;
            }
            if (!SvChunkVerify(h, int(check_)))
                return fail(kErrorDamaged);
            afterCheck(h);
        }
        if (SvChunkIsTag(h, "EOFC")) {
            Close();
            phase_ = -1;
            if (const int32_t e = finish())
                return fail(e);
            state_ = kStateIdle;
            return state_;
        }
        if (const int32_t e = prepare(h))
            return fail(e);
        if (!inProgress_) {
            // Reserved before the hook runs, so a lack of memory shows before there is an object
            // with nowhere to go.
            if (!reserve())
                return fail(kErrorOther);
            open_ = 1;
            OnItemBegin();
        }
        // A code asking for the same chunk at once calls the hook again within this hand-over
        // (no second slot, no second begin).
        int code = callHook(h);
        while (code < 0 || code > 3)
            code = callHook(h);
        // Code 0 fails, 1 goes on to the next chunk now, 2 does so on the next Step, and 3 gets
        // the same chunk again on the next Step.
        if (code >= 0 && code <= 2) {
            inProgress_ = 0;
            // Code 0 comes through here as well, so OnItemBegin is matched by OnItemEnd before
            // fail resets the reader.
            if (open_) {
                OnItemEnd();
                open_ = 0;
            }
        }
        if (code == 0)
            return fail(kErrorOther);
        if (code == 1 || code == 2) {
            const uint64_t extent = SvChunkExtent(h);
            if (extent > 0x7FFFFFFFu)
                return fail(kErrorDamaged);
            // This may point past the data in the buffer; the next ensure then skips those file
            // bytes.
            current_ += extent;
            if (code == 2)
                return state_;
            continue;
        }
        if (code == 3) {
            inProgress_ = 1;
            return state_;
        }
    }
}

// ---- The texture-file reader ----

QzLoadBufferReader::~QzLoadBufferReader() {
    // Done here because, once the base destructor runs, virtual calls no longer reach this class's
    // releaseCollected.
    ResetReader();
}

int QzLoadBufferReader::openCollection() {
    pending_ = new (std::nothrow) QzPtrBlockList();
    return pending_ != nullptr;
}

// An object is held by pending_ while loading and by objects_ after finish, not by both, so it
// gets one Release. A slot is still null if its chunk's hook failed or asked to be called again.
void QzLoadBufferReader::releaseCollected() {
    for (uint32_t i = 0; i < objectCount_; ++i)
        if (objects_[i])
            objects_[i]->Release();
    delete[] objects_;
    objects_ = nullptr;
    objectCount_ = 0;
    if (pending_) {
        for (uint32_t i = 0; i < pending_->Count(); ++i)
            if (auto* o = static_cast<SvObject*>(*pending_->Slot(i)))
                o->Release();
        delete pending_;
        pending_ = nullptr;
    }
    chunkCount_ = 0;
    derivedWord_ = 0;
}

// Adds no reference. Only finish sets the count, so while loading every index gives null.
SvObject* QzLoadBufferReader::GetObject(uint32_t index) const {
    return index < objectCount_ ? objects_[index] : nullptr;
}

// The outer chunk is only checked; its children are what walk hands over. Its own data must fit in
// the first read, as nothing is refilled here. Step turns -1 into kErrorDamaged and -3 into
// kErrorOther.
int QzLoadBufferReader::locateFirst(uint8_t** first) {
    uint8_t* p = GetBuffer();
    SvChunkHeader* h = header(p);
    if (GetValidLength() < kSvChunkHeaderSizeV1 || !SvChunkHeaderSane(h))
        return -1;
    const uint64_t needed = uint64_t(h->dataOffset) + SvChunkOwnDataSize(h);
    if (needed > GetValidLength()) {
        YqPrintWarning("LoadBuffer is small. %d bytes or more are required.\n", int(needed));
        return -3;
    }
    if (!SvChunkVerify(h, int(CheckFlag())))
        return -1;
    SvChunkHeader* child = SvChunkFirstChild(h);
    if (!child)
        return 0;
    *first = reinterpret_cast<uint8_t*>(child);
    return 1;
}

// Children need not be in the buffer, since walk steps over them by the chunk's extent.
uint64_t QzLoadBufferReader::fitLength(const SvChunkHeader* chunk) const {
    return SvChunkOwnDataSize(chunk);
}

void QzLoadBufferReader::afterCheck(SvChunkHeader* chunk) {
    SvDescrambleChunk(chunk);
}

int32_t QzLoadBufferReader::finish() {
    const uint32_t n = pending_ ? pending_->Count() : 0;
    if (n) {
        objects_ = new (std::nothrow) SvObject*[n];
        // The objects are still in pending_, so the reset in fail releases them.
        if (!objects_)
            return kErrorOther;
        for (uint32_t i = 0; i < n; ++i)
            objects_[i] = static_cast<SvObject*>(*pending_->Slot(i));
    }
    objectCount_ = n;
    // Only the list goes; its references now belong to objects_.
    delete pending_;
    pending_ = nullptr;
    return 0;
}

bool QzLoadBufferReader::reserve() {
    return pending_ && pending_->Append(nullptr);
}

int QzLoadBufferReader::callHook(SvChunkHeader* chunk) {
    const uint32_t ownSize = SvChunkOwnDataSize(chunk);
    const uint32_t word2 = ownSize >= 12 ? SvLoadU32(SvChunkOwnData(chunk), 8) : 0;
    SvObject* object = nullptr;
    int code = CreateObject(&object, chunk, word2);
    if (code == 1 || code == 2) {
        // The last slot is the one reserve appended for this chunk.
        void** slot =
            pending_ && pending_->Count() ? pending_->Slot(pending_->Count() - 1) : nullptr;
        // A hook that reports success without an object fails the load.
        if (!slot || !object) {
            if (object)
                object->Release();
            return 0;
        }
        *slot = object;
        ++chunkCount_;
    }
    return code;
}

namespace {

QzLoadBufferReader::SurfaceMaker g_surfaceMaker = nullptr;

}  // namespace

// One maker serves all readers; with null installed, CreateObject fails.
void QzLoadBufferReader::SetSurfaceMaker(SurfaceMaker maker) {
    g_surfaceMaker = maker;
}

int QzLoadBufferReader::CreateObject(SvObject** out, SvChunkHeader* chunk, uint32_t) {
    if (!g_surfaceMaker) {
        YqPrintError("QzLoadBufferReader: no texture surface maker installed.");
        *out = nullptr;
        return 0;
    }
    *out = g_surfaceMaker(chunk);
    if (!*out) {
        YqPrintWarning("%s", "new return 0");
        return 0;
    }
    return 1;
}

// ---- The model-file reader ----

QzMmfReader::~QzMmfReader() {
    ResetReader();
}

int QzMmfReader::ProcessItem(QzMmfItem*, uint8_t*) {
    return 1;
}

// Goes down from QZMF to its first child QZMB and on to the first QZMI, each of which must be
// whole in the first read. A chunk that is cut off or fails its checks gives -1, another tag -3,
// and a file without items 0.
int QzMmfReader::locateFirst(uint8_t** first) {
    uint8_t* const begin = GetBuffer();
    uint8_t* const end = begin + GetValidLength();
    // A chunk whose header and own data are in the buffer and pass their checks.
    auto whole = [&](uint8_t* p) {
        SvChunkHeader* h = header(p);
        return p + kSvChunkHeaderSizeV1 <= end && SvChunkHeaderSane(h) &&
               uint64_t(end - p) >= uint64_t(h->dataOffset) + SvChunkOwnDataSize(h) &&
               SvChunkVerify(h, int(CheckFlag()));
    };
    auto child = [](uint8_t* p) -> uint8_t* {
        return reinterpret_cast<uint8_t*>(SvChunkFirstChild(header(p)));
    };
    int result = 1;
    uint8_t* p = begin;
    if (!whole(p))
        result = -1;
    else if (!SvChunkIsTag(header(p), "QZMF"))
        result = -3;
    else if (!(p = child(p)))
        return 0;
    else if (!whole(p))
        result = -1;
    else if (!SvChunkIsTag(header(p), "QZMB"))
        result = -3;
    else if (!(p = child(p)))
        return 0;
    else if (!whole(p))
        result = -1;
    else if (SvChunkIsTag(header(p), "EOFC"))
        return 0;
    else if (!SvChunkIsTag(header(p), "QZMI"))
        result = -3;
    if (result < 0) {
        YqPrintWarning("MMF LoadHeader faile.\n");
        return result;
    }
    *first = p;
    return 1;
}

// Asks for more than the own data because prepare works through the item's children in the buffer.
uint64_t QzMmfReader::fitLength(const SvChunkHeader* chunk) const {
    return chunk->size;
}

int32_t QzMmfReader::beforeEnsure(SvChunkHeader* chunk) {
    return SvChunkHeaderSane(chunk) && SvChunkVerifyHeader(chunk, int(CheckFlag())) ? 0
                                                                                    : kErrorDamaged;
}

int32_t QzMmfReader::prepare(SvChunkHeader* h) {
    if (!SvChunkIsTag(h, "QZMI"))
        return kErrorOther;
    // The walk checks a chunk on its first pass only, so one coming back after code 3 is checked
    // here.
    if (InProgress() && !SvChunkVerify(h, int(CheckFlag())))
        return kErrorDamaged;
    // Preparation: each step does nothing the second time.
    if (!SvDescrambleChunk(h))
        return kErrorDamaged;
    if (SvChunkHeader* c = SvChunkFirstChild(h)) {
        // From the first child to the item's end: an extent of 1000 with the child at 200 leaves
        // 800.
        const uint64_t room =
            SvChunkExtent(h) -
            (uint64_t(reinterpret_cast<uint8_t*>(c) - reinterpret_cast<uint8_t*>(h)));
        // All children are checked before the first one is changed.
        if (!QzChunkTreeVerify(c, int(CheckFlag()), room))
            return kErrorDamaged;
        QzChunkTreeRestore(c, room);
    }
    if (!SvApplyEndianInfo(h))
        return kErrorOther;
    SvChunkHeader* bprs = nullptr;
    const SvChunkFind f = SvChunkFindChild(h, "BPRS", &bprs);
    if (f == SvChunkFind::Broken)
        return kErrorDamaged;
    if (f == SvChunkFind::Found && !SvRestoreInvertedBlocks(h))
        return kErrorOther;
    uint8_t* own = SvChunkOwnData(h);
    const uint32_t ownSize = SvChunkOwnDataSize(h);
    if (!own || ownSize < 20)
        return kErrorDamaged;
    // Word 0 is the offset of the data and word 1 that of the name, both from the start of the own
    // data. With 100 bytes of own data, a w0 of 32 gives 68 bytes of data and a w0 of 100 gives
    // none.
    const uint32_t w0 = SvLoadU32(own, 0), w1 = SvLoadU32(own, 4);
    // The name must end inside the own data; the data must start inside it.
    if (w0 > ownSize || w1 >= ownSize || !std::memchr(own + w1, 0, ownSize - w1))
        return kErrorDamaged;
    // The item points into the load buffer, so ProcessItem must finish with it or copy it before
    // letting the walk go on.
    item_ = {SvLoadU32(own, 16), own + w0,           reinterpret_cast<const char*>(own + w1),
             SvLoadU32(own, 8),  SvLoadU32(own, 12), ownSize - w0};
    return 0;
}

int QzMmfReader::callHook(SvChunkHeader* chunk) {
    // The result is the code walk acts on, so a ProcessItem can spread one item over several Steps
    // by returning 3.
    return ProcessItem(&item_, SvChunkOwnData(chunk));
}
