/*
 * Makes player photos by having the studio draw a head into an off-screen target over several
 * frames, then shrinking the result into a slot's texture. Request only records what is wanted;
 * Update, called repeatedly, does the work one step at a time: load the pack, start a photo, wait
 * for its model, count frames, finish. The two slots take turns, because both use the one
 * file-load buffer, which is taken when a photo starts and returned when it ends. The studio is
 * reached through function pointers set beforehand, and those that are null are skipped.
 */
#include "standard/human3d/RenderTextureHumanPhoto.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/QlvManager.h"

namespace {

PhotoStudioServices gStudio;

// The photo pack's three images: the backdrop, the players' overlay, the others' overlay.
constexpr uint32_t kPackOffsets[3] = {0, 4656, 7776};
// The images lie back to back: 4656 + 3120 = 7776, and another 3120 makes the 10896 bytes of the
// pack.
constexpr uint32_t kPackSizes[3] = {4656, 3120, 3120};
constexpr uint32_t kPackBytes = 10896;

void WaitDrawIdle() {
    TextureWaitGe();
}

void Unregister(Texture& t) {
    if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
        gTextureManager->Unregister(t.id);
    }
    t.id = -1;
}

}  // namespace

void RenderTextureHumanPhotoSetServices(const PhotoStudioServices& services) {
    gStudio = services;
}

RenderTextureHumanPhoto::RenderTextureHumanPhoto() = default;

RenderTextureHumanPhoto::~RenderTextureHumanPhoto() {
    Term();
}

void RenderTextureHumanPhoto::Init() {
    width_ = height_ = kSize;
    {
        HeapScope scope(MemRootHeap(kHeapResident));
        for (int32_t s = 0; s < kSlots; ++s) {
            // The null tests here and below let Init run again without allocating or registering
            // anything twice.
            if (slotImage_[s] == nullptr) {
                slotImage_[s] = static_cast<uint8_t*>(
                    MemAllocAligned(kImageBytes, 16, "RenderTextureHumanPhoto", 99));
                std::memset(slotImage_[s], 0, kImageBytes);
            }
            InitSlot(s);
        }
        if (gTextureManager != nullptr) {
            for (TextureTable** t : {&backdropTable_, &playerOverlayTable_, &otherOverlayTable_}) {
                if (*t == nullptr) {
                    *t = gTextureManager->CreateTextureTable(1);
                }
            }
        }
        if (photoPack_ == nullptr && gFileManager != nullptr) {
            photoPack_ = QlvManager::LoadFile(nullptr, kPackFile, MemRootHeap(kHeapResident), 0);
        }
        // The pack may still be loading at this point, so its textures are registered later, from
        // Update.
        packReady_ = 0;
    }
    if (studio_ == 0 && gStudio.createStudio != nullptr) {
        gStudio.createStudio();
        studio_ = 1;
    }
    initialised_ = 1;
    SetPhotoSource(this);
}

void RenderTextureHumanPhoto::InitSlot(int32_t slot) {
    TextureImageBuild(slotImage_[slot], kImageBytes, kSize, kSize, 3, kTextureKindDirect);
    // The header is rebuilt in any case, but a slot registered earlier keeps its texture id.
    if (gTextureManager == nullptr || slotTextureId_[slot] >= 0) {
        return;
    }
    Texture& t = slotTexture_[slot];
    slotTextureId_[slot] = gTextureManager->Register(&t, slotImage_[slot], kImageBytes, 4, 1, 0, 0);
    if (slotTextureId_[slot] >= 0) {
        // Every reader of a 32-bit image (the layouts rebuild it from its header) takes the
        // GE's swizzled layout: the photo is swizzled when it is stored.
        TextureManager::SetSwizzle(&t, 1);
    }
}

