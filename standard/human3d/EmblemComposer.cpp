/*
 * Draws a club emblem in software from a design's bytes and keeps finished emblems in slots. The
 * composer's SetUp registers the part pictures and gives the maker their texture ids; RedrawLayer
 * then paints the base or one figure into its own work image, and Compose stacks those into the
 * large emblem and a reduced one. EmblemImageBuild wraps this for one build: Start, Settled until
 * it returns true, then Finish, which copies the result into a slot of EditEmblemManager. The part
 * pictures are used in place inside the loaded files, so the files must outlive the composer's
 * tables.
 */
#include "standard/human3d/EmblemComposer.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/QlvManager.h"

namespace {

// The emblem colours: hue row x 7 + shade column, light to dark.
constexpr uint8_t kEmblemColours[84][3] = {
    {255, 191, 191}, {255, 128, 128}, {255, 64, 64},   {255, 0, 0},     {191, 0, 0},
    {127, 0, 0},     {63, 0, 0},      {255, 222, 191}, {255, 175, 96},  {255, 127, 0},
    {255, 96, 0},    {255, 64, 0},    {182, 48, 0},    {109, 32, 0},    {255, 255, 191},
    {255, 255, 128}, {255, 255, 64},  {255, 222, 0},   {255, 191, 0},   {192, 141, 0},
    {128, 91, 0},    {222, 255, 191}, {190, 255, 128}, {159, 255, 64},  {127, 255, 0},
    {95, 191, 0},    {63, 127, 0},    {31, 63, 0},     {191, 255, 191}, {127, 255, 127},
    {63, 255, 63},   {0, 223, 0},     {0, 191, 0},     {0, 127, 0},     {0, 63, 0},
    {191, 255, 238}, {127, 255, 223}, {63, 255, 207},  {0, 255, 191},   {0, 191, 143},
    {0, 127, 95},    {0, 63, 47},     {191, 222, 255}, {127, 190, 255}, {63, 159, 255},
    {0, 127, 255},   {0, 95, 191},    {0, 63, 127},    {0, 31, 63},     {191, 191, 255},
    {127, 127, 255}, {63, 63, 255},   {31, 31, 223},   {0, 0, 191},     {0, 0, 127},
    {0, 0, 63},      {222, 191, 255}, {190, 127, 255}, {159, 63, 255},  {127, 0, 255},
    {95, 0, 191},    {63, 0, 127},    {31, 0, 63},     {255, 191, 255}, {255, 127, 255},
    {255, 63, 255},  {255, 0, 255},   {191, 0, 191},   {127, 0, 127},   {63, 0, 63},
    {255, 191, 222}, {255, 127, 190}, {255, 63, 159},  {255, 0, 127},   {191, 0, 90},
    {127, 0, 54},    {63, 0, 16},     {255, 255, 255}, {213, 213, 213}, {170, 170, 170},
    {127, 127, 127}, {85, 85, 85},    {43, 43, 43},    {0, 0, 0},
};

// The index is row x 7 + column: 16 is row 2, column 2, which gives 255, 255, 64. An index outside
// 0-83 falls back to entry 0, so a bad design byte still yields an opaque colour.
EmblemRgba EmblemColour(int32_t n) {
    const uint8_t* c = kEmblemColours[n >= 0 && n < 84 ? n : 0];
    return {c[0], c[1], c[2], 255};
}

// Width and height of the work images.
constexpr int32_t kWorkSize[EmblemComposer::kWorkImages][2] = {{64, 64}, {64, 64}, {64, 32},
                                                               {32, 32}, {64, 64}, {64, 64}};
constexpr int32_t kLayerSlot = 86;  // palette slots 86..89 of layers 1..4
constexpr int32_t kPaletteEntry = 4;

// Only these two kinds have 8-bit index pixels, which is what IndexPixels expects of a picture.
bool IsIndexImage(const uint8_t* image) {
    const uint32_t kind = TextureImageKind(image);
    return kind == kTextureKindIndex8 || kind == kTextureKindPalette32;
}

// Unswizzled index pixels of a picture of w x h.
void IndexPixels(uint8_t* out, const uint8_t* image, int32_t w, int32_t h) {
    // The cast is there for the accessor's signature; the picture is only read.
    uint8_t* pixels = TextureImageIndexPixels(const_cast<uint8_t*>(image));
    TextureUnswizzle8(out, pixels, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
}

// Canvases are plain rows of RGBA while the images hold swizzled pixels, so every write to an
// image goes through here and every read back through LoadCanvas. The size must be that of the
// image.
void StoreCanvas(uint8_t* image, const EmblemRgba* canvas, int32_t w, int32_t h) {
    TextureImageClearPixels(image);
    TextureSwizzle32(TextureImagePixels(image), canvas, static_cast<uint32_t>(w),
                     static_cast<uint32_t>(h));
}

void LoadCanvas(EmblemRgba* canvas, uint8_t* image, int32_t w, int32_t h) {
    TextureUnswizzle32(canvas, TextureImagePixels(image), static_cast<uint32_t>(w),
                       static_cast<uint32_t>(h));
}

void Refused(const char* what, int32_t entry) {
    std::fprintf(stderr, "emblem parts: %s %d is damaged; its pictures stay unregistered\n", what,
                 static_cast<int>(entry));
}

}  // namespace

// One table's pictures: the entry of the part file (-1: the preset file itself), the size of
// its pictures (0: any) and the palette slot they draw through (-1: their own palette).
struct EmblemComposer::PartSource {
    int32_t table;
    int32_t entry;
    int32_t width, height;
    int32_t slot;
};

namespace {

constexpr int32_t kSources = 8;

}  // namespace

EmblemComposer::~EmblemComposer() {
    Term();
}

// Can be called again: images that already exist are kept. On a failed allocation it returns false
// with the earlier images still held, and Term frees them.
bool EmblemComposer::Init(CHeap* heap) {
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    HeapScope scope(heap_);
    for (int32_t n = 0; n < kWorkImages; ++n) {
        if (work_[n] != nullptr) {
            continue;
        }
        const uint32_t w = static_cast<uint32_t>(kWorkSize[n][0]);
        const uint32_t h = static_cast<uint32_t>(kWorkSize[n][1]);
        // Four bytes a pixel plus the header, so a 64 x 64 image has 16384 pixel bytes and the 64
        // x 32 one 8192.
        const uint32_t bytes = w * h * 4 + kTextureImageHeaderSize;
        work_[n] = static_cast<uint8_t*>(MemAllocAligned(bytes, 16));
        if (work_[n] == nullptr) {
            return false;
        }
        TextureImageBuild(work_[n], bytes, w, h, 3, kTextureKindDirect);
        if (gTextureManager != nullptr) {
            gTextureManager->Register(&workTextures_[n], work_[n], bytes, 1, 1, 0, 0);
            TextureManager::SetSwizzle(&workTextures_[n], 1);
        }
    }
    if (small_ == nullptr) {
        small_ = static_cast<uint8_t*>(MemAllocAligned(kSmallBytes, 16));
        if (small_ == nullptr) {
            return false;
        }
        TextureImageBuild(small_, kSmallBytes, 32, 32, 3, kTextureKindDirect);
    }
    return true;
}

void EmblemComposer::Term() {
    auto unregister = [](Texture& t) {
        // The id is given back only if the manager still has this very texture under it; otherwise
        // the id may by now belong to another texture, which must stay registered.
        if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
            gTextureManager->Unregister(t.id);
        }
        t.id = -1;
    };
    for (Texture& t : workTextures_) {
        unregister(t);
    }
    // Textures leave the manager before their array is deleted, since the manager holds pointers
    // to them. The picture pointers in images_ belong to the files, so only the array that holds
    // them is freed.
    for (int32_t table = 0; table < kEmblemPartTables; ++table) {
        if (textures_[table] != nullptr) {
            for (int32_t i = 0; i < EmblemPartTableSize(table); ++i) {
                unregister(textures_[table][i]);
            }
        }
        delete[] textures_[table];
        delete[] images_[table];
        textures_[table] = nullptr;
        images_[table] = nullptr;
    }
    // The heap is set by Init, and without an Init there are no images to free. heap_ itself is
    // kept, so SetUp and a later Init still have a heap.
    if (heap_ != nullptr) {
        HeapScope scope(heap_);
        for (uint8_t*& w : work_) {
            MemFree(w);
            w = nullptr;
        }
        MemFree(small_);
        small_ = nullptr;
    }
    registered_ = 0;
    paletteLoaded_ = false;
}

