/*
 * Holds one emblem design as 23 bounded bytes and turns edits into redraw work. SetByte and
 * SetDesign store values and mark layers in dirty_; once the files have loaded, Update hands the
 * marked layers to the renderer, has it compose the result and clears the marks. IsReady is the
 * gate on that path and also starts the renderer's one-time set-up, so the renderer has to be set
 * before the first successful ready check. The pixel helpers at the end work on the caller's
 * buffers and share no state with the maker.
 */
#include "standard/ui/EmblemDesign.h"

#include <cstring>

#include "standard/sys/FileBase.h"

namespace {

// Largest accepted value of each design byte, inclusive: byte 1 takes 0..3, so 4 is out of range.
// Bytes 9..22 stop at 83, the last index of the 84-entry colour table.
constexpr uint8_t kLimits[kEmblemDesignSize] = {29, 3,  20, 100, 30, 20, 29, 29, 29, 83, 83, 83,
                                                83, 83, 83, 83,  83, 83, 83, 83, 83, 83, 83};
// Layer numbers count from 1, while dirty_ counts from 0. Bytes 9..14 colour layer 1; from byte 15
// on, two bytes share a layer: 15 and 16 layer 2, up to 21 and 22 layer 5.
constexpr uint8_t kLayers[kEmblemDesignSize] = {1, 1, 2, 3, 4, 5, 1, 1, 1, 1, 1, 1,
                                                1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

constexpr uint8_t kPresets[kEmblemPresetCount][kEmblemDesignSize] = {
    {0, 1, 6, 40, 7, 4, 0, 9, 0, 52, 0, 19, 7, 52, 0, 3, 18, 77, 19, 3, 19, 3, 7},
    {20, 1, 16, 42, 0, 0, 0, 0, 7, 79, 0, 54, 0, 5, 77, 17, 19, 18, 20, 3, 19, 3, 7},
    {28, 1, 0, 14, 6, 0, 0, 0, 3, 15, 0, 47, 0, 45, 77, 44, 31, 15, 18, 44, 31, 3, 7},
    {13, 3, 0, 4, 27, 0, 0, 0, 15, 83, 0, 4, 0, 7, 11, 75, 11, 8, 20, 75, 11, 75, 11},
    {25, 3, 20, 10, 16, 0, 0, 15, 8, 4, 0, 4, 7, 7, 4, 3, 18, 16, 5, 3, 18, 3, 18},
    {1, 1, 7, 6, 0, 2, 0, 0, 7, 14, 0, 55, 0, 14, 5, 5, 16, 15, 18, 3, 18, 15, 18},
    {22, 2, 0, 1, 4, 0, 0, 29, 0, 83, 0, 83, 17, 3, 0, 5, 16, 77, 16, 9, 0, 9, 0},
    {9, 2, 1, 0, 5, 11, 0, 0, 14, 15, 0, 83, 0, 83, 77, 16, 20, 77, 16, 17, 20, 78, 83},
    {3, 3, 1, 0, 20, 6, 0, 0, 19, 15, 0, 83, 0, 77, 76, 15, 77, 77, 16, 61, 49, 19, 14},
    {29, 2, 16, 17, 8, 0, 0, 29, 23, 77, 0, 5, 4, 55, 52, 16, 19, 19, 77, 51, 54, 51, 54},
    {22, 2, 14, 19, 10, 0, 0, 0, 4, 3, 0, 45, 0, 45, 47, 17, 77, 19, 20, 45, 55, 45, 55},
    {20, 1, 15, 0, 0, 8, 0, 29, 7, 83, 0, 17, 83, 17, 83, 77, 83, 78, 83, 77, 16, 77, 16},
    {13, 3, 8, 18, 0, 0, 0, 15, 7, 83, 0, 20, 17, 46, 77, 17, 20, 77, 78, 16, 20, 16, 20},
    {0, 1, 17, 0, 12, 0, 0, 19, 0, 4, 0, 77, 52, 46, 77, 16, 17, 83, 78, 45, 47, 45, 47},
    {2, 3, 10, 27, 0, 0, 0, 0, 3, 45, 0, 77, 0, 45, 77, 19, 16, 83, 78, 45, 47, 45, 47},
    {7, 3, 11, 20, 0, 0, 0, 0, 3, 33, 0, 77, 0, 33, 77, 15, 18, 33, 78, 33, 78, 33, 78},
    {4, 3, 5, 63, 0, 3, 0, 0, 24, 83, 0, 3, 0, 68, 77, 19, 15, 77, 77, 25, 34, 25, 34},
    {14, 3, 6, 0, 9, 7, 0, 4, 15, 5, 0, 3, 13, 3, 77, 4, 16, 77, 77, 3, 18, 83, 79},
    {23, 3, 0, 41, 0, 0, 0, 0, 8, 77, 0, 33, 0, 3, 75, 4, 16, 77, 9, 3, 18, 83, 79},
    {4, 2, 9, 16, 15, 10, 0, 4, 14, 16, 0, 25, 22, 77, 25, 17, 20, 17, 77, 25, 77, 82, 77},
};

constexpr int32_t kPartTableSizes[kEmblemPartTables] = {30, 120, 21, 101, 31, 21, 30, 20};

// Where each table starts in the maker's one array of entries.
constexpr int32_t PartTableStart(int32_t table) {
    // Sums the sizes of the tables before this one: table 2 starts at 30 + 120 = 150.
    int32_t start = 0;
    for (int32_t t = 0; t < table; ++t) {
        start += kPartTableSizes[t];
    }
    return start;
}
// The sum must equal kPartImageEntries, the length of partImages_; resizing a table means changing
// both, or the last entries would index past the array.
static_assert(PartTableStart(kEmblemPartTables) == 374);

// The range is tested before the cast because converting a float that does not fit a uint8_t is
// undefined. The fraction is cut off, not rounded.
uint8_t Channel(float v) {
    if (v <= 0.0f) {
        return 0;
    }
    return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
}

EmblemRgba Mix(const EmblemRgba& from, const EmblemRgba& to, float t) {
    auto ch = [t](uint8_t a, uint8_t b) {
        return Channel(static_cast<float>(a) + (static_cast<float>(b) - a) * t);
    };
    return {ch(from.r, to.r), ch(from.g, to.g), ch(from.b, to.b), 255};
}

}  // namespace

int32_t EmblemDesignByteLimit(int32_t n) {
    return n >= 0 && n < kEmblemDesignSize ? kLimits[n] : -1;
}

int32_t EmblemDesignByteLayer(int32_t n) {
    return n >= 0 && n < kEmblemDesignSize ? kLayers[n] : 0;
}

const uint8_t* EmblemPreset(int32_t n) {
    return kPresets[n >= 0 && n < kEmblemPresetCount ? n : 0];
}

int32_t EmblemPartTableSize(int32_t table) {
    return table >= 0 && table < kEmblemPartTables ? kPartTableSizes[table] : 0;
}

EditEmblemMaker::EditEmblemMaker() {
    for (int32_t& id : partImages_) {
        id = -1;
    }
}

bool EditEmblemMaker::SetPartImageId(int32_t table, int32_t index, int32_t id) {
    if (index < 0 || index >= EmblemPartTableSize(table)) {
        return false;
    }
    partImages_[PartTableStart(table) + index] = id;
    return true;
}

bool EditEmblemMaker::SetLayerImageId(int32_t n, int32_t id) {
    if (n < 0 || n >= kLayerImages) {
        return false;
    }
    layerImages_[n] = id;
    return true;
}

int32_t EditEmblemMaker::PartImageId(int32_t table, int32_t index) const {
    const int32_t size = EmblemPartTableSize(table);
    if (size == 0) {
        return -1;
    }
    return partImages_[PartTableStart(table) + (index >= 0 && index < size ? index : 0)];
}

int32_t EditEmblemMaker::BaseFormImageId(int32_t form) const {
    return PartImageId(kEmblemBaseFormImages, form);
}

int32_t EditEmblemMaker::BaseVariantImageId(int32_t form, int32_t variant) const {
    // Form and variant are bounded separately, since an oversized variant would land on another
    // form: form 0 with variant 5 would read entry 5, which is form 1, variant 1.
    form = form >= 0 && form <= 29 ? form : 0;
    variant = variant >= 0 && variant <= 3 ? variant : 0;
    return PartImageId(kEmblemBaseVariantImages, 4 * form + variant);
}

void EditEmblemMaker::SetFiles(FileBase* first, FileBase* second) {
    files_[0] = first;
    files_[1] = second;
    setUp_ = false;
    // The pictures of the old files are not the new files' (set up again once ready).
    for (int32_t& id : partImages_) {
        id = -1;
    }
    for (int32_t& id : layerImages_) {
        id = -1;
    }
}

void EditEmblemMaker::SetByte(int32_t n, int32_t value) {
    if (n < 0 || n >= kEmblemDesignSize) {
        return;
    }
    // Out-of-range values become 0 and are not clamped to the limit: byte 1 given 7 stores 0, not
    // 3.
    const uint8_t stored = value < 0 || value > kLimits[n] ? 0 : static_cast<uint8_t>(value);
    // An unchanged byte marks nothing, so setting the same value every frame costs no redraw.
    if (design_[n] != stored) {
        design_[n] = stored;
        dirty_[kLayers[n] - 1] = true;
    }
}

void EditEmblemMaker::SetDesign(const uint8_t* design) {
    if (design == nullptr) {
        return;
    }
    // A stored or received block indexes part tables and the colour table: each byte is
    // held to its setter's range.
    for (int32_t n = 0; n < kEmblemDesignSize; ++n) {
        design_[n] = design[n] > kLimits[n] ? 0 : design[n];
    }
    for (bool& d : dirty_) {
        d = true;
    }
}

void EditEmblemMaker::SetPreset(int32_t n) {
    SetDesign(EmblemPreset(n));
}

// Once ready, one Update clears the marks and ends the loop. While the files are still loading,
// Update returns at once, the three rounds pass and the design is copied without having been
// drawn.
void EditEmblemMaker::GetDesign(uint8_t* out) {
    for (int32_t i = 0; i < 3 && !IsIdle(); ++i) {
        Update();
    }
    if (out != nullptr) {
        std::memcpy(out, design_, kEmblemDesignSize);
    }
}

bool EditEmblemMaker::IsReady() {
    if (files_[0] == nullptr || !files_[0]->IsLoaded() ||
        (files_[1] != nullptr && !files_[1]->IsLoaded())) {
        return false;
    }
    if (!setUp_) {
        // Set before the call, so a SetUp that asks IsReady again does not start itself a second
        // time.
        setUp_ = true;
        if (renderer_ != nullptr) {
            renderer_->SetUp(*this);
        }
    }
    return true;
}

bool EditEmblemMaker::IsIdle() {
    if (!IsReady()) {
        return false;
    }
    for (bool d : dirty_) {
        if (d) {
            return false;
        }
    }
    return true;
}

void EditEmblemMaker::Update() {
    if (!IsReady()) {
        return;
    }
    bool drawn = false;
    for (int32_t layer = 1; layer <= 5; ++layer) {
        if (dirty_[layer - 1] && renderer_ != nullptr) {
            renderer_->WaitDrawIdle();
            renderer_->RedrawLayer(*this, layer);
            drawn = true;
        }
    }
    if (drawn) {
        renderer_->WaitDrawIdle();
        renderer_->WaitDrawIdle();
        renderer_->Compose(*this);
    }
    for (bool& d : dirty_) {
        d = false;
    }
}

void BuildEmblemRamp(EmblemRgba* out24, const EmblemRgba& q, const EmblemRgba& r) {
    const EmblemRgba black{0, 0, 0, 255};
    for (int32_t i = 0; i <= 7; ++i) {
        out24[i] = Mix(q, r, static_cast<float>(i) / 7.0f);
    }
    // The ranges share an end: j = 0 writes entry 7 again with the same colour r, and j = 8 makes
    // entry 15 black.
    for (int32_t j = 0; j <= 8; ++j) {
        out24[7 + j] = Mix(r, black, static_cast<float>(j) / 8.0f);
    }
    for (int32_t k = 0; k <= 7; ++k) {
        out24[16 + k] = Mix(q, black, static_cast<float>(k) / 7.0f);
    }
}

void BlendEmblemImage(EmblemRgba* image64, const EmblemRgba* source, int32_t width, int32_t height,
                      int32_t x, int32_t y) {
    if (image64 == nullptr || source == nullptr) {
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t i = 0; i < width; ++i) {
            const int32_t tx = x + i;
            const int32_t ty = y + row;
            if (tx < 0 || tx > 63 || ty < 0 || ty > 63) {
                continue;
            }
            const EmblemRgba& s = source[row * width + i];
            EmblemRgba& t = image64[ty * 64 + tx];
            // A fully transparent target takes the source pixel whole, alpha included, instead of
            // being mixed with its unused colour.
            if (t.a == 0) {
                t = s;
                continue;
            }
            const uint32_t sa = s.a;
            auto blend = [sa](uint32_t src, uint32_t dst) {
                // Integer mix weighted by source alpha: 200 over 100 with alpha 128 gives (25600 +
                // 12700) / 255 = 150. The weights add up to 255, so the result fits a byte.
                return static_cast<uint8_t>((src * sa + dst * (255 - sa)) / 255);
            };
            t = {blend(s.r, t.r), blend(s.g, t.g), blend(s.b, t.b), blend(s.a, t.a)};
        }
    }
}

int32_t EmblemPaletteSlot(int32_t n) {
    return n >= 0 && n <= 3 ? 86 + n : 86;
}
