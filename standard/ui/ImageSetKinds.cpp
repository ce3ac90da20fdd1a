/*
 * Describes each picture kind by a fixed table row and derives archive strides, archive sizes and
 * texture block sizes from it. The palettes are a separate lookup: Load finds the palette file,
 * LoadFrom checks it and keeps one pointer per kind, and CopyPalette hands out the bytes. Those
 * pointers lead into the file's own data, so the file must stay in memory until Term or a new load
 * replaces them.
 */
#include "standard/ui/ImageSetKinds.h"

#include <cstring>

#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace {

const ImageSetKind kKinds[kImageSetKinds] = {
    {"arc_com_tx_nation_flag_l", 4, 32, 32, 32, 22, 126},
    {"arc_com_tx_nation_flag_s", 5, 32, 16, 24, 16, 126},
    {"arc_com_tx_promotion_photo", 8, 128, 128, 121, 83, 65},
    {"arc_com_tx_sponsor_icon", 10, 64, 64, 48, 48, 292},
    {"arc_com_tx_sponsor_logo", 11, 256, 32, 152, 30, 292},
    {"arc_com_tx_sponsor_photo", 12, 128, 128, 121, 67, 292},
    {"arc_com_tx_taikai_logo", 15, 64, 64, 64, 64, 24},
    {"arc_com_tx_taikai_logo_m", 16, 32, 32, 32, 32, 24},
    {"arc_com_tx_taikai_logo_s", 17, 32, 32, 22, 22, 24},
    {"arc_com_tx_team_emblem_L", 18, 64, 64, 64, 64, 238},
    {"arc_com_tx_team_emblem_m", 19, 32, 32, 32, 32, 238},
    {"arc_com_tx_team_emblem_s", 20, 32, 32, 22, 22, 238},
    {"arc_com_tx_play_style_icon", 7, 64, 32, 38, 28, 76},
    {"arc_com_tx_clubhouse_icon", 2, 32, 32, 30, 24, 39},
    {"arc_com_tx_stadium_icon", 13, 32, 32, 30, 24, 43},
    {"arc_com_tx_clubhouse_image", 3, 128, 64, 109, 64, 34},
    {"arc_com_tx_stadium_image", 14, 128, 64, 109, 64, 39},
    {"arc_com_tx_camp_photo", 1, 256, 128, 134, 81, 22},
    {"arc_com_tx_nenpyou_photo", 6, 256, 128, 138, 78, 29},
    {"arc_com_tx_region", 9, 32, 32, 32, 32, 15},
};

// Indexed by kind. The entry can't be worked out from the file id: kind 2 has file 8 and entry 7,
// but kind 3 has file 10 and entry 10.
const int32_t kPaletteEntries[kImageSetKinds] = {3,  4,  7, 10, 11, 12, 13, 14, 15, 16,
                                                 17, 18, 6, 8,  9,  1,  2,  0,  5,  19};

}  // namespace

const ImageSetKind* ImageSetKindInfo(int32_t kind) {
    return kind >= 0 && kind < kImageSetKinds ? &kKinds[kind] : nullptr;
}

// A size that is already a multiple of 16 still gains 16 bytes: 32 x 22 is 704, which gives 720.
uint32_t ImageSetStride(const ImageSetKind& kind) {
    const uint32_t pixels = static_cast<uint32_t>(kind.imageWidth) * kind.imageHeight;
    return (pixels / 16 + 1) * 16;
}

uint32_t ImageSetArchiveSize(const ImageSetKind& kind) {
    return static_cast<uint32_t>(kind.entries) * ImageSetStride(kind);
}

// For kind 0, 32 x 32 pixels plus 1056 give 2080 bytes.
uint32_t ImageSetBlockSize(const ImageSetKind& kind) {
    return static_cast<uint32_t>(kind.textureWidth) * kind.textureHeight + 1056;
}

// Falls back to the first image, not the last. With 126 entries, 125 stays, 126 becomes 0, and -1
// turns into 65535 and then 0.
int32_t ImageSetClampIndex(const ImageSetKind& kind, int32_t n) {
    const int32_t index = static_cast<int32_t>(static_cast<uint16_t>(n));
    return index > kind.entries - 1 ? 0 : index;
}

int32_t ImageSetPaletteEntry(int32_t kind) {
    return kind >= 0 && kind < kImageSetKinds ? kPaletteEntries[kind] : -1;
}

void ImageSetPalettes::Term() {
    for (const uint8_t*& p : palettes_) {
        p = nullptr;
    }
}

void ImageSetPalettes::Load() {
    FileBase* file = FileGetById(kFileId);
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0) {
        return;
    }
    LoadFrom(file->GetData(), static_cast<uint32_t>(file->GetSize()));
}

// A pack that fails the check leaves the earlier pointers as they were.
void ImageSetPalettes::LoadFrom(const void* pack, uint32_t size) {
    if (pack == nullptr || !DataPack::Check(pack, size)) {
        return;
    }
    for (int32_t k = 0; k < kImageSetKinds; ++k) {
        const uint32_t e = static_cast<uint32_t>(kPaletteEntries[k]);
        // The count is tested first, so the size is asked only for an entry that exists.
        const bool whole = e < DataPack::GetCount(pack) &&
                           DataPack::GetEntrySize(pack, static_cast<uint16_t>(e)) >=
                               static_cast<int32_t>(kPaletteBytes);
        palettes_[k] = whole ? DataPack::GetEntry(pack, e) : nullptr;
    }
}

const uint8_t* ImageSetPalettes::Get(int32_t kind) const {
    return kind >= 0 && kind < kImageSetKinds ? palettes_[kind] : nullptr;
}

// The destination needs room for 1024 bytes, which are written in either case.
void ImageSetPalettes::CopyPalette(void* destination, int32_t kind) const {
    const uint8_t* p = Get(kind);
    if (p != nullptr) {
        std::memcpy(destination, p, kPaletteBytes);
    } else {
        std::memset(destination, 0, kPaletteBytes);
    }
}