void RenderTextureHumanPhoto::Term() {
    if (initialised_ == 0) {
        return;
    }
    if (studio_ != 0 && gStudio.deleteStudio != nullptr) {
        gStudio.deleteStudio();
    }
    studio_ = 0;
    DropWork();
    {
        HeapScope scope(MemRootHeap(kHeapResident));
        for (uint8_t*& image : slotImage_) {
            MemFree(image);
            image = nullptr;
        }
    }
    for (int32_t s = 0; s < kSlots; ++s) {
        Unregister(slotTexture_[s]);
        slotTextureId_[s] = -1;
        request_[s] = {};
        shown_[s] = {};
    }
    // The pack's textures and the tables that refer to them go before the file whose bytes they
    // were registered from.
    for (Texture& t : packTexture_) {
        Unregister(t);
    }
    for (TextureTable** t : {&backdropTable_, &playerOverlayTable_, &otherOverlayTable_}) {
        if (*t != nullptr && gTextureManager != nullptr) {
            gTextureManager->DestroyTextureTable(*t);
        }
        *t = nullptr;
    }
    FileRelease(photoPack_);
    photoPack_ = nullptr;
    packReady_ = 0;
    person_.Release();
    figure_.Release();
    current_ = 0;
    frameCount_ = 0;
    initialised_ = 0;
    // Another source may have been set since Init; that one stays.
    if (GetPhotoSource() == this) {
        SetPhotoSource(nullptr);
    }
}

void RenderTextureHumanPhoto::Request(int32_t kind, int32_t slot, int32_t id) {
    if (!Valid(slot)) {
        return;
    }
    // shown_ outlives the finished photo, so callers may repeat a request every frame without the
    // photo being made again. The edit player is the exception: the same id is rendered anew each
    // time.
    if (shown_[slot].kind == kind && shown_[slot].id == id &&
        !(kind == kPlayerPhoto && id == kEditPlayer)) {
        return;
    }
    // Only the current slot can be in state 1. The work buffer is not returned here; StartPhoto
    // finds work_ still set and uses it for the next photo.
    if (request_[slot].state == 1) {
        // The photo in progress is dropped; the studio stops drawing its figure.
        person_.Release();
        personFile_ = nullptr;
        if (gStudio.setDrawRequest != nullptr) {
            gStudio.setDrawRequest(nullptr, nullptr, nullptr);
        }
        if (gStudio.setRenderTarget != nullptr) {
            gStudio.setRenderTarget(nullptr);
        }
        figure_.Release();
        frameCount_ = 0;
    }
    // request_ is the work still to do and is emptied when the photo ends, while shown_ remembers
    // what the slot was last asked for.
    request_[slot] = {kind, id, 0};
    shown_[slot] = {kind, id, 0};
    ClearSlot(slot);
}

void RenderTextureHumanPhoto::ClearSlot(int32_t slot) {
    if (slotImage_[slot] == nullptr) {
        return;
    }
    // The slot's texture may be in use by the GE, so its pixels are not cleared under it.
    WaitDrawIdle();
    std::memset(slotImage_[slot] + 32, 0, kImageBytes - 32);
}

int32_t RenderTextureHumanPhoto::IsSlotReady(int32_t slot) const {
    // State 1 means in progress. A request that has not been started yet also counts as ready
    // here, so a caller has to ask whether the slot is pending as well.
    return Valid(slot) && request_[slot].state == 1 ? 0 : 1;
}

uint8_t* RenderTextureHumanPhoto::GetSlotTexture(int32_t slot) const {
    return Valid(slot) ? slotImage_[slot] : nullptr;
}

int32_t RenderTextureHumanPhoto::GetSlotTextureId(int32_t slot) const {
    return Valid(slot) ? slotTextureId_[slot] : -1;
}

int32_t RenderTextureHumanPhoto::GetRequestedKind(int32_t slot) const {
    return Valid(slot) ? shown_[slot].kind : 0;
}

int32_t RenderTextureHumanPhoto::GetRequestedPlayer(int32_t slot) const {
    return Valid(slot) ? shown_[slot].id : -1;
}

void RenderTextureHumanPhoto::LoadPack() {
    if (!FileBase::IsLoaded(photoPack_) || gTextureManager == nullptr) {
        return;
    }
    const auto* data = static_cast<const uint8_t*>(photoPack_->GetData());
    if (data == nullptr || photoPack_->GetSize() < static_cast<int32_t>(kPackBytes)) {
        // Update tries again on every call while the pack is not ready; the flag keeps the message
        // to a single line in the log.
        if (!packRefused_) {
            packRefused_ = true;
            std::fprintf(stderr, "photo: file 38 holds %d bytes, not the 10896 of its images\n",
                         photoPack_->GetSize());
        }
        return;
    }
    TextureTable* tables[3] = {backdropTable_, playerOverlayTable_, otherOverlayTable_};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t id = gTextureManager->Register(&packTexture_[i], data + kPackOffsets[i],
                                                     kPackSizes[i], 0, 0, 0, 0);
        if (id < 0) {
            if (!packRefused_) {
                packRefused_ = true;
                std::fprintf(stderr, "photo: image %d of file 38 is no texture\n", i);
            }
            // The images registered before the failing one are taken back, so the next attempt
            // starts from none. If image 2 fails, 0 and 1 are unregistered.
            for (int32_t k = 0; k < i; ++k) {
                Unregister(packTexture_[k]);
            }
            return;
        }
        gTextureManager->CopyTextureObject(tables[i], 0, id);
    }
    packReady_ = 1;
}

