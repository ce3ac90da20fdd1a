// Arbitrary display lists: the GE must stop bad lists with a diagnostic, never crash, read or
// write outside guest memory, or run without end.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/ge/GeCommands.h"
#include "platform/mem/GuestMemory.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {
constexpr uint32_t kList = 0x08900000;
constexpr uint32_t kData = 0x08A00000;
constexpr size_t kMaxWords = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        host::setLogLevel(host::LogLevel::Quiet);
        host::geSetWorkLimit(200000);
        return true;
    }();
    (void)once;
    host::resetGe();
    size_t words = std::min(size / 4, kMaxWords);
    auto* list = static_cast<uint8_t*>(guest::toHost(kList));
    std::memcpy(list, data, words * 4);
    uint32_t end[2] = {ge::word(ge::FINISH, 0), ge::word(ge::END, 0)};
    std::memcpy(list + words * 4, end, sizeof end);
    // The same bytes also serve as vertex, index, texture and CLUT data.
    std::memcpy(guest::toHost(kData), data, std::min<size_t>(size, 0x10000));
    host::geExecuteList(kList);
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using namespace ge;
    auto bytesOf = [](std::initializer_list<uint32_t> w) {
        std::vector<uint8_t> out(w.size() * 4);
        std::memcpy(out.data(), w.begin(), out.size());
        return out;
    };
    const uint32_t va = kData;
    return {
        // A frame buffer, a textured through-mode sprite and a transformed triangle strip.
        bytesOf({word(FRAMEBUFPTR, 0),
                 word(FRAMEBUFWIDTH, 512),
                 word(FRAMEBUFPIXFORMAT, 3),
                 word(ZBUFPTR, 0x110000),
                 word(ZBUFWIDTH, 512),
                 word(TEXTURE, 1),
                 word(TEXADDR0, va & 0xffffff),
                 word(TEXBUFWIDTH0, 0x080000 | 16),
                 word(TEXSIZE0, 0x404),
                 word(TEXFORMAT, 5),
                 word(LOADCLUT, 8),
                 word(CLUTADDR, va & 0xffffff),
                 word(CLUTADDRUPPER, 0x080000),
                 word(VTYPE, (1u << 23) | (2 << 7) | (7 << 2) | 2),
                 word(BASE, 0x080000),
                 word(VADDR, va & 0xffffff),
                 word(PRIM, (6 << 16) | 2),
                 word(VTYPE, 3 << 7 | 1 << 9 | 1 << 14),
                 word(PRIM, (4 << 16) | 5),
                 word(CALL, (va + 0x100) & 0xffffff)}),
        bytesOf({word(CLEARMODE, 0x701), word(VTYPE, (1u << 23) | (2 << 7) | (7 << 2)),
                 word(BASE, 0x080000), word(VADDR, va & 0xffffff), word(PRIM, (6 << 16) | 2),
                 word(SIGNAL, 0x10000 | 5), word(END, 0), word(TRANSFERSTART, 1)}),
        // Patches in each primitive, with 8-bit indices, and a bounding box with its jump.
        bytesOf({word(FRAMEBUFPTR, 0), word(FRAMEBUFWIDTH, 512), word(VTYPE, (2 << 7) | (7 << 2)),
                 word(BASE, 0x080000), word(VADDR, va & 0xffffff), word(PATCHDIV, 0x0404),
                 word(BEZIER, 0x0404), word(PATCHPRIM, 1), word(VADDR, va & 0xffffff),
                 word(SPLINE, 0x0f0505), word(PATCHPRIM, 2), word(PATCHFACE, 1),
                 word(VTYPE, (2 << 7) | (1 << 11)), word(IADDR, (va + 0x40) & 0xffffff),
                 word(VADDR, va & 0xffffff), word(BEZIER, 0x0707), word(BBOX, 8),
                 word(BJUMP, (va + 0x20) & 0xffffff), word(PRIM, (3 << 16) | 3)}),
    };
}
