/*
 * Shows one picture of a kind as a texture whose header, palette and pixels lie in a single block
 * supplied by the caller. Reset builds and registers the texture on first use and drops a load
 * still under way; the load methods start with it. Load only starts a file read, and PollLoad must
 * be called until the pixels have been copied in, whereas LoadFromPack copies at once from an
 * archive in memory. Both find an entry through the shared archive headers, so those must be set
 * up first. Club emblems may instead bind an image from outside the block.
 */
#include "standard/ui/ImageSetTexture.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_club.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/LoadArchiveEntryFile.h"
#include "standard/sys/TextureImage.h"

// Generated with the sample picture archives (mkdisc --image-tables): per kind the entry
// offsets, the seven header words and the Adler-32 values.
extern const uint32_t* const kImageArchiveTables[kImageSetKinds];
extern const uint32_t kImageArchiveTableWords[kImageSetKinds];
extern const uint32_t kNumberArchiveTable[];
extern const uint32_t kNumberArchiveTableWords;

// While this is null, Load and LoadFromPack fetch no picture.
ImageArchiveHeaders* gImageArchiveHeaders = nullptr;

namespace {

const void* (*gEditedEmblems)(int32_t, int32_t) = nullptr;

// These offsets must agree with the 1056 bytes that ImageSetBlockSize adds to the pixels.
constexpr uint32_t kPaletteOffset = 32;
constexpr uint32_t kPixelOffset = 32 + 1024;

}  // namespace

void ImageSetEditedEmblemSetSource(const void* (*source)(int32_t, int32_t)) {
    gEditedEmblems = source;
}

const void* ImageSetEditedEmblem(int32_t slot, int32_t large) {
    return gEditedEmblems != nullptr ? gEditedEmblems(slot, large) : nullptr;
}

ImageArchiveHeaders::~ImageArchiveHeaders() {
    Term();
}

// Copies the tables end to end into one allocation, so a second call returns early. Positions are
// kept as word indices into it.
void ImageArchiveHeaders::Init() {
    if (words_ != nullptr) {
        return;
    }
    uint32_t total = kNumberArchiveTableWords;
    for (int32_t k = 0; k < kImageSetKinds; ++k) {
        total += kImageArchiveTableWords[k];
    }
    words_ = static_cast<uint32_t*>(MemAllocAligned(total * 4, 16));
    if (words_ == nullptr) {
        return;
    }
    uint32_t at = 0;
    // The offset table lies before the header; the header points at it.
    auto place = [&](const uint32_t* table, uint32_t n) {
        std::memcpy(words_ + at, table, n * 4);
        // A table holds count offsets, 7 header words and count checksums, so 55 words mean 24
        // entries, with the header at word 24 of the table.
        const uint32_t count = (n - 7) / 2;
        const uint32_t header = at + count;
        // The address is known only after the copy, so it is filled in here.
        words_[header + 4] = guest::toGuest(words_ + at);
        at += n;
        return header;
    };
    for (int32_t k = 0; k < kImageSetKinds; ++k) {
        headerAt_[k] = place(kImageArchiveTables[k], kImageArchiveTableWords[k]);
    }
    numberAt_ = place(kNumberArchiveTable, kNumberArchiveTableWords);
}

// Headers and checksum tables handed out earlier point into this memory and must not be used
// afterwards.
void ImageArchiveHeaders::Term() {
    if (words_ != nullptr) {
        MemFree(words_);
        words_ = nullptr;
    }
}

const void* ImageArchiveHeaders::Header(int32_t kind) const {
    return words_ != nullptr && kind >= 0 && kind < kImageSetKinds ? words_ + headerAt_[kind]
                                                                   : nullptr;
}

// The checksums follow directly after the 7 header words.
const uint32_t* ImageArchiveHeaders::AdlerTable(int32_t kind) const {
    return words_ != nullptr && kind >= 0 && kind < kImageSetKinds ? words_ + headerAt_[kind] + 7
                                                                   : nullptr;
}

const void* ImageArchiveHeaders::NumberHeader() const {
    return words_ != nullptr ? words_ + numberAt_ : nullptr;
}

const uint32_t* ImageArchiveHeaders::NumberAdlerTable() const {
    return words_ != nullptr ? words_ + numberAt_ + 7 : nullptr;
}

// The kind must be 0 to 19, since its table row is used unchecked. The storage must hold
// ImageSetBlockSize bytes, is cleared here and is not freed by Release.
ImageSetTexture::ImageSetTexture(int32_t kind, uint8_t* storage)
    : block(storage), kindNumber(kind) {
    const ImageSetKind& k = *ImageSetKindInfo(kind);
    blockSize = static_cast<int32_t>(ImageSetBlockSize(k));
    archiveFileId = k.fileId;
    textureWidth = k.textureWidth;
    textureHeight = k.textureHeight;
    imageWidth = k.imageWidth;
    imageHeight = k.imageHeight;
    std::memset(block, 0, static_cast<size_t>(blockSize));
}

ImageSetTexture::~ImageSetTexture() {
    Release();
}

// The palette is copied only when the texture is built, so palettes loaded later don't reach it
// until Release has run and the next Reset builds it again.
void ImageSetTexture::CreateTexture() {
    if (created != 0) {
        return;
    }
    TextureImageBuild(block, static_cast<uint32_t>(blockSize), textureWidth, textureHeight, 3,
                      kTextureKindPalette32);
    if (gImageSetPalettes != nullptr) {
        gImageSetPalettes->CopyPalette(block + kPaletteOffset, kindNumber);
    }
    RegisterTexture();
    created = 1;
}