void EmblemComposer::WaitDrawIdle() {
    TextureWaitGe();
}

// Needs the work textures from Init and the loaded files in the maker. A damaged part file ends it
// early, while a damaged table costs only that table: its pictures stay null and the builders skip
// what they cannot find.
void EmblemComposer::SetUp(EditEmblemMaker& maker) {
    // Tables in the maker's order: base forms, variants, the four figures, the region
    // patterns, the presets (file 23).
    static constexpr PartSource kTables[kSources] = {
        {kEmblemBaseFormImages, 0, 64, 64, -1}, {kEmblemBaseVariantImages, 2, 64, 64, -1},
        {kEmblemFigure2Images, 7, 64, 32, 86},  {kEmblemFigure3Images, 3, 32, 32, 87},
        {kEmblemFigure4Images, 1, 64, 64, 88},  {kEmblemFigure5Images, 6, 64, 64, 89},
        {kEmblemChoiceImages, 5, 64, 64, -1},   {kEmblemPresetImages, -1, 0, 0, -1},
    };
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    // The work images are the maker's layer images in the same order.
    for (int32_t n = 0; n < kWorkImages; ++n) {
        maker.SetLayerImageId(n, workTextures_[n].id);
    }
    FileBase* parts = maker.File(0);
    const uint8_t* pack =
        parts != nullptr ? static_cast<const uint8_t*>(parts->GetData()) : nullptr;
    const uint32_t size = parts != nullptr ? static_cast<uint32_t>(parts->GetSize()) : 0;
    // Eight entries are required because the tables below, together with the palette entry, use
    // entries 0 to 7.
    if (pack == nullptr || !DataPack::Check(pack, size) || DataPack::GetCount(pack) < 8) {
        Refused("file", kPartFile);
        return;
    }
    // The layer palette template (entry 0 of entry 4) into slots 86..89.
    const uint8_t* palettes = DataPack::GetEntry(pack, kPaletteEntry);
    const uint32_t palettesSize =
        static_cast<uint32_t>(DataPack::GetEntrySize(pack, kPaletteEntry));
    if (DataPack::Check(palettes, palettesSize) && DataPack::GetCount(palettes) >= 1) {
        const uint8_t* chunk = DataPack::GetEntry(palettes, 0);
        const uint32_t chunkSize = static_cast<uint32_t>(DataPack::GetEntrySize(palettes, 0));
        // The limit of 256 bytes matches the buffer into which BuildLayer copies the template
        // before it puts the ramp in.
        if (PaletteSlots::IsPaletteEntry(chunk, chunkSize) && chunkSize <= 256) {
            std::memcpy(paletteTemplate_, chunk, chunkSize);
            paletteLoaded_ = true;
            for (int32_t s = 0; s < 4 && gPaletteSlots != nullptr; ++s) {
                gPaletteSlots->SetLargeFromEntry(kLayerSlot + s, chunk);
            }
        }
    }
    if (!paletteLoaded_) {
        Refused("palette entry", kPaletteEntry);
    }
    for (const PartSource& source : kTables) {
        if (source.entry >= 0) {
            const uint8_t* entry = DataPack::GetEntry(pack, static_cast<uint32_t>(source.entry));
            RegisterTable(maker, source, entry,
                          static_cast<uint32_t>(
                              DataPack::GetEntrySize(pack, static_cast<uint16_t>(source.entry))));
        } else if (FileBase* presets = maker.File(1); presets != nullptr) {
            // The preset file is itself the pack of pictures, so it is passed whole. Without it
            // the preset table stays unregistered and the rest works as before.
            RegisterTable(maker, source, static_cast<const uint8_t*>(presets->GetData()),
                          static_cast<uint32_t>(presets->GetSize()));
        }
    }
}