void RenderTextureHumanPhoto::Update() {
    if (initialised_ == 0) {
        return;
    }
    if (packReady_ == 0) {
        LoadPack();
        if (packReady_ == 0) {
            return;
        }
    }
    // One call does one thing. With slot 0 current and idle, a request for slot 1 takes one Update
    // to switch, the next to start the photo and later ones to step it. An idle slot 1 falls back
    // to slot 0 without looking whether it has work.
    Slot& r = request_[current_];
    if (r.state == 1) {
        StepPhoto(r);
    } else if (r.kind != 0) {
        StartPhoto(r);
    } else if (current_ == 1) {
        current_ = 0;
    } else if (request_[1].kind != 0) {
        current_ = 1;
    }
}

void RenderTextureHumanPhoto::StartPhoto(Slot& r) {
    // work_ is still set when a request replaced a photo in progress; the buffer is then used
    // again instead of being taken twice.
    if (work_ == nullptr) {
        work_ = static_cast<uint8_t*>(GetMemoryManager().TakeFileLoadBuffer());
        if (work_ == nullptr) {
            return;  // another user holds the buffer: the request waits
        }
    }
    // The file data, the inflated data and the render target are all areas of the one buffer, so
    // none of these pointers is valid once it has been returned.
    inflateBuffer_ = work_;
    fileBuffer_ = work_ + kInflateBytes;
    headVariantBuffer_ = work_ + kHeadVariantOffset;
    renderTarget_ = work_ + kTargetOffset;
    // The scene fills only the photo's corner of the target: the rest reads as black.
    std::memset(renderTarget_, 0, kTargetSize * kTargetSize * 4);
    person_.Release();
    PersonAppearanceRequest q;
    // A kind outside 1 to 3 is loaded as kind 1: kind 5, for example, becomes 1.
    q.kind = r.kind >= 1 && r.kind <= 3 ? r.kind : 1;
    q.id = r.id;
    q.inflateDest = inflateBuffer_;
    q.fileBuffer = fileBuffer_;
    q.headVariantBuffer = headVariantBuffer_;
    q.inflateSize = static_cast<int32_t>(kInflateBytes);
    q.value0 = static_cast<int32_t>(kFileBytes);
    q.value1 = static_cast<int32_t>(kHeadVariantBytes);
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        personFile_ = person_.Request(q);
    }
    // A head archive the disc lacks would keep its load, and every load queued behind it,
    // waiting: that photo is not made.
    const int32_t archive = person_.MainFileId();
    if (gFileDevice != nullptr && archive >= 0 && FileSizeById(archive) < 0) {
        if (!headRefused_) {
            headRefused_ = true;
            std::fprintf(stderr, "photo: file %d is not on the disc; no photo is made\n",
                         static_cast<int>(archive));
        }
        // Emptying the request stops Update from starting it again on every call. shown_ still
        // holds it, so asking for the same photo again does nothing until the slot has been asked
        // for another.
        r = {};
        DropWork();
        return;
    }
    r.state = 1;
    frameCount_ = 0;
}

void RenderTextureHumanPhoto::StepPhoto(Slot& r) {
    // The person's files arrive over several frames; until everything is built, the frame count
    // stays at 0.
    if (person_.Build() != 1) {
        return;
    }
    // This runs once per photo, since the count is raised below in the same call. The studio gets
    // its target before the figure it is to draw.
    if (frameCount_ == 0) {
        if (gStudio.setRenderTarget != nullptr) {
            gStudio.setRenderTarget(renderTarget_);
        }
        figure_.Release();
        CharacterDescription d;
        d.head = static_cast<const WqObject*>(person_.FaceModel());
        d.headTextures = TextureManager::LibraryTable(person_.FaceTextures());
        d.hair = static_cast<const WqObject*>(person_.HairModel());
        d.hairTextures = TextureManager::LibraryTable(person_.HairTextures());
        d.accessory = static_cast<const WqObject*>(person_.HeadVariantModel());
        d.accessoryTextures = TextureManager::LibraryTable(person_.HeadVariantTextures());
        // The head variant is optional; without a model the accessory is switched off.
        d.accessoryOn = person_.HeadVariantModel() != nullptr ? 1 : 0;
        figure_.Setup(&d);
        figure_.headWidth = person_.HeadWidth();
        figure_.SetHeadBlack();
        if (gStudio.setDrawRequest != nullptr) {
            gStudio.setDrawRequest(
                &figure_, backdropTable_,
                r.kind == kPlayerPhoto ? playerOverlayTable_ : otherOverlayTable_);
        }
    }
    // The frame of the setup counts as the first. The wait gives the studio frames in which to
    // draw the figure before the target is read.
    if (++frameCount_ >= kFinishFrames) {
        FinishPhoto(r);
    }
}

