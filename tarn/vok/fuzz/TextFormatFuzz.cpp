// Any bytes as the text of a text box: printing, measuring, registration and building stay
// inside the box's grid and the caller's arrays, whatever the format codes say.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/tests/VokTextWorld.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

// Shared by all inputs. Its font is built from five double-byte codes, while the seeds also use
// others such as 0x82A4.
VokTextWorld& world() {
    static VokTextWorld w(
        tarnfont::buildFontBinary(tarnfont::patternFont({0x8140, 0x817E, 0x82A0, 0x8341, 0x889F})));
    return w;
}

// The length comes from strlen, so a seed ends at its first zero byte and cannot contain one.
std::vector<uint8_t> seed(const char* s) {
    return std::vector<uint8_t>(s, s + std::strlen(s));
}

}  // namespace

// The first two bytes choose the grid: 0x10 and 0x04 give 1 + 16 = 17 columns and 1 + 4 = 5 lines.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        seed("\x10\x04Hello@NWorld//@FCff00ff00:@FS20:Big@FSi:\x82\xa0\x83\x41"),
        seed("\x08\x02@DT2:@DB1.5:@DCff0000ff:AB@LT1:CD@LL20:@LM-3:@N@T40:E"),
        seed("\x30\x11@AR2,30,4:wave@AV3:shake@ASC10,3:sc@AST8,2:st@ASP30,10,4:hop"),
        seed("\x05\x01@ATN12:@ATF6:typed\x82\xa4\x9f\x40\r\n@X@FK18:\x82\xa0@FF1:x@FA2:y"),
        seed("\x02\x02\\\\\\@\\/@Q@FZ@AZ@ASZ@ATZ\x82"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes are needed for the grid; with exactly two the text is empty.
    if (size < 2 || size > 4096)
        return 0;
    VokTextWorld& w = world();
    // Columns range over 1..64 and lines over 1..24. The top bits double as flags below: 0x85
    // still gives 6 columns, as 128 is a multiple of 64, but 0x81 gives 10 lines, not 2.
    const int columns = 1 + data[0] % 64, lines = 1 + data[1] % 24;
    // The text in a block of exactly its bytes and terminator.
    std::unique_ptr<char[]> text(new char[size - 1]);
    std::memcpy(text.get(), data + 2, size - 2);
    text[size - 2] = 0;
    VokTextBox box(columns, lines);
    box.flags |= (data[0] & 0x80) ? VokTextBox::kRaw : 0u;
    box.flags |= (data[1] & 0x80) ? VokTextBox::kVertical | VokTextBox::kClip : 0u;
    // The interval takes 0 to 3 from the low bits of the byte that also sets the line count.
    box.typingInterval = float(data[1] & 3);
    box.Print(text.get());
    box.GetWidth();
    box.GetHeight();
    box.IsFinished();
    w.text->RegisterGlyphs();
    for (int frame = 0; frame < 2; ++frame) {
        // Capacity is asked for again in each frame, so the arrays match what the box reports just
        // before that build.
        const int capacity = box.GetCapacity();
        std::vector<SvTexturedVertex> a(size_t(capacity) + 1), d(size_t(capacity) + 1);
        VokGlyphArrays arrays{a.data(), d.data(), capacity, 0, 0, nullptr, nullptr};
        box.BuildVertices(0, &arrays, 2.0f);
        w.text->RegisterGlyphs();
        w.text->EndFrame();
    }
    // Printing again without clearing starts from the cursor and cells the first pass left, which
    // reaches the paths of a partly or wholly filled grid.
    box.Print(text.get());
    box.Clear();
    return 0;
}