void ImageSetTexture::RegisterTexture() {
    if (ready == 1 || gTextureManager == nullptr) {
        return;
    }
    gTextureManager->Register(&texture, block, static_cast<uint32_t>(blockSize), 0, 0, 0, 0);
    TextureManager::SetSwizzle(&texture, 0);
    textureId = texture.id;
}

void ImageSetTexture::Reset() {
    CreateTexture();
    ready = 0;
    if (pendingFile != nullptr) {
        FileRelease(pendingFile);
        pendingFile = nullptr;
    }
}

// Clears from byte 1056 on, so the header and palette stay.
void ImageSetTexture::ClearImage() {
    TextureWaitGe();
    std::memset(block + kPixelOffset, 0, size_t(textureWidth) * textureHeight);
}

// Source rows are packed at the image width and texture rows at the texture width. For kind 1, row
// 1 is read at byte 24 and written at byte 32. The image must not be wider than the texture.
void ImageSetTexture::CopyImage(const uint8_t* source) {
    if (source == nullptr) {
        return;
    }
    uint8_t* pixels = block + kPixelOffset;
    for (uint32_t i = 0; i < textureHeight && i < imageHeight; ++i) {
        std::memcpy(pixels + i * textureWidth, source + i * imageWidth, imageWidth);
    }
}

int32_t ImageSetTexture::ClampIndex(int32_t n) const {
    return ImageSetClampIndex(*ImageSetKindInfo(kindNumber), n);
}

// The picture is blank until PollLoad has copied the new one.
void ImageSetTexture::Load(int32_t n, CHeap* heap) {
    Reset();
    ClearImage();
    n = ClampIndex(n);
    if (pendingFile == nullptr && gImageArchiveHeaders != nullptr) {
        header = gImageArchiveHeaders->Header(kindNumber);
        pendingFile = LoadArchiveEntryFile(nullptr, archiveFileId, header, static_cast<uint16_t>(n),
                                           gImageArchiveHeaders->AdlerTable(kindNumber), heap, 0);
    }
}

// Returns 1 once the picture is in place. The pixels are copied before the file is released,
// because the source pointer leads into its data.
int32_t ImageSetTexture::PollLoad() {
    if (ready == 0 && pendingFile != nullptr && pendingFile->IsLoaded()) {
        imageSource = static_cast<const uint8_t*>(pendingFile->GetData());
        CopyImage(imageSource);
        ready = 1;
        FileRelease(pendingFile);
        pendingFile = nullptr;
        // The entry's bytes went with the file.
        imageSource = nullptr;
    }
    return ready;
}

// Uses the header kept in memory to find the entry, so the archive itself holds just the picture
// data.
void ImageSetTexture::LoadFromPack(int32_t n, const void* archive) {
    Reset();
    if (archive == nullptr || gImageArchiveHeaders == nullptr) {
        return;
    }
    header = gImageArchiveHeaders->Header(kindNumber);
    n = ClampIndex(n);
    imageSource = static_cast<const uint8_t*>(archive) +
                  DataPack::GetEntryOffset(header, static_cast<uint16_t>(n));
    CopyImage(imageSource);
}

// The level is held to 0 to 3: first 8 with level 7 loads entry 11, and with level -2 entry 8.
void ImageSetTexture::LoadLevelFromPack(int32_t first, int32_t level, const void* archive) {
    LoadFromPack(first + (level < 0 ? 0 : level > 3 ? 3 : level), archive);
}

// The id goes back to 0, which may belong to another texture, so it is unregistered only if it
// still leads to this one. A repeated call therefore does no harm.
void ImageSetTexture::Release() {
    if (gTextureManager != nullptr && textureId >= 0 &&
        gTextureManager->Find(textureId) == &texture) {
        gTextureManager->Unregister(textureId);
    }
    if (pendingFile != nullptr) {
        FileRelease(pendingFile);
    }
    ready = 0;
    textureId = 0;
    imageSource = nullptr;
    pendingFile = nullptr;
    created = 0;
}

void ImageSetTexture::LoadClubEmblem(int32_t club, CHeap* heap, const void* archive,
                                     bool fromPack) {
    Reset();
    if (!fromPack) {
        ClearImage();
    }
    int32_t e = sim_club_record_word0(club);
    // A record value of 0 is kept only for club 0; other clubs with 0 take the edited emblem of
    // slot 0.
    if (e == 0 && club != 0) {
        e = 226;
    }
    const bool large = kindNumber != 11;
    // The L kind binds with modes (0, 0); M and S with (1, 1) edited and (1, 0) own.
    const int32_t mode = kindNumber == 9 ? 0 : 1;
    // Value 231 selects slot 1, the other two slot 0. The texture is bound straight to the edited
    // image, so no file is read and it is ready at once.
    if (e == 226 || e == 230 || e == 231) {
        const int32_t slot = e == 231 ? 1 : 0;
        const void* image = ImageSetEditedEmblem(slot, large ? 1 : 0);
        if (gTextureManager != nullptr && image != nullptr &&
            gTextureManager->SetImage(&texture, image, large ? 16416u : 4128u, mode,
                                      kindNumber == 9 ? 0 : 1)) {
            TextureManager::SetSwizzle(&texture, 1);
            ready = 1;
            return;
        }
        std::fprintf(stderr, "image set: edited emblem %d has no image; nothing is shown\n",
                     static_cast<int>(slot));
        return;
    }
    // An earlier edited emblem may have left the texture bound to its own image, so it is pointed
    // back at the block before the pixels are loaded there.
    if (gTextureManager != nullptr) {
        gTextureManager->SetImage(&texture, block, static_cast<uint32_t>(blockSize), mode, 0);
    }
    TextureManager::SetSwizzle(&texture, 0);
    if (fromPack) {
        LoadFromPack(e, archive);
    } else {
        Load(e, heap);
    }
}