// Registers one table's pictures and reports their ids to the maker. The pack must hold at least
// as many entries as the table; a single bad picture is skipped without shifting the indices of
// the others.
void EmblemComposer::RegisterTable(EditEmblemMaker& maker, const PartSource& source,
                                   const uint8_t* pack, uint32_t size) {
    const int32_t count = EmblemPartTableSize(source.table);
    const int32_t what = source.entry >= 0 ? source.entry : kPresetFile;
    if (pack == nullptr || !DataPack::Check(pack, size) ||
        DataPack::GetCount(pack) < static_cast<uint32_t>(count)) {
        Refused(source.entry >= 0 ? "entry" : "file", what);
        return;
    }
    // The empty brackets zero the array, so a picture refused below reads as null in PartImage.
    images_[source.table] = new const uint8_t*[static_cast<size_t>(count)]();
    textures_[source.table] = new Texture[static_cast<size_t>(count)];
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* image = DataPack::GetEntry(pack, static_cast<uint32_t>(i));
        const uint32_t bytes = static_cast<uint32_t>(DataPack::GetEntrySize(pack, uint16_t(i)));
        // The size is tested first, so that header fields are read only from an entry large enough
        // to have a header.
        const bool sized = bytes >= kTextureImageHeaderSize && TextureImageIsValid(image);
        const uint32_t w = sized ? TextureImageWidth(image) : 0;
        const uint32_t h = sized ? TextureImageHeight(image) : 0;
        const uint32_t pixelBytes =
            sized ? TextureImageSize(w, h, TextureImagePixelFormat(image) | TextureImageKind(image))
                  : 0;
        // Header, palette and pixels together must lie within the entry. Where the table fixes a
        // size, the picture must match it exactly and be indexed, because the builders unswizzle
        // that many index pixels without looking at the header again. Presets have width 0 and may
        // be of any size.
        const bool fits =
            pixelBytes > 0 &&
            kTextureImageHeaderSize + TextureImagePaletteSize(image) + pixelBytes <= bytes &&
            (source.width == 0 ||
             (int32_t(w) == source.width && int32_t(h) == source.height && IsIndexImage(image)));
        if (!fits) {
            std::fprintf(stderr, "emblem parts: picture %d of %s %d refused\n", static_cast<int>(i),
                         source.entry >= 0 ? "entry" : "file", static_cast<int>(what));
            continue;
        }
        Texture& t = textures_[source.table][i];
        if (gTextureManager == nullptr ||
            gTextureManager->Register(&t, image, bytes, 1, 1, 0, 0) < 0) {
            continue;
        }
        TextureManager::SetSwizzle(&t, 1);
        // Figure pictures draw through the shared palette slot instead of their own palette, so
        // their colours follow the slot when BuildLayer refills it.
        if (source.slot >= 0 && gPaletteSlots != nullptr && t.table != nullptr) {
            TextureManager::SetTablePalette(t.table, 0, gPaletteSlots->GetLarge(source.slot));
        }
        // Set only after registration has succeeded, so a picture that PartImage returns also has
        // a texture.
        images_[source.table][i] = image;
        maker.SetPartImageId(source.table, i, t.id);
        ++registered_;
    }
}

