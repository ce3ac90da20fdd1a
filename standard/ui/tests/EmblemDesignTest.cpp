/*
 * Checks how an emblem design of 23 bytes is edited, redrawn and coloured. Setters bound a byte,
 * store it and mark the layer it belongs to when the stored value changes; Update then hands the
 * marked layers to a renderer, here one that only records the calls. The remaining tests cover the
 * colour ramp, the blending of a block into a 64 by 64 image, the palette slots and the tables of
 * part image ids. In all of these a value out of range falls back to 0 or entry 0, not to the
 * nearest limit.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/EmblemDesign.h"

namespace {

// Layer numbers are kept in call order, so a test can check the sequence of redraws as well as
// their number.
class RecordingRenderer : public EmblemLayerRenderer {
  public:
    void WaitDrawIdle() override { ++waits; }
    void SetUp(EditEmblemMaker&) override { ++setUps; }
    void RedrawLayer(EditEmblemMaker&, int32_t layer) override { layers.push_back(layer); }
    void Compose(EditEmblemMaker&) override { ++composes; }
    int waits = 0, setUps = 0, composes = 0;
    std::vector<int32_t> layers;
};

}  // namespace

TEST(EmblemDesign, SettersMarkOnlyChangedLayers) {
    host::resetPlatform();
    GetMemoryManager().Init();
    {
        HeapScope scope(MemRootHeap(kHeapMode));
        uint8_t byte = 0;
        FileBase file;
        // The file is backed by the single local byte. Byte, file and renderer are declared before
        // the maker and so outlive it, as it is given pointers to the last two.
        file.InitFromMemory("emblem", &byte, MemRootHeap(kHeapMode), 0, 1);
        RecordingRenderer renderer;
        EditEmblemMaker maker;
        maker.SetRenderer(&renderer);
        // Not ready: the design comes back without any drawing.
        maker.SetPreset(4);
        uint8_t out[23];
        maker.GetDesign(out);
        EXPECT_EQ(out[0], 25);
        EXPECT_EQ(out[22], 18);
        EXPECT_TRUE(renderer.layers.empty());

        maker.SetFiles(&file, nullptr);
        // With a file set, one Update does the whole job: set-up, layers 1 to 5 in order, then the
        // compose.
        maker.Update();
        EXPECT_EQ(renderer.setUps, 1);
        EXPECT_EQ(renderer.layers, (std::vector<int32_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(renderer.composes, 1);
        // Seven matches one wait for the set-up, one for each of five layers and one for the
        // compose.
        EXPECT_EQ(renderer.waits, 7);
        EXPECT_TRUE(maker.IsIdle());

        // Colour 9 of preset 4 is 4: 84 is out of range and stores 0, marking layer 1.
        maker.SetColor9(84);
        EXPECT_EQ(maker.Design()[9], 0);
        EXPECT_TRUE(maker.IsLayerDirty(1));
        // Update clears the mark, so the next check shows whether the repeated call sets it again.
        maker.Update();
        maker.SetColor9(84);  // already 0: nothing marked
        EXPECT_FALSE(maker.IsLayerDirty(1));
        // Each row changes its byte, because storing the value already there marks nothing. Byte 3
        // goes to 100 first so that 101, stored as 0, is a change too.
        const struct {
            int32_t byte, value, stored, layer;
        } cases[] = {{3, 100, 100, 3}, {3, 101, 0, 3},  {1, 4, 0, 1},
                     {4, 30, 30, 4},   {21, 83, 83, 5}, {15, -1, 0, 2}};
        for (const auto& c : cases) {
            // This clears the mark of the previous row; without it two layers could read as dirty.
            maker.Update();
            maker.SetByte(c.byte, c.value);
            EXPECT_EQ(maker.Design()[c.byte], c.stored) << c.byte << "=" << c.value;
            for (int32_t layer = 1; layer <= 5; ++layer) {
                EXPECT_EQ(maker.IsLayerDirty(layer), layer == c.layer)
                    << c.byte << " layer " << layer;
            }
        }
        // A stored block is bounded byte by byte as its setters bound it.
        uint8_t stored[23];
        for (int32_t n = 0; n < 23; ++n) {
            // 200 + n reaches 222 at most, so it fits a byte and still lies beyond the limits;
            // byte 3 gets exactly its limit of 100.
            stored[n] = static_cast<uint8_t>(n == 3 ? 100 : 200 + n);
        }
        // 83 is the highest value byte 9 keeps, while 4, already refused by byte 1 above, becomes
        // 0.
        stored[9] = 83;
        stored[1] = 4;
        maker.SetDesign(stored);
        for (int32_t n = 0; n < 23; ++n) {
            EXPECT_EQ(maker.Design()[n], n == 3 ? 100 : (n == 9 ? 83 : 0)) << n;
        }
        for (int32_t layer = 1; layer <= 5; ++layer) {
            EXPECT_TRUE(maker.IsLayerDirty(layer)) << layer;
        }
        maker.SetPreset(25);  // out of range: preset 0
        maker.GetDesign(out);
        EXPECT_EQ(out[3], 40);
        EXPECT_TRUE(maker.IsIdle());
    }
    GetMemoryManager().Term();
}

TEST(EmblemDesign, RampBlendAndPaletteSlots) {
    EmblemRgba ramp[24];
    // Entries 0 to 7 go from the first colour to the second, 7 to 15 from the second to black, and
    // 16 to 23 from the first to black. Entry 1 is one seventh of the way: 210 - 30 = 180 and 140
    // / 7 = 20. The alpha of 9 is ignored and 255 written.
    BuildEmblemRamp(ramp, {210, 0, 70, 9}, {0, 140, 70, 9});
    const struct {
        int i;
        uint8_t r, g, b;
    } cases[] = {{0, 210, 0, 70}, {1, 180, 20, 70}, {7, 0, 140, 70}, {11, 0, 70, 35},
                 {15, 0, 0, 0},   {16, 210, 0, 70}, {23, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ramp[c.i].r, c.r) << c.i;
        EXPECT_EQ(ramp[c.i].g, c.g) << c.i;
        EXPECT_EQ(ramp[c.i].b, c.b) << c.i;
        EXPECT_EQ(ramp[c.i].a, 255) << c.i;
    }

    std::vector<EmblemRgba> image(64 * 64, EmblemRgba{0, 0, 0, 0});
    // One pixel under the block already has content, so a single blend covers both the mixed and
    // the empty target.
    image[10 * 64 + 61] = {100, 100, 100, 200};
    std::vector<EmblemRgba> block(8 * 2, EmblemRgba{255, 0, 51, 51});
    BlendEmblemImage(image.data(), block.data(), 8, 2, 60, 10);
    // Only the first four columns land inside; an empty target takes the pixel as it is.
    EXPECT_EQ(image[10 * 64 + 60].r, 255);
    EXPECT_EQ(image[11 * 64 + 63].a, 51);
    const EmblemRgba mixed = image[10 * 64 + 61];
    // Red is (13005 + 20400) / 255 = 131. Alpha is weighted by itself in the same way: (2601 +
    // 40800) / 255 = 170 after truncation.
    EXPECT_EQ(mixed.r, (255 * 51 + 100 * 204) / 255);
    EXPECT_EQ(mixed.g, (100 * 204) / 255);
    EXPECT_EQ(mixed.a, (51 * 51 + 200 * 204) / 255);
    EXPECT_EQ(image[11 * 64 + 0].a, 0);  // no wrap onto the next row
    // Alpha 128 over an opaque pixel: (c x 128 + base x 127) / 255 and alpha 191.
    std::vector<EmblemRgba> base(64 * 64, EmblemRgba{40, 90, 250, 255});
    const EmblemRgba half = {200, 10, 0, 128};
    BlendEmblemImage(base.data(), &half, 1, 1, 5, 5);
    EXPECT_EQ(base[5 * 64 + 5].r, (200 * 128 + 40 * 127) / 255);
    // The sum is divided once and truncated: 12710 / 255 = 49.8 gives 49.
    EXPECT_EQ(base[5 * 64 + 5].g, (10 * 128 + 90 * 127) / 255);
    EXPECT_EQ(base[5 * 64 + 5].b, (250 * 127) / 255);
    EXPECT_EQ(base[5 * 64 + 5].a, 191);
    // Row 12 is where the cut columns of the block's second row would land if they wrapped.
    EXPECT_EQ(image[12 * 64 + 0].a, 0);

    const int32_t slots[][2] = {{0, 86}, {3, 89}, {4, 86}, {-1, 86}};
    for (const auto& s : slots) {
        EXPECT_EQ(EmblemPaletteSlot(s[0]), s[1]);
    }
}

TEST(EmblemDesign, PartImageLookupsClampTheirIndex) {
    EditEmblemMaker maker;
    // Table 1 holds four variants for each of the 30 forms of table 0, hence 120 entries.
    const int32_t sizes[8] = {30, 120, 21, 101, 31, 21, 30, 20};
    EXPECT_EQ(maker.PresetImageId(3), -1);  // nothing registered yet
    for (int32_t t = 0; t < 8; ++t) {
        ASSERT_EQ(EmblemPartTableSize(t), sizes[t]) << t;
        for (int32_t i = 0; i < sizes[t]; ++i) {
            // The id spells out its table and index, so 3100 can only be entry 100 of table 3.
            ASSERT_TRUE(maker.SetPartImageId(t, i, 1000 * t + i));
        }
        // Registering outside the table is refused, whereas the lookups below accept such an index
        // and read entry 0.
        EXPECT_FALSE(maker.SetPartImageId(t, sizes[t], 1)) << t;
        EXPECT_FALSE(maker.SetPartImageId(t, -1, 1)) << t;
    }
    EXPECT_FALSE(maker.SetPartImageId(8, 0, 1));
    // The lookups run as this array is built, so the tables must be filled by now. Form 29 with
    // variant 3 reads entry 4 x 29 + 3 = 119. Variant 4 of form 5 reads as 0, entry 20; taken as
    // it is, it would reach entry 24, which belongs to form 6.
    const struct {
        int32_t got, expected;
    } cases[] = {
        {maker.BaseFormImageId(29), 29},
        {maker.BaseFormImageId(30), 0},
        {maker.BaseFormImageId(-1), 0},
        {maker.BaseVariantImageId(29, 3), 1119},  // entry 4 x form + variant
        {maker.BaseVariantImageId(5, 2), 1022},
        {maker.BaseVariantImageId(30, 2), 1002},  // the form reads 0, the variant stays
        {maker.BaseVariantImageId(5, 4), 1020},
        {maker.Figure2ImageId(20), 2020},
        {maker.Figure2ImageId(21), 2000},
        {maker.Figure3ImageId(100), 3100},
        {maker.Figure3ImageId(101), 3000},
        {maker.Figure4ImageId(30), 4030},
        {maker.Figure4ImageId(31), 4000},
        {maker.Figure5ImageId(20), 5020},
        {maker.Figure5ImageId(21), 5000},
        {maker.ChoiceImageId(29), 6029},
        {maker.ChoiceImageId(30), 6000},
        {maker.PresetImageId(19), 7019},
        {maker.PresetImageId(20), 7000},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(cases[k].got, cases[k].expected) << k;
    }
}
