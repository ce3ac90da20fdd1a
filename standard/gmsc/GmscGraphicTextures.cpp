// The scene textures of GmscGraphicResource: the base textures and archive tables of file 86,
// the 1142-entry texture table and the two background image slots.
#include <cstdio>
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/core/ByteOrder.h"
#include "standard/core/CHeap.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureManager.h"

namespace {

// StepSlots, ReleaseSlot and RequestSlot test each hook for null before calling it. Without a
// start hook RequestSlot refuses every request, and without an isDone hook a started slot never
// becomes ready.
GmscDecompressHooks gHooks;
bool gSaidTextures = false;
bool gSaidHooks = false;
bool gSaidSlot = false;

// Registers the images of a texture set (a pack of texture images) into `out`, at most `limit`;
// an image that is none leaves its texture unregistered. Returns how many were made.
int32_t MakeTextures(const uint8_t* set, uint32_t setSize, Texture* out, int32_t limit) {
    if (set == nullptr || gTextureManager == nullptr || !DataPack::Check(set, setSize)) {
        return 0;
    }
    const auto count = static_cast<int32_t>(DataPack::GetCount(set));
    // The result counts the entries walked, including those that leave their texture unregistered,
    // so index i in `out` stays index i in the set. Users must therefore still test each id
    // against -1.
    const int32_t n = count < limit ? count : limit;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t size = 0;
        const uint8_t* image = GmscPackEntry(set, static_cast<uint32_t>(i), &size);
        if (image != nullptr && size > 0) {
            gTextureManager->Register(&out[i], image, size, 0, 0, 0, 0);
        }
    }
    return n;
}

// Setting the id back to -1 makes a second pass over the same textures do nothing.
void UnregisterTextures(Texture* t, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (t[i].id != -1 && gTextureManager != nullptr) {
            gTextureManager->Unregister(t[i].id);
        }
        t[i].id = -1;
        t[i].table = nullptr;
    }
}

// Turns an unregistered texture into null, so that the getters can fall back on a single null
// test.
Texture* Registered(Texture* t) {
    return t != nullptr && t->id != -1 ? t : nullptr;
}

}  // namespace

// Replaces the whole set at once. Tickets that slots already hold go to the new hooks from then
// on, so swap them only while no slot holds a ticket.
void GmscSetDecompressHooks(const GmscDecompressHooks& hooks) {
    gHooks = hooks;
}

// May be called repeatedly: it does nothing until both files are loaded, does its work in one
// call, and then returns at once until ReleaseTextures clears texturesLoaded_.
void GmscGraphicResource::StepTextures() {
    if (texturesLoaded_ != 0 || !FileBase::IsLoaded(textureFile_) ||
        !FileBase::IsLoaded(sceneFile_)) {
        return;
    }
    const auto* pack = static_cast<const uint8_t*>(textureFile_->GetData());
    const auto size = static_cast<uint32_t>(textureFile_->GetSize());
    {
        HeapScope scope(humanHeap_);
        base_ = new Texture[kBaseTextures];
    }
    if (pack == nullptr || !DataPack::Check(pack, size)) {
        GmscSayOnce(&gSaidTextures, "match scenes: the scene textures (file 86) are no pack; none");
    } else {
        uint32_t setSize = 0;
        const uint8_t* set = GmscPackEntry(pack, 0, &setSize);
        if (base_ != nullptr) {
            MakeTextures(set, setSize, base_, kBaseTextures);
        }
        uint32_t members = 0;
        // The three tables are used in place and not copied here, which is why ReleaseTextures
        // clears these pointers along with textureFile_. Member numbers take two bytes each, so a
        // 14-byte entry gives 7 members.
        memberTable_ = GmscPackEntry(pack, 2, &members);
        memberCount_ = members / 2;
        archiveDir_ = GmscPackEntry(pack, 1, &archiveDirSize_);
        imageDir_ = GmscPackEntry(pack, 3, &imageDirSize_);
    }
    // Set for a bad pack too; otherwise the next step would allocate base_ again and repeat the
    // failed check.
    texturesLoaded_ = 1;
    RebuildTextureTable();
}

void GmscGraphicResource::ReleaseTextures() {
    for (int32_t i = 0; i < 2; ++i) {
        ReleaseSlot(i);
    }
    // This must follow the slot releases: each ReleaseSlot ends in RebuildTextureTable, which
    // would fill the table with the default texture again.
    for (Texture*& t : table_) {
        t = nullptr;
    }
    delete[] base_;
    base_ = nullptr;
    memberTable_ = nullptr;
    memberCount_ = 0;
    archiveDir_ = nullptr;
    archiveDirSize_ = 0;
    imageDir_ = nullptr;
    imageDirSize_ = 0;
    if (textureFile_ != nullptr) {
        FileRelease(textureFile_);
        textureFile_ = nullptr;
    }
    texturesLoaded_ = 0;
}

