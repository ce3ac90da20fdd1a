/*
 * Loads a chunked file through a fixed buffer and hands its items to the client, polling for reads
 * instead of waiting. Open aligns the buffer and opens the file; repeated Step calls then read the
 * first block, check the enclosing headers and walk the items. When the next chunk is not fully in
 * the buffer, refill moves the remainder to the front and starts another read, and a later Step
 * resumes there. Error 1 stands for damaged chunks, error 3 for the other failures.
 */
#include "tarn/framework/QzLoadBuffer.h"

#include <cstring>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqLog.h"

namespace {

const SvChunkHeader* header(const uint8_t* p) {
    return reinterpret_cast<const SvChunkHeader*>(p);
}

}  // namespace

int QzLoadBuffer::Open(const char* root, const char* path, void* buffer, uint32_t size,
                       uint32_t unit) {
    Reset();
    auto address = reinterpret_cast<uintptr_t>(buffer);
    // Bytes up to the next 16-byte boundary: an address ending in hex 4 gives 12, and the outer
    // mask turns 16 into 0 for an aligned one.
    const uint32_t skip = static_cast<uint32_t>((16 - (address & 15)) & 15);
    // size < skip is tested before size - skip is used, because the unsigned difference would
    // wrap.
    if (!buffer || size < skip || size - skip < 64 || (unit && size - skip < unit)) {
        YqPrintWarning("LoadBufferSize is too small\n");
        Reset();
        error_ = 3;
        return 0;
    }
    buffer_ = static_cast<uint8_t*>(buffer) + skip;
    capacity_ = size - skip;
    unit_ = unit ? unit : capacity_;
    // Whole units only: capacity 100000 with unit 2048 reads 48 units, 98304 bytes.
    readLength_ = unit_ == capacity_ ? capacity_ : capacity_ / unit_ * unit_;
    if (!client_ || !client_->OpenFile(root, path)) {
        Reset();
        error_ = 3;
        return 0;
    }
    state_ = 1;
    return 1;
}

void QzLoadBuffer::Reset() {
    if (client_ && client_->IsOpen())
        client_->Close();
    buffer_ = nullptr;
    capacity_ = valid_ = unit_ = readLength_ = position_ = 0;
    state_ = phase_ = open_ = inProgress_ = error_ = 0;
    current_ = nullptr;
    fileSize_ = -1;
}

int32_t QzLoadBuffer::fail(int32_t error) {
    // Reset closes the file and zeroes state_ and error_, so both are set after it.
    Reset();
    state_ = kFailed;
    error_ = error;
    return state_;
}

// False with *damaged clear means only that more bytes are needed, which walk answers with a
// refill.
bool QzLoadBuffer::fits(const uint8_t* p, bool* damaged) const {
    *damaged = false;
    if (p + 32 >= buffer_ + valid_)
        return false;
    const SvChunkHeader* h = header(p);
    if (!SvChunkHeaderSane(h)) {
        *damaged = true;
        return false;
    }
    // Added in 64 bits, so a huge size cannot wrap and seem to fit.
    return uint64_t(buffer_ + valid_ - p) >= uint64_t(h->dataOffset) + h->size;
}

// Moves the bytes from p on to the buffer start and reads more behind them; 1 when a read
// was started, 0 on failure.
int QzLoadBuffer::refill(uint8_t* p) {
    const uint32_t kept = static_cast<uint32_t>(buffer_ + valid_ - p);
    std::memmove(buffer_, p, kept);
    // With capacity 10000, unit 2048 and 3000 bytes kept, 7000 are free and 6144 are read. If the
    // unit is the whole capacity, there is room only when nothing is kept.
    uint32_t n = (capacity_ - kept) / unit_ * unit_;
    if (fileSize_ >= 0 && position_ + n > uint32_t(fileSize_))
        n = uint32_t(fileSize_) - position_;
    if (n == 0) {
        YqPrintWarning("%s", "LoadBuffer is small.");
        return 0;
    }
    // Counted before the read has finished, so phase 3 must wait for the client before looking at
    // the buffer.
    valid_ = kept + n;
    if (!client_->Read(buffer_ + kept, int32_t(position_), int32_t(n)))
        return 0;
    position_ += n;
    return 1;
}

// 1 found (first item in *first), 0 empty file, -1 damaged, -3 wrong tag.
int QzLoadBuffer::loadHeader(uint8_t** first) {
    bool damaged;
    auto child = [&](uint8_t* p) -> uint8_t* {
        const SvChunkHeader* h = header(p);
        const uint32_t own = SvChunkOwnDataSize(h);
        if (h->size <= own)
            return nullptr;
        return p + h->dataOffset + own;
    };
    // The file and bank chunks enclose everything: only their headers need to be read.
    auto headerIn = [&](const uint8_t* p) {
        return p + 32 <= buffer_ + valid_ && SvChunkHeaderSane(header(p)) &&
               p + header(p)->dataOffset + SvChunkOwnDataSize(header(p)) <= buffer_ + valid_;
    };
    (void)damaged;
    uint8_t* p = buffer_;
    if (!headerIn(p))
        return -1;
    if (!SvChunkIsTag(header(p), "QZMF"))
        return -3;
    p = child(p);
    if (!p)
        return 0;
    if (!headerIn(p))
        return -1;
    if (!SvChunkIsTag(header(p), "QZMB"))
        return -3;
    p = child(p);
    if (!p)
        return 0;
    // The item's header is enough here; walk checks that the rest of the chunk is present.
    if (p + 32 > buffer_ + valid_ || !SvChunkHeaderSane(header(p)))
        return -1;
    if (SvChunkIsTag(header(p), "EOFC"))
        return 0;
    if (!SvChunkIsTag(header(p), "QZMI"))
        return -3;
    *first = p;
    return 1;
}