const uint8_t* EmblemComposer::PartImage(int32_t table, int32_t index) const {
    if (table < 0 || table >= kEmblemPartTables || images_[table] == nullptr || index < 0 ||
        index >= EmblemPartTableSize(table)) {
        return nullptr;
    }
    return images_[table][index];
}

// The maker's layer number is also the number of the work image: 1 is the base, and 2 to 5 are
// figure layers 1 to 4. Layer 3, for example, becomes BuildLayer 2 and is drawn into work_[3],
// which is 32 x 32. Layer 0 is the composed result, so nothing is redrawn for it.
void EmblemComposer::RedrawLayer(EditEmblemMaker& maker, int32_t layer) {
    if (layer == 1) {
        BuildBase(maker.Design());
    } else if (layer >= 2 && layer <= 5) {
        BuildLayer(maker.Design(), layer - 1);
    }
}

// Paints the base in two passes: the form through its own palette, then the variant picture as a
// map that says which of three region patterns covers each pixel. If the form's picture is
// missing, the work image keeps its former content.
void EmblemComposer::BuildBase(const uint8_t* d) {
    uint8_t* target = work_[1];
    const uint8_t* shape = PartImage(kEmblemBaseFormImages, d[0]);
    if (target == nullptr || shape == nullptr) {
        return;
    }
    // The static buffers keep about 36 KB off the stack, but they are shared by all composers, so
    // two calls must not overlap.
    static EmblemRgba canvas[64 * 64];
    static uint8_t shapeIndex[64 * 64], variant[64 * 64], patterns[3][64 * 64];
    IndexPixels(shapeIndex, shape, 64, 64);
    const uint8_t* palette = TextureImagePalette(const_cast<uint8_t*>(shape));
    for (int32_t p = 0; p < 64 * 64; ++p) {
        const uint8_t* c = palette != nullptr ? palette + 4 * shapeIndex[p] : nullptr;
        canvas[p] = c != nullptr ? EmblemRgba{c[0], c[1], c[2], c[3]} : EmblemRgba{0, 0, 0, 0};
    }
    // Each base form has four variants in a row: form 3 with variant 2 is picture 14.
    const uint8_t* variantImage = PartImage(kEmblemBaseVariantImages, d[0] * 4 + d[1]);
    if (variantImage != nullptr) {
        IndexPixels(variant, variantImage, 64, 64);
        bool havePattern[3];
        for (int32_t k = 0; k < 3; ++k) {
            const uint8_t* pattern = PartImage(kEmblemChoiceImages, d[6 + k]);
            havePattern[k] = pattern != nullptr;
            if (pattern != nullptr) {
                IndexPixels(patterns[k], pattern, 64, 64);
            }
        }
        for (int32_t p = 0; p < 64 * 64; ++p) {
            const int32_t k = variant[p];
            // The variant's index values 0 to 2 name a region. Any other value, or a region whose
            // pattern is missing, leaves the form's own colour in place.
            if (k > 2 || !havePattern[k]) {
                continue;
            }
            const uint8_t v = patterns[k][p];
            // Region k takes its two colours from design bytes 9 + 2k and 10 + 2k, so region 2
            // uses bytes 13 and 14. Pattern values above 1 become opaque black.
            canvas[p] = v == 0   ? EmblemColour(d[9 + 2 * k])
                        : v == 1 ? EmblemColour(d[10 + 2 * k])
                                 : EmblemRgba{0, 0, 0, 255};
        }
    }
    StoreCanvas(target, canvas, 64, 64);
}