// Recomputes the whole table from the current slots instead of undoing single overrides. Slots are
// applied in order, so where both list the same index, slot 1 wins.
void GmscGraphicResource::RebuildTextureTable() {
    Texture* fallback = GetDefaultTexture();
    for (Texture*& t : table_) {
        t = fallback;
    }
    for (const GmscImageSlot& s : slots_) {
        if (s.kind != 1 || s.ready == 0 || s.entry0 == nullptr || s.entry0Size < 4) {
            continue;
        }
        // Both limits are needed: the list in entry0 says how many indices can be read,
        // textureCount how many textures were set up for them.
        int32_t count = GmscOverrideCount(s.entry0, s.entry0Size);
        if (count > s.textureCount) {
            count = s.textureCount;
        }
        for (int32_t j = 0; j < count; ++j) {
            // The indices are signed 16-bit values after a 4-byte head, so j = 3 reads offset 10.
            // An index outside the table, or one whose image was not registered, leaves the
            // default texture in place.
            const int32_t index = LeI16(s.entry0, 4 + 2 * j);
            if (index >= 0 && index < kTableEntries && s.textures[j].id != -1) {
                // The table borrows the slot's texture, so it has to be rebuilt whenever a slot
                // lets its textures go.
                table_[index] = &s.textures[j];
            }
        }
    }
}

// Null comes back for an index out of range and also after ReleaseTextures; otherwise an entry
// without an override gives the default texture.
Texture* GmscGraphicResource::GetTexture(int32_t index) const {
    return index >= 0 && index < kTableEntries ? table_[index] : nullptr;
}

Texture* GmscGraphicResource::GetBaseTexture(int32_t index) const {
    return base_ != nullptr && index >= 0 && index < kBaseTextures ? Registered(&base_[index])
                                                                   : nullptr;
}

// Only the first five base textures can be reached here; index 5 and above gives the default even
// if that texture is registered.
Texture* GmscGraphicResource::GetBaseTextureOrDefault(int32_t index) const {
    Texture* t = index >= 0 && index <= 4 ? GetBaseTexture(index) : nullptr;
    return t != nullptr ? t : GetDefaultTexture();
}

Texture* GmscGraphicResource::GetGroupTexture(int32_t group, int32_t item) const {
    static constexpr int32_t kFirst[4] = {10, 5, 20, 15};
    if (group < 0 || group > 3) {
        return GetDefaultTexture();
    }
    // The item is clamped, not refused, so it stays within its group's five textures: group 0 item
    // 3 gives 10 + 3 = 13, and group 0 item 9 gives 14.
    const int32_t i = item < 0 ? 0 : item > 4 ? 4 : item;
    Texture* t = GetBaseTexture(kFirst[group] + i);
    return t != nullptr ? t : GetDefaultTexture();
}

Texture* GmscGraphicResource::GetSlotImage(int32_t slot, int32_t image) const {
    if (slot < 0 || slot > 1 || (image & 0x8000) != 0) {
        return GetDefaultTexture();
    }
    const GmscImageSlot& s = slots_[slot];
    // Only the low 16 bits select the image: 0x10002 picks image 2. With bit 15 set the call has
    // already returned the default.
    const auto n = static_cast<int16_t>(image);
    if (s.requested == 0 || s.ready == 0 || s.kind != 2 || n < 0 || n >= s.textureCount) {
        return GetDefaultTexture();
    }
    Texture* t = Registered(&s.textures[n]);
    return t != nullptr ? t : GetDefaultTexture();
}

// Valid only until the slot is released, since the data was fixed up inside the slot's buffer.
// Null also when a ready slot of kind 2 had no usable entry 0.
void* GmscGraphicResource::GetSlotData(int32_t slot) const {
    if (slot < 0 || slot > 1) {
        return nullptr;
    }
    const GmscImageSlot& s = slots_[slot];
    return s.requested != 0 && s.ready != 0 && s.kind == 2 ? s.sceneData : nullptr;
}

int32_t GmscGraphicResource::IsSlotRequested(int32_t slot) const {
    return slot >= 0 && slot <= 1 && slots_[slot].requested != 0 ? 1 : 0;
}

int32_t GmscGraphicResource::IsSlotReady(int32_t slot) const {
    return slot >= 0 && slot <= 1 && slots_[slot].ready != 0 ? 1 : 0;
}

