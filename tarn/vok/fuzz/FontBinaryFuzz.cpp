// The font binary's chunk walk and font creation over arbitrary bytes: every walk stays inside
// the given bytes, and a font that loads serves glyph lookups, registration and a build.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/vok/VokFontBinary.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/tests/VokTextWorld.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

// Made on the first call from an empty font binary and shared by later inputs, so each input has
// to unload the font it managed to load.
VokTextWorld& world() {
    static VokTextWorld w({});
    return w;
}

}  // namespace

// The seeds are a font with six double-byte codes, one with no codes, and the second cut down to
// its first four chunks.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::vector<uint16_t> codes = {0x8140, 0x817E, 0x82A0, 0x889F, 0x9040, 0x9F58};
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(tarnfont::buildFontBinary(tarnfont::patternFont(codes)));
    seeds.push_back(tarnfont::buildFontBinary(tarnfont::patternFont({})));
    // Four chunks without widths.
    tarnfont::Bytes b = seeds[1];
    size_t at = 0;
    // Each step adds the words at offsets 4 and 8 of the current chunk. Both are read at the old
    // position, since the sum is complete before at changes.
    for (int i = 0; i < 4; ++i)
        at += tarnfix::getU32(b, at + 8) + tarnfix::getU32(b, at + 4);
    // Everything behind the fourth chunk goes, and the ending built from an empty chunk list is
    // put back so that the shortened binary is still terminated.
    b.resize(at);
    const tarnfont::Bytes end = tarnfix::build(std::vector<tarnfix::Chunk>{}, true);
    b.insert(b.end(), end.begin(), end.end());
    seeds.push_back(b);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    VokTextWorld& w = world();
    // Exactly the input's bytes, so any read past them is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size)
        std::memcpy(copy.get(), data, size);
    const auto n = uint32_t(size);
    // The list mixes tags of font chunks with one that the seeds are not built around, so both
    // successful and failing searches are exercised.
    for (const char* tag : {"SFNT", "HFSJ", "HFPR", "EOFC", "XXXX"}) {
        VokFontBinary::FindChunk(copy.get(), n, tag);
        VokFontBinary::FindChunk(copy.get(), n, tag, n / 2);
    }
    SvChunkHeader* chunks[5];
    VokFontBinary::FindFontChunks(copy.get(), n, chunks);
    if (w.text->LoadFont(0, copy.get(), n)) {
        SvFont* font = w.text->GetFont(0);
        SvGlyphRect r;
        // Steps of 5 visit 52 codes and include both ends, 0 and 255.
        for (int c = 0; c < 256; c += 5) {
            font->GetAsciiGlyph(&r, c);
            font->GetCharWidth(c);
        }
        {
            // The inner scope destroys the box before the font in slot 0 is unloaded.
            VokTextBox box(8, 2);
            box.Print("Ab\x82\xa0\x88\x9f@N\x90\x40\x9f\x58z");
            w.text->RegisterGlyphs();
            // The vectors have two elements more than the capacity given to the build, so data()
            // is usable even for a capacity of zero.
            std::vector<SvTexturedVertex> a(size_t(box.GetCapacity()) + 2),
                d(size_t(box.GetCapacity()) + 2);
            VokGlyphArrays arrays{a.data(), d.data(), box.GetCapacity(), 0, 0, nullptr, nullptr};
            box.BuildVertices(0, &arrays, 1.0f);
            w.text->EndFrame();
        }
        // The unload happens while copy still exists, as the font was loaded from those bytes.
        w.text->UnloadFont(0);
    }
    SvObjectManager::Update();
    SvObjectManager::Update();
    return 0;
}