// Colours one figure by writing a ramp between two design colours into the layer's palette slot,
// then turning the indexed picture into RGBA in the work image.
void EmblemComposer::BuildLayer(const uint8_t* d, int32_t layer) {
    // Layer 1..4: design byte 1 + layer, colours 13 + 2 x layer and 14 + 2 x layer.
    uint8_t* target = work_[1 + layer];
    // Relies on the four figure tables having consecutive numbers in layer order.
    const int32_t table = kEmblemFigure2Images + layer - 1;
    const uint8_t* image = PartImage(table, d[1 + layer]);
    if (target == nullptr || image == nullptr) {
        return;
    }
    const int32_t w = kWorkSize[1 + layer][0];
    const int32_t h = kWorkSize[1 + layer][1];
    const int32_t slot = kLayerSlot + layer - 1;
    EmblemRgba ramp[24];
    // Layer 1 reads design bytes 15 and 16, layer 4 bytes 21 and 22, which follow directly on the
    // base's region colours.
    BuildEmblemRamp(ramp, EmblemColour(d[13 + 2 * layer]), EmblemColour(d[14 + 2 * layer]));
    if (gPaletteSlots != nullptr && paletteLoaded_) {
        uint8_t entry[256];
        std::memcpy(entry, paletteTemplate_, sizeof entry);
        // The colours start at byte 16 of the entry and the ramp fills 96 bytes, up to byte 111.
        // The rest of the template stays as loaded.
        std::memcpy(entry + 16, ramp, sizeof ramp);
        // The ramp's 24 colours, whatever the template holds.
        uint16_t count;
        std::memcpy(&count, entry + 12, 2);
        if (count < 24) {
            count = 24;
            std::memcpy(entry + 12, &count, 2);
        }
        gPaletteSlots->SetLargeColours(slot, entry, 0, 24);
    }
    // The colours are read back from the slot, so indices above the ramp take whatever the slot
    // holds there. With no palette slots the ramp is used directly, and indices from 24 up turn
    // transparent.
    const uint8_t* colours = gPaletteSlots != nullptr ? gPaletteSlots->GetLarge(slot) : nullptr;
    static uint8_t index[64 * 64];
    static EmblemRgba canvas[64 * 64];
    IndexPixels(index, image, w, h);
    for (int32_t p = 0; p < w * h; ++p) {
        if (colours != nullptr) {
            const uint8_t* c = colours + 4 * index[p];
            canvas[p] = {c[0], c[1], c[2], c[3]};
        } else {
            canvas[p] = index[p] < 24 ? ramp[index[p]] : EmblemRgba{0, 0, 0, 0};
        }
    }
    StoreCanvas(target, canvas, w, h);
}

