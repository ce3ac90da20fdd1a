#include "tools/tarnfont/TarnFontBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

std::string tagAt(const tarnfont::Bytes& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// The chunk tags in file order, walking header size + data size.
std::vector<std::string> tags(const tarnfont::Bytes& b) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at + 16 <= b.size()) {
        out.push_back(tagAt(b, at));
        if (out.back() == "EOFC")
            break;
        at += tarnfix::getU32(b, at + 8) + tarnfix::getU32(b, at + 4);
    }
    return out;
}

TEST(TarnFontBuilder, ChunkOrderAndGlyphPlaces) {
    const std::vector<uint16_t> codes = {0x8140, 0x82A0, 0x889F, 0x9040, 0x9F58};
    const tarnfont::Bytes b = tarnfont::buildFontBinary(tarnfont::patternFont(codes));
    const std::vector<std::string> want = {"SFNT", "HFSJ", "HFEX", "HFET", "HFPR", "EOFC"};
    EXPECT_EQ(tags(b), want);
    // ASCII: 16 x 16 cells of type 16, 96 glyphs of 256 bytes.
    EXPECT_EQ(tarnfix::getU32(b, 16), 16u | 16u << 16);
    EXPECT_EQ(tarnfix::getU32(b, 28), 16u);
    const size_t sjis = 16 + 16 + 96 * 256;
    EXPECT_EQ(tagAt(b, sjis), "HFSJ");
    // Block 1 holds glyphs up to 0x82A0 (index 1 x 192 + 0x60 = 288), 128 bytes each; block 2
    // follows it and holds 0x889F (index 0x0F); block 3 holds 0x9040 (index 0).
    const uint32_t block2 = tarnfix::getU32(b, sjis + 20);
    const uint32_t block3 = tarnfix::getU32(b, sjis + 24);
    EXPECT_EQ(block2, 32u + 289u * 128u);
    EXPECT_EQ(block3, block2 + 16u * 128u);
    // 0x9F58 lies outside the blocks: the extra table lists it at offset 0.
    size_t at = 0;
    for (int i = 0; i < 3; ++i)
        at += tarnfix::getU32(b, at + 8) + tarnfix::getU32(b, at + 4);
    ASSERT_EQ(tagAt(b, at), "HFET");
    const uint32_t head = tarnfix::getU32(b, at + 8);
    EXPECT_EQ(tarnfix::getU32(b, at + head), 0x9F58u);
    EXPECT_EQ(tarnfix::getU32(b, at + head + 4), 0u);
}

TEST(TarnFontBuilder, RenderedGlyphsRepeatByteForByte) {
    std::string error;
    const tarnfont::Bytes a = tarnfont::sampleFontBinary(&error);
    if (a.empty())
        GTEST_SKIP() << error;
    const tarnfont::Bytes b = tarnfont::sampleFontBinary(&error);
    EXPECT_EQ(a, b);
    EXPECT_EQ(tagAt(a, 0), "SFNT");
    // "A" has ink; the space has none.
    tarnfont::FontDesc f;
    ASSERT_TRUE(tarnfont::renderFont({0x82A0}, &f, &error));
    int ink = 0;
    for (uint8_t v : f.ascii['A' - 32].levels)
        ink += v;
    EXPECT_GT(ink, 0);
    EXPECT_EQ(f.ascii[0].levels, (std::array<uint8_t, 256>{}));
    ASSERT_EQ(f.sjis.size(), 1u);
    EXPECT_EQ(f.sjis[0].code, 0x82A0u);
}

TEST(TarnFontBuilder, ShiftJisToUnicode) {
    const std::pair<uint16_t, uint32_t> cases[] = {
        {0x82A0, 0x3042}, {0x8340, 0x30A1}, {0x93FA, 0x65E5}, {0x817E, 0x00D7}, {0x824F, 0xFF10}};
    for (auto [sjis, unicode] : cases)
        EXPECT_EQ(tarnfont::sjisToUnicode(sjis), unicode) << std::hex << sjis;
}

}  // namespace