// imageBlock_ marks the buffers as present, and RequestSlot refuses while it is null. The read
// buffer is shared by both slots, while the image block is split between them: slot 1 starts
// kSlotImageBytes in.
int32_t GmscGraphicResource::AllocateImageBuffers() {
    if (imageBlock_ != nullptr) {
        return 1;
    }
    if (motionHeap_ == nullptr) {
        return 0;
    }
    readBuffer_ = static_cast<uint8_t*>(motionHeap_->AllocTop(kReadBufferBytes, 64));
    imageBlock_ = static_cast<uint8_t*>(motionHeap_->Alloc(kImageBlockBytes, 64));
    if (readBuffer_ == nullptr || imageBlock_ == nullptr) {
        std::fprintf(stderr, "match scenes: the motion heap cannot hold the image slots\n");
        // One of the two allocations may have succeeded; the release tests each pointer and frees
        // just what is there.
        ReleaseImageBuffers(1);
        return 0;
    }
    for (int32_t i = 0; i < 2; ++i) {
        slots_[i].buffer = imageBlock_ + i * kSlotImageBytes;
        if (slots_[i].textures == nullptr) {
            HeapScope scope(motionHeap_);
            slots_[i].textures = new Texture[GmscImageSlot::kMaxTextures];
        }
    }
    return 1;
}

// Returns 1 when nothing is held any more, 0 when an unforced call finds a slot still requested.
int32_t GmscGraphicResource::ReleaseImageBuffers(int32_t force) {
    if (imageBlock_ == nullptr && readBuffer_ == nullptr) {
        return 1;
    }
    if (force == 0 && (slots_[0].requested != 0 || slots_[1].requested != 0)) {
        return 0;
    }
    for (int32_t i = 0; i < 2; ++i) {
        // The slot must be released before its memory goes: this cancels a running request that
        // writes into the buffer and unregisters the textures that are deleted next.
        ReleaseSlot(i);
        delete[] slots_[i].textures;
        slots_[i] = GmscImageSlot{};
    }
    if (imageBlock_ != nullptr) {
        motionHeap_->Free(imageBlock_);
        imageBlock_ = nullptr;
    }
    if (readBuffer_ != nullptr) {
        motionHeap_->Free(readBuffer_);
        readBuffer_ = nullptr;
    }
    RebuildTextureTable();
    return 1;
}

// One read buffer serves both slots, so readBusy_ lets only one pack be read and unpacked at a
// time. A 0 may therefore just mean that the other slot is still loading, and the caller can ask
// again later.
int32_t GmscGraphicResource::RequestSlot(int32_t slot, int32_t kind, int32_t fileId,
                                         const uint8_t* dir, uint32_t dirSize, int32_t member) {
    if (slot < 0 || slot > 1 || texturesLoaded_ == 0 || imageBlock_ == nullptr ||
        slots_[slot].requested != 0 || readBusy_ != 0) {
        return 0;
    }
    if (gHooks.start == nullptr) {
        GmscSayOnce(&gSaidHooks, "match scenes: no decompression worker; image slots stay empty");
        return 0;
    }
    // This is the size of the packed member as it is read; the unpacked size is checked separately
    // in FinishSlot.
    const int64_t size = GmscArchiveMemberSize(dir, dirSize, member);
    if (size <= 0 || size > kReadBufferBytes) {
        GmscSayOnce(&gSaidSlot, "match scenes: an image pack outside its archive was asked for");
        return 0;
    }
    GmscImageSlot& s = slots_[slot];
    s.file = FileLoadArchiveMember(nullptr, fileId, dir, static_cast<uint16_t>(member), nullptr,
                                   readBuffer_, motionHeap_, FileBase::kFlagTop);
    if (s.file == nullptr) {
        return 0;
    }
    // Marked only after the file was obtained, so a refused request leaves the slot free and the
    // read buffer unclaimed.
    s.requested = 1;
    s.kind = kind;
    readBusy_ = 1;
    return 1;
}

int32_t GmscGraphicResource::RequestArchiveImages(int32_t slot, int32_t index) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned value. An
    // accepted index 5 reads its member number from bytes 10 and 11.
    if (index < 0 || static_cast<uint32_t>(index) >= memberCount_) {
        return 0;
    }
    return RequestSlot(slot, 1, kArchiveFile, archiveDir_, archiveDirSize_,
                       LeI16(memberTable_, 2 * index));
}

int32_t GmscGraphicResource::RequestImageFile(int32_t slot, int32_t member) {
    return RequestSlot(slot, 2, kImageFile, imageDir_, imageDirSize_, member);
}

// Only leaves a mark; the next StepSlots does the release. A slot that is already ready is not
// affected and needs ReleaseSlot.
void GmscGraphicResource::CancelSlot(int32_t slot) {
    if (slot >= 0 && slot <= 1 && slots_[slot].ready == 0) {
        slots_[slot].cancel = 1;
    }
}

void GmscGraphicResource::ReleaseSlotTextures(GmscImageSlot& s) {
    if (s.textures != nullptr && s.textureCount > 0) {
        TextureWaitGe();
        UnregisterTextures(s.textures, s.textureCount);
    }
    // With the count at 0, a repeated call skips the wait and the unregistering.
    s.textureCount = 0;
    s.entry0 = nullptr;
    s.entry1 = nullptr;
    s.entry0Size = 0;
    s.entry1Size = 0;
    s.sceneData = nullptr;
    s.ready = 0;
}