// Only stacks what is already in the work images, so each changed layer must go through
// RedrawLayer first. The base image is required; the figure layers are optional.
void EmblemComposer::Compose(EditEmblemMaker& maker) {
    const uint8_t* d = maker.Design();
    static EmblemRgba canvas[64 * 64];
    static EmblemRgba layer[64 * 64];
    if (work_[0] == nullptr || work_[1] == nullptr) {
        return;
    }
    LoadCanvas(canvas, work_[1], 64, 64);
    // Layer 2 (32 x 32) at (16, 16), then layers 4, 3 and 1 at the corner; a choice of 0 is no
    // layer.
    static constexpr int32_t kOrder[4][3] = {{2, 16, 16}, {4, 0, 0}, {3, 0, 0}, {1, 0, 0}};
    for (const auto& [n, x, y] : kOrder) {
        // The choice is tested because BuildLayer does not clear a work image: an older figure may
        // still be in it when the design has none.
        if (d[1 + n] == 0 || work_[1 + n] == nullptr) {
            continue;
        }
        const int32_t w = kWorkSize[1 + n][0];
        const int32_t h = kWorkSize[1 + n][1];
        LoadCanvas(layer, work_[1 + n], w, h);
        // At offset 16 the 32-pixel picture covers pixels 16 to 47 and so sits in the middle of
        // the 64 x 64 canvas.
        BlendEmblemImage(canvas, layer, w, h, x, y);
    }
    StoreCanvas(work_[0], canvas, 64, 64);
    if (small_ != nullptr) {
        static EmblemRgba small[32 * 32];
        // Shrinks the emblem into the top left 22 x 22 pixels of the small image by picking single
        // source pixels; the rest is transparent. Column 10 reads source column 30 and column 20
        // reads 60. Column 21 would give 64, one past the row, so it is held at 63.
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                const int32_t sx = x * 64 / 21 < 63 ? x * 64 / 21 : 63;
                const int32_t sy = y * 64 / 21 < 63 ? y * 64 / 21 : 63;
                small[y * 32 + x] =
                    x > 21 || y > 21 ? EmblemRgba{0, 0, 0, 0} : canvas[sy * 64 + sx];
            }
        }
        StoreCanvas(small_, small, 32, 32);
    }
}

// A mission's emblem build.

void EmblemImageBuild::Start(EditEmblemMaker& maker, CHeap* heap, bool presets) {
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    HeapScope scope(heap_);
    if (parts_ == nullptr && FileSizeById(EmblemComposer::kPartFile) >= 0) {
        composer_.Init(heap_);
        parts_ = QlvManager::LoadFile(nullptr, EmblemComposer::kPartFile, heap_, 0);
    }
    // Presets are asked for only alongside the part file, as nothing can be drawn from them alone.
    if (presets && parts_ != nullptr && presets_ == nullptr &&
        FileSizeById(EmblemComposer::kPresetFile) >= 0) {
        presets_ = QlvManager::LoadFile(nullptr, EmblemComposer::kPresetFile, heap_, 0);
    }
    maker.SetFiles(parts_, presets_);
    maker.SetRenderer(&composer_);
}