void RenderTextureHumanPhoto::FinishPhoto(Slot& r) {
    // The CPU is about to read the target and overwrite the slot's image, so the GE has to be done
    // with both.
    WaitDrawIdle();
    // Filtered in plain rows into the spent inflate area, then swizzled into the slot.
    uint8_t* rows = inflateBuffer_;
    FilterPhoto(renderTarget_, rows);
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            // The filter writes only the three colour bytes, so every alpha is set here: opaque
            // inside the photo's rectangle at the top left, transparent in the rest of the square
            // texture.
            rows[(y * kSize + x) * 4 + 3] = y < kPhotoHeight && x < kPhotoWidth ? 255 : 0;
        }
    }
    // The pixels go behind the 32-byte header. This has to come before current_ changes below, or
    // the photo would land in the other slot.
    TextureSwizzle32(slotImage_[current_] + 32, rows, kSize, kSize);
    r = {};
    // The other slot gets the next turn, so requests that keep coming for one slot cannot hold up
    // the other.
    current_ ^= 1;
    frameCount_ = 0;
    // Last, because the rows and the target both lie in the buffer that is returned here.
    DropWork();
}

void RenderTextureHumanPhoto::DropWork() {
    // The studio is detached first: it must not hold the figure or the target once they are
    // released.
    if (gStudio.setDrawRequest != nullptr) {
        gStudio.setDrawRequest(nullptr, nullptr, nullptr);
    }
    if (gStudio.setRenderTarget != nullptr) {
        gStudio.setRenderTarget(nullptr);
    }
    person_.Release();
    figure_.Release();
    // Term and a failed start come through here too, so there may be no buffer to return.
    if (work_ != nullptr) {
        GetMemoryManager().ReturnFileLoadBuffer(work_);
    }
    work_ = inflateBuffer_ = fileBuffer_ = headVariantBuffer_ = renderTarget_ = nullptr;
    personFile_ = nullptr;
}

// Halves the picture: output pixel (x, y) is the weighted mean of the 3 x 3 source pixels around
// (2x, 2y). Away from the edges the weights add up to 8 + 4 * 2 + 4 * 1 = 20.
void RenderTextureHumanPhoto::FilterPhoto(const uint8_t* source, uint8_t* pixels) {
    static const int32_t kWeight[3][3] = {{1, 2, 1}, {2, 8, 2}, {1, 2, 1}};
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            int32_t sum[3] = {};
            int32_t total = 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                const int32_t sy = 2 * y + dy;
                if (sy < 0 || sy >= kTargetSize) {
                    continue;
                }
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t sx = 2 * x + dx;
                    if (sx < 0 || sx >= kTargetSize) {
                        continue;
                    }
                    const int32_t w = kWeight[dy + 1][dx + 1];
                    const uint8_t* p = source + (sy * kTargetSize + sx) * 4;
                    for (int32_t c = 0; c < 3; ++c) {
                        sum[c] += w * p[c];
                    }
                    // Only weights that were used are counted, so edges do not darken. At the
                    // corner (0, 0) four samples remain with 8 + 2 + 2 + 1 = 13: an even 100 gives
                    // 1300 / 13 = 100, where dividing by 20 would give 65.
                    total += w;
                }
            }
            // Guards the division where no sample fell inside the target; such a pixel comes out
            // black.
            total = total < 1 ? 1 : total;
            uint8_t* d = pixels + (y * kSize + x) * 4;
            for (int32_t c = 0; c < 3; ++c) {
                // A weighted mean of bytes cannot exceed 255, so no clamp is needed; the fraction
                // is cut off.
                d[c] = static_cast<uint8_t>(sum[c] / total);
            }
        }
    }
}
