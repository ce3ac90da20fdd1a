// Palette entries from untrusted bytes: a resident palette pack, one palette entry and the
// kit-family "PAL" entries of a background pack. Every colour read stays inside the input
// (the input is an exact-size buffer, so a read past it is caught).
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/DataPack.h"
#include "standard/ui/PaletteSlots.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/PaletteFixtures.h"

// Each seed aims at one of the readers below: a resident file, a background pack holding the
// kit-family palettes under their names, and two lone palette entries.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::LayoutPackDesc bg;
    const auto& names = stdfix::kitFamilyPaletteNames();
    for (size_t n = 0; n < names.size(); ++n) {
        bg.palettes.push_back({names[n], stdfix::kitFamilyPalette(static_cast<uint32_t>(n))});
    }
    return {stdfix::residentPaletteFile(), stdfix::layoutPack(bg), stdfix::kitFamilyPalette(2),
            stdfix::slotPaletteEntry(0, std::vector<uint32_t>(16, 0x8123))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PaletteSlots* slots = nullptr;
    // The slots are built on the first call and kept for later ones, so colours set by one input
    // are still there when the next arrives. Platform and memory manager come first because the
    // heap scope needs the root heap.
    if (slots == nullptr) {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapMode));
        slots = new PaletteSlots;
    }
    if (size > 0x40000) {
        return 0;
    }
    const std::vector<uint8_t> input(data, data + size);
    const uint32_t n = static_cast<uint32_t>(size);
    slots->LoadResidentFrom(input.data(), n);
    if (PaletteSlots::IsPaletteEntry(input.data(), n)) {
        // Bytes 6 and 7 are read as signed, so 0xFF becomes -1 and the setters also see negative
        // starts and counts; count * 3 spans -384 to 381.
        const int32_t first = size > 6 ? static_cast<int8_t>(input[6]) : 0;
        const int32_t count = size > 7 ? static_cast<int8_t>(input[7]) : 0;
        slots->SetLargeFromEntry(30, input.data());
        slots->SetSmallFromEntry(20, input.data());
        slots->SetSmallColours(21, input.data(), first, count);
        slots->SetLargeColours(31, input.data(), first, count * 3);
        slots->SetLargeColours15(32, input.data(), first, count);
    }
    if (DataPack::Check(input.data(), n)) {
        for (const std::string& name : stdfix::kitFamilyPaletteNames()) {
            const int32_t i = DataPack::FindExactIndex(input.data(), (name + ".pal").c_str());
            // A negative index means no such entry and must be dropped before the cast, which
            // would turn -1 into entry 65535.
            if (i < 0) {
                continue;
            }
            const uint16_t entry = static_cast<uint16_t>(i);
            const int32_t bytes = DataPack::GetEntrySize(input.data(), entry);
            const uint8_t* p = DataPack::GetEntry(input.data(), entry);
            // The sign test comes first: a size of -1 cast to unsigned would claim 4294967295
            // bytes.
            if (bytes > 0 && PaletteSlots::IsPaletteEntry(p, static_cast<uint32_t>(bytes))) {
                slots->SetLargeFromEntry(86, p);
            }
        }
    }
    return 0;
}