// May be called on a slot that is already free: each step tests what is held. It also rebuilds the
// table, so callers need not.
int32_t GmscGraphicResource::ReleaseSlot(int32_t slot) {
    if (slot < 0 || slot > 1) {
        return 0;
    }
    GmscImageSlot& s = slots_[slot];
    ReleaseSlotTextures(s);
    if (s.ticket != 0) {
        // A running request is stopped first: nothing may write into the slot afterwards.
        if (gHooks.cancel != nullptr) {
            gHooks.cancel(s.ticket);
        }
        if (gHooks.release != nullptr) {
            gHooks.release(s.ticket);
        }
    }
    // A slot that holds a file is the one that claimed the read buffer. Clearing readBusy_ only
    // here keeps the release of an idle slot from dropping the other slot's claim.
    if (s.file != nullptr) {
        FileRelease(s.file);
        readBusy_ = 0;
    }
    s.file = nullptr;
    s.ticket = 0;
    s.kind = 0;
    s.requested = 0;
    s.cancel = 0;
    RebuildTextureTable();
    return 1;
}

// The byte count and the pack are checked before any entry is taken, so on failure the slot's
// fields are unchanged. A result of 0, also used when there is no result hook, counts as failure.
int32_t GmscGraphicResource::FinishSlot(GmscImageSlot& s, int32_t bytes) {
    if (bytes <= 0 || static_cast<uint32_t>(bytes) > kSlotImageBytes ||
        !DataPack::Check(s.buffer, static_cast<uint32_t>(bytes))) {
        return 0;
    }
    s.entry0 = GmscPackEntry(s.buffer, 0, &s.entry0Size);
    s.entry1 = GmscPackEntry(s.buffer, 1, &s.entry1Size);
    int32_t limit = GmscImageSlot::kMaxTextures;
    if (s.kind == 1) {
        // For kind 1, entry 0 lists table indices for the images of entry 1; images beyond that
        // list have no place in the table and are not registered.
        const int32_t listed = GmscOverrideCount(s.entry0, s.entry0Size);
        limit = listed < limit ? listed : limit;
    } else if (s.entry0 != nullptr && s.entry0Size > 0) {
        s.sceneData = gmsc_scnb_fixup(const_cast<uint8_t*>(s.entry0), s.entry0Size);
    }
    s.textureCount = MakeTextures(s.entry1, s.entry1Size, s.textures, limit);
    s.ready = 1;
    return 1;
}

// Moves each requested slot on by at most one stage per call: the file is read, the worker gets a
// ticket, the result is checked, the slot is ready.
void GmscGraphicResource::StepSlots() {
    int32_t finished = 0;
    for (int32_t i = 0; i < 2; ++i) {
        GmscImageSlot& s = slots_[i];
        if (s.requested == 0 || s.ready != 0) {
            continue;
        }
        if (s.ticket == 0) {
            if (s.cancel != 0) {
                ReleaseSlot(i);  // cancelled before its pack was read
                continue;
            }
            if (FileBase::IsLoaded(s.file) && gHooks.start != nullptr) {
                // A start that returns 0 leaves the ticket at 0, so it is tried again on the next
                // step.
                s.ticket = gHooks.start(s.buffer, kSlotImageBytes, s.file->GetData());
            }
            continue;
        }
        if (s.cancel != 0) {
            // Whatever the worker reports for a cancelled request, its buffer is never read.
            ReleaseSlot(i);
            continue;
        }
        if (gHooks.isDone == nullptr || !gHooks.isDone(s.ticket)) {
            continue;
        }
        // The result must be fetched before the ticket is released. Clearing the ticket then keeps
        // ReleaseSlot from cancelling or releasing it a second time.
        const int32_t bytes = gHooks.result != nullptr ? gHooks.result(s.ticket) : 0;
        if (gHooks.release != nullptr) {
            gHooks.release(s.ticket);
        }
        s.ticket = 0;
        if (s.file != nullptr) {
            FileRelease(s.file);
            s.file = nullptr;
        }
        // The unpacked data now lies in the slot's own buffer, so the other slot may use the read
        // buffer.
        readBusy_ = 0;
        // A failed decompression leaves a partial buffer: the slot is let go.
        if (FinishSlot(s, bytes) == 0) {
            GmscSayOnce(&gSaidSlot, "match scenes: an image pack did not unpack; slot released");
            ReleaseSlot(i);
            continue;
        }
        finished = 1;
    }
    // One rebuild covers both slots; the failure and cancel paths have already rebuilt through
    // ReleaseSlot.
    if (finished != 0) {
        RebuildTextureTable();
    }
}
