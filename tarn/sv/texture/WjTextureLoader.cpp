/*
 * Loads a texture file in two asynchronous waits and turns its chunks into texture objects that
 * are looked up by id. Open claims the file and the caller's buffer, then repeated Step calls move
 * phase_ from waiting for the open, to waiting for the read, to done. The finished read goes to
 * build, which walks the tree in place with nextChild and fills entries_. An error at a step goes
 * through fail, which closes the file and makes further Step calls report the failure.
 */
#include "tarn/sv/texture/WjTextureLoader.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {
// Items a texture file may hold.
constexpr int32_t kMaxTextures = 4096;

// The next child of a tree read in place, null at "EOFC" or at the end of the parent's data.
// Children are followed only while they lie whole inside both the parent and the file.
SvChunkHeader* nextChild(SvChunkHeader* parent, SvChunkHeader* c, const uint8_t* limit) {
    const auto* p = reinterpret_cast<const uint8_t*>(parent);
    if (SvChunkExtent(parent) > uint64_t(limit - p))
        return nullptr;
    const uint8_t* end = p + SvChunkExtent(parent);
    const uint8_t* at;
    if (c) {
        const auto* from = reinterpret_cast<const uint8_t*>(c);
        if (from < p || SvChunkExtent(c) > uint64_t(end - from))
            return nullptr;
        at = from + SvChunkExtent(c);
    } else {
        SvChunkHeader* first = SvChunkFirstChild(parent);
        if (!first)
            return nullptr;
        at = reinterpret_cast<const uint8_t*>(first);
    }
    // A whole smallest header must remain before the tag at this position may be read.
    if (at < p || end - at < ptrdiff_t(kSvChunkHeaderSizeV0))
        return nullptr;
    auto* next = reinterpret_cast<SvChunkHeader*>(const_cast<uint8_t*>(at));
    if (SvChunkIsTag(next, "EOFC") || !SvChunkHeaderSane(next) ||
        SvChunkExtent(next) > uint64_t(end - at))
        return nullptr;
    return next;
}
}  // namespace

// Only the first count_ entries hold textures, even when a build stopped halfway, so the loop ends
// there and not at the allocated size.
WjTextureLoader::~WjTextureLoader() {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].texture)
            entries_[i].texture->Release();
    if (entries_)
        YqFree(entries_);
}

int WjTextureLoader::Open(const char* root, const char* path, void* buffer, uint32_t size,
                          uint32_t) {
    // After a finished load phase_ stays at 2, so one loader takes one file. After a failure that
    // came before entries_ was allocated, Open may be called again.
    if (!file_ || !buffer || size < 32 || phase_ >= 0 || entries_)
        return 0;
    if (!file_->OpenFile(root, path))
        return 0;
    buffer_ = static_cast<uint8_t*>(buffer);
    capacity_ = size;
    phase_ = 0;
    state_ = kBusy;
    return 1;
}

int32_t WjTextureLoader::fail() {
    Close();
    phase_ = -1;
    state_ = kFailed;
    return state_;
}

int32_t WjTextureLoader::Step() {
    switch (phase_) {
        case 0: {
            if (!file_->IsOpen() || file_->GetStatus())
                return fail();
            if (file_->IsBusy())
                return state_;  // still opening
            size_ = file_->GetFileSize();
            // This test also catches the unknown size of -1, and must precede the unsigned
            // comparison below, where -1 would become 4294967295 and be reported as a small
            // buffer.
            if (size_ < 32)
                return fail();
            if (uint32_t(size_) > capacity_) {
                YqPrintWarning("WjTextureLoader: buffer is small. %d bytes or more are required.",
                               int(size_));
                return fail();
            }
            if (!file_->Read(buffer_, 0, size_))
                return fail();
            phase_ = 1;
            return state_;
        }
        case 1:
            if (file_->IsBusy())
                return state_;
            if (file_->GetStatus())
                return fail();
            // The whole file is in memory now, so it is closed before parsing. A later fail closes
            // nothing twice, because Close asks IsOpen first.
            Close();
            return build();
        default:
            return state_;
    }
}

// Makes the textures of a file read whole into the buffer.
int32_t WjTextureLoader::build() {
    auto* root = reinterpret_cast<SvChunkHeader*>(buffer_);
    const uint8_t* limit = buffer_ + size_;
    if (!SvChunkCheckTree(root, size_t(size_)) || !SvChunkIsTag(root, "HTFF"))
        return fail();
    // Items are counted first so that the array gets its exact size; a file without items ends as
    // done with no array.
    int32_t n = 0;
    for (SvChunkHeader* c = nextChild(root, nullptr, limit); c; c = nextChild(root, c, limit))
        if (SvChunkIsTag(c, "HTFI"))
            ++n;
    if (n > kMaxTextures)
        return fail();
    if (n > 0) {
        entries_ = static_cast<Entry*>(YqAlloc(uint32_t(n) * sizeof(Entry)));
        if (!entries_)
            return fail();
    }
    for (SvChunkHeader* c = nextChild(root, nullptr, limit); c && count_ < n;
         c = nextChild(root, c, limit)) {
        if (!SvChunkIsTag(c, "HTFI"))
            continue;
        const uint8_t* own = SvChunkOwnData(c);
        SvChunkHeader* tex = nextChild(c, nullptr, limit);
        if (!own || SvChunkOwnDataSize(c) < 8 || !tex || !SvChunkIsTag(tex, "HTEX"))
            return fail();
        auto* t = new (std::nothrow) SvTexture(tex);
        if (!t || t->IsFailed()) {
            if (t)
                t->Release();
            return fail();
        }
        // The count rises only once the entry is filled, which keeps the destructor's walk correct
        // if a later item fails.
        entries_[count_++] = {SvLoadU32(own), t};
    }
    phase_ = 2;
    state_ = kDone;
    return state_;
}

// A linear search in file order: if two items share an id, the first one is returned.
SvTexture* WjTextureLoader::Find(uint32_t id) const {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].id == id)
            return entries_[i].texture;
    return nullptr;
}

void WjTextureLoader::Close() {
    if (file_ && file_->IsOpen())
        file_->Close();
}