int32_t QzLoadBuffer::Step() {
    if (state_ != 1)
        return state_;
    if (!client_->IsOpen())
        return fail(3);
    if (phase_ == 0) {
        if (client_->IsBusy())
            return state_;
        if (client_->GetStatus())
            return fail(3);
        fileSize_ = client_->GetFileSize();
        uint32_t n = readLength_;
        // A negative file size leaves the read length unclipped.
        if (fileSize_ >= 0 && n > uint32_t(fileSize_))
            n = uint32_t(fileSize_);
        position_ = 0;
        if (n == 0 || !client_->Read(buffer_, 0, int32_t(n)))
            return fail(3);
        position_ = n;
        valid_ = n;
        phase_ = 1;
        return state_;
    }
    if (phase_ == 1) {
        if (client_->IsBusy())
            return state_;
        if (client_->GetStatus())
            return fail(3);
        uint8_t* first = nullptr;
        const int found = loadHeader(&first);
        // A file without items ends through Reset, with state 0 and no error.
        if (found == 0) {
            Reset();
            return state_;
        }
        if (found < 0) {
            YqPrintWarning("MMF LoadHeader faile.\n");
            return fail(found == -1 ? 1 : 3);
        }
        current_ = first;
        phase_ = 2;
    } else if (phase_ == 3) {
        if (client_->IsBusy())
            return state_;
        if (client_->GetStatus())
            return fail(3);
        bool damaged;
        // The chunk now starts at the front of the buffer, so if it still does not fit, another
        // refill could not help.
        if (!fits(buffer_, &damaged)) {
            if (damaged)
                return fail(1);
            const SvChunkHeader* h = header(buffer_);
            YqPrintWarning("LoadBuffer is small. %d bytes or more are required.\n",
                           int(h->dataOffset + h->size));
            return fail(3);
        }
        current_ = buffer_;
        phase_ = 2;
    }
    if (phase_ == 2)
        return walk();
    return state_;
}

int32_t QzLoadBuffer::walk() {
    for (;;) {
        // An unfinished item was checked on its first pass and must not be moved, since its
        // pointers lead into the buffer.
        if (!inProgress_) {
            if (current_ + 32 <= buffer_ + valid_ && !SvChunkHeaderSane(header(current_)))
                return fail(1);
            bool damaged;
            if (!fits(current_, &damaged)) {
                if (damaged)
                    return fail(1);
                if (!refill(current_))
                    return fail(3);
                phase_ = 3;
                return state_;
            }
        }
        const SvChunkHeader* h = header(current_);
        if (SvChunkIsTag(h, "EOFC")) {
            client_->Close();
            phase_ = -1;
            state_ = kDone;
            return state_;
        }
        if (!SvChunkIsTag(h, "QZMI"))
            return fail(3);
        uint8_t* own = SvChunkOwnData(const_cast<SvChunkHeader*>(h));
        const uint32_t ownSize = SvChunkOwnDataSize(h);
        // Five 32-bit words at offsets 0 to 16 are read below, hence at least 20 bytes.
        if (!own || ownSize < 20)
            return fail(1);
        const uint32_t w0 = SvLoadU32(own, 0), w1 = SvLoadU32(own, 4);
        // The name must end inside the own data; the data must start inside it.
        if (w0 > ownSize || w1 >= ownSize || !std::memchr(own + w1, 0, ownSize - w1))
            return fail(1);
        // The item points into the buffer and holds no copies, so its pointers are good only until
        // the next refill. With ownSize 64 and w0 48, its last field is 16.
        QzLoadItem item{
            SvLoadU32(own, 16), own + w0,           reinterpret_cast<const char*>(own + w1),
            SvLoadU32(own, 8),  SvLoadU32(own, 12), ownSize - w0};
        if (!inProgress_) {
            open_ = 1;
            client_->BeginEntry();
        }
        const int code = client_->LoadEntry(&item, own);
        // Codes 0 to 2 end the item, and EndEntry comes before a failure closes the file.
        if (code >= 0 && code <= 2) {
            inProgress_ = 0;
            if (open_) {
                client_->EndEntry();
                open_ = 0;
            }
        }
        if (code == 0)
            return fail(3);
        if (code == 1 || code == 2) {
            // Advanced before the return for code 2, so the next Step begins with the following
            // item.
            current_ += h->dataOffset + h->size;
            if (code == 2)
                return state_;
            continue;
        }
        if (code == 3) {
            // Keeps the next Step on this item and prevents a second BeginEntry for it.
            inProgress_ = 1;
            return state_;
        }
    }
}