// True means that waiting is over, not that an emblem exists: it is also returned when the part
// file is missing or failed. Finish therefore asks the maker again before it copies anything.
bool EmblemImageBuild::Settled(EditEmblemMaker& maker) {
    if (presets_ != nullptr && presets_->GetState() >= FileBase::kError) {
        // The emblem is built without the preset pictures.
        std::fprintf(stderr, "emblem: the preset file did not load; no preset pictures\n");
        HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
        // The maker is given a null preset file straight after the release, before IsReady is
        // asked, so it does not go on with the released one.
        FileRelease(presets_);
        presets_ = nullptr;
        maker.SetFiles(parts_, nullptr);
    }
    if (maker.IsReady()) {
        return true;
    }
    if (parts_ == nullptr || parts_->GetState() >= FileBase::kError) {
        static bool logged = false;
        // Settled may be polled many times, so the message is printed once per run of the program.
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "emblem: the part file is missing or did not load; no image\n");
        }
        return true;
    }
    return false;
}

// Ends the build whether or not it succeeded. A negative slot or a null maker drops the result,
// but the files and images are still released.
void EmblemImageBuild::Finish(EditEmblemMaker* maker, int32_t slot) {
    if (maker != nullptr) {
        if (slot >= 0 && maker->IsReady() && gEditEmblemManager != nullptr) {
            // The images are copied here, before the composer's Term frees them.
            gEditEmblemManager->SetEmblemImages(slot, composer_.LargeImage(),
                                                composer_.SmallImage());
        }
        // The maker is detached first, so it keeps no pointer to the renderer or to files that are
        // released below.
        maker->SetRenderer(nullptr);
        maker->SetFiles(nullptr, nullptr);
    }
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    // The composer goes before the files because its textures point at picture data inside them.
    composer_.Term();
    if (parts_ != nullptr) {
        FileRelease(parts_);
        parts_ = nullptr;
    }
    if (presets_ != nullptr) {
        FileRelease(presets_);
        presets_ = nullptr;
    }
}

// The emblem manager.

EditEmblemManager::~EditEmblemManager() {
    Term();
}

// The slot images live on the resident heap, apart from the heap of any single build, so an emblem
// stays after its build has finished. Slots that already have images keep them.
void EditEmblemManager::Init() {
    HeapScope scope(MemRootHeap(kHeapResident));
    for (int32_t s = 0; s < kSlots; ++s) {
        if (large_[s] == nullptr) {
            large_[s] = static_cast<uint8_t*>(MemAllocAligned(EmblemComposer::kLargeBytes, 16));
            TextureImageBuild(large_[s], EmblemComposer::kLargeBytes, 64, 64, 3,
                              kTextureKindDirect);
        }
        if (small_[s] == nullptr) {
            small_[s] = static_cast<uint8_t*>(MemAllocAligned(EmblemComposer::kSmallBytes, 16));
            TextureImageBuild(small_[s], EmblemComposer::kSmallBytes, 32, 32, 3,
                              kTextureKindDirect);
        }
    }
}

void EditEmblemManager::Term() {
    HeapScope scope(MemRootHeap(kHeapResident));
    for (int32_t s = 0; s < kSlots; ++s) {
        MemFree(large_[s]);
        MemFree(small_[s]);
        // Nulling the pointers lets Init allocate again and makes SetEmblemImages ignore the slot.
        large_[s] = small_[s] = nullptr;
    }
}

// These are the pixels of the small image, past its header, in the swizzled order StoreCanvas
// wrote; null if the slot has no image.
uint8_t* EditEmblemManager::GetEmblemPixels(int32_t slot) const {
    uint8_t* image = GetSmallEmblemImage(slot);
    return image != nullptr ? TextureImagePixels(image) : nullptr;
}

// Copies whole images, header included, so each source must have the full fixed size. A null
// source leaves that size of the emblem as it was, and a slot that is invalid or not allocated is
// ignored.
void EditEmblemManager::SetEmblemImages(int32_t slot, const uint8_t* large, const uint8_t* small) {
    if (!Valid(slot) || large_[slot] == nullptr) {
        return;
    }
    if (large != nullptr) {
        std::memcpy(large_[slot], large, EmblemComposer::kLargeBytes);
    }
    if (small != nullptr && small_[slot] != nullptr) {
        std::memcpy(small_[slot], small, EmblemComposer::kSmallBytes);
    }
}
