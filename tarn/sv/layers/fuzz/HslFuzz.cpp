// HSL documents over arbitrary chunk bytes: opening must refuse damaged string tables, every
// walk must end, and every element and string handed out must lie inside the chunk.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/sv/layers/WjHsl.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/HslBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;
uint32_t g_begin = 0;
uint32_t g_end = 0;

void inside(uint32_t address) {
    if (address && (address < g_begin || address >= g_end))
        std::abort();
}

void check(const HslResult& r) {
    if (r.type == kHslString && r.value) {
        inside(r.value);
        (void)std::strlen(guest::toHost<const char>(r.value));
    }
}

const char* const kNames[] = {"Check", "Data", "Rect", "State", "tag", "version"};

void visit(const HslHandle& h, int depth) {
    if (h.IsNull())
        return;
    inside(h.element.address());
    check(HslGetValue(h));
    for (const char* name : kNames) {
        check(HslGetMember(h, name));
        const int32_t named = HslCountNamed(h, name);
        if (named > 0)
            inside(HslGetNamedChild(h, name, named - 1).element.address());
    }
    const int32_t n = HslCountChildren(h);
    for (int32_t i = 0; i < n && i < 8; ++i) {
        const HslHandle c = HslGetChild(h, i);
        if (c.IsNull())
            std::abort();  // counted children are reachable
        if (depth < 4)
            visit(c, depth + 1);
        inside(HslNext(c).element.address());
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const HslNodeDesc doc = hslContainer(
        "Check", {{"tag", hslInt(7)}, {"version", hslText("v2")}},
        {hslContainer("Rect", {{"x", hslInt(-300)}}, {hslValue(hslInt(5)), hslValue(hslText("s"))}),
         hslContainer("Data", {}, {hslContainer("State", {{"tag", hslInt(0x123456)}})})});
    HslNodeDesc flat = hslContainer("State", {}, {hslValue(hslInt(-1, 3))});
    flat.endBackReference = false;
    return {build(hslChunk(doc)), build(hslChunk(flat))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer buffer(kCapacity);
    if (size < kHeaderSize || size > kCapacity)
        return 0;
    static size_t previous = 0;
    if (previous > size)
        std::memset(buffer.data() + size, 0, previous - size);
    previous = size;
    std::memcpy(buffer.data(), data, size);
    auto* chunk = buffer.as<SvChunkHeader>();
    if (!SvChunkCheckTree(chunk, size))
        return 0;
    HslHandle root;
    if (!HslOpen(&root, chunk))
        return 0;
    g_begin = buffer.address();
    g_end = buffer.address() + uint32_t(SvChunkExtent(chunk));
    if (root.end > g_end)
        std::abort();
    for (int32_t i = -1; i < 4; ++i)
        check(HslMakeValue(root, kHslString, i));
    visit(root, 0);
    return 0;
}
