// Archive, installed-copy and pack data from untrusted bytes: the pack check, the "data.list"
// reader, the layout-image and relocatable-table checks and relocation, and a whole layout
// pack handed to a pack file object. Whatever the bytes, nothing is read or written outside
// them, and a checked image relocates the same way twice.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/DataList.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/ui/ResourceSet.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// Both the layout check and the relocations get this base; the images themselves lie in host
// vectors at other addresses.
constexpr uint32_t kBase = 0x08800000;

// Aborting is what makes the fuzzer record the current input as a failure.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "FileReaders: %s\n", what);
    std::abort();
}

// Puts the mode byte in front of the body, the form LLVMFuzzerTestOneInput takes apart again.
std::vector<uint8_t> Tagged(uint8_t mode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    out.reserve(body.size() + 1);
    out.push_back(mode);
    for (uint8_t b : body)
        out.push_back(b);  // GCC 12 misjudges a range insert here
    return out;
}

// The layout is named "top" because FuzzPackFile looks up that name, and its texture name "tex0"
// matches the texture in the same pack.
stdfix::Bytes SamplePack() {
    stdfix::QlvItemDesc item;
    item.name = "item";
    item.parts = {{1, 0, 0}, {0, 2, 0xFFFF}, {0, 0, 0}};
    item.pictures = 1;
    item.anims = {{{2, 1}}};
    stdfix::LayoutPackDesc desc;
    desc.layouts = {{"top", stdfix::qlvLayout({item}, {"tex0"})}};
    desc.palettes = {{"pal", stdfix::Bytes(16, 1)}};
    desc.textures = {{"tex0", stdfix::textureImage(4, 4, 3, 0x8000)}};
    return stdfix::layoutPack(desc);
}

// strlen walks the type text to its terminator, so a text without one would be read past its end,
// where a memory checker can notice it.
bool CountLine(const DataListLine& line, void* context) {
    *static_cast<uint32_t*>(context) += static_cast<uint32_t>(std::strlen(line.type) < 64);
    return true;
}

void FuzzPack(const uint8_t* data, uint32_t size) {
    // A refusal is a valid outcome. The getters below take no size, so they depend on this check
    // having passed.
    if (!DataPack::Check(data, size)) {
        return;
    }
    uint32_t n = DataPack::GetCount(data);
    const uint8_t* start = DataPack::GetDataStart(data);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* entry = DataPack::GetEntry(data, i);
        int32_t bytes = DataPack::GetEntrySize(data, static_cast<uint16_t>(i));
        // The sign is tested first, so the end of the entry is computed only from a size of zero
        // or more. An empty entry exactly at the end of the pack is allowed.
        if (bytes < 0 || entry < start || entry + bytes > data + size) {
            Fail("pack entry outside the pack");
        }
    }
    // An empty pack has no entry that could be parsed as the list.
    if (n > 0) {
        uint32_t list = DataPack::FindIndexByName(data, "data.list");
        uint32_t lines = 0;
        DataListParse(
            reinterpret_cast<const char*>(DataPack::GetEntry(data, list)),
            static_cast<uint32_t>(DataPack::GetEntrySize(data, static_cast<uint16_t>(list))),
            &CountLine, &lines);
    }
}

void FuzzLayout(const uint8_t* data, uint32_t size) {
    // Relocation writes in place and the fuzzer's input is const, so the work is done on a copy of
    // exactly the input's size.
    std::vector<uint8_t> image(data, data + size);
    if (!QlvLayoutCheck(image.data(), size, kBase)) {
        return;
    }
    QlvLayoutRelocate(image.data(), size, kBase);
    // The state after the first relocation is the reference: the image must still pass the check,
    // and a second relocation must leave every byte as it is here.
    std::vector<uint8_t> once = image;
    if (!QlvLayoutCheck(image.data(), size, kBase)) {
        Fail("relocated layout fails its check");
    }
    QlvLayoutRelocate(image.data(), size, kBase);
    if (image != once) {
        Fail("second relocation changed the layout");
    }
}

void FuzzTable(const uint8_t* data, uint32_t size) {
    std::vector<uint8_t> table(data, data + size);
    // Only a table that passes the check is relocated, since the relocation is not told the size.
    if (RelocTableCheck(table.data(), size)) {
        RelocTableRelocate(table.data(), kBase);
    }
}

void GuestReady() {
    // The static's initializer runs once per process. Later inputs reuse the same heaps, so each
    // run has to give back what it allocates.
    static bool ready = [] {
        host::resetPlatform();
        GetMemoryManager().Init();
        return true;
    }();
    (void)ready;
}

// A whole pack through a pack file object in guest memory.
void FuzzPackFile(const uint8_t* data, uint32_t size) {
    GuestReady();
    CHeap* heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    // An empty body still asks for one byte, so the allocation is never of size zero.
    void* copy = MemAlloc(size > 0 ? size : 1);
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, data, size);
    QlvPack* pack = new QlvPack;
    pack->InitByPath("fuzz.arch", heap, 0);
    pack->SetData(copy, static_cast<int32_t>(size));
    // The result is ignored; the search through the pack is what is being exercised.
    FileFindResource(pack, "QLV", "top");
    // The pack is released while the bytes handed to it still exist; freeing them first would
    // leave it with a dangling pointer.
    FileRelease(pack);
    MemFree(copy);
}

// A resource set opened from a pack in guest memory; a second opening changes nothing.
void FuzzResourceSet(const uint8_t* data, uint32_t size) {
    GuestReady();
    HeapScope scope(MemRootHeap(kHeapMode));
    void* copy = MemAllocAligned(size > 0 ? size : 1, 16);
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, data, size);
    if (OpenResourceSet(copy, size) != nullptr) {
        // Taken after the first opening, which may change the data in place; the comparison is
        // between the first and second opening, not with the input.
        std::vector<uint8_t> once(static_cast<uint8_t*>(copy), static_cast<uint8_t*>(copy) + size);
        if (OpenResourceSet(copy, size) == nullptr || std::memcmp(once.data(), copy, size) != 0) {
            Fail("second opening changed the resource set");
        }
    }
    MemFree(copy);
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::Bytes pack = SamplePack();
    stdfix::QlvItemDesc item;
    item.name = "x";
    item.parts = {{1, 0, 0}, {0, 0, 0}};
    item.pictures = 1;
    item.anims = {{{1}}};
    stdfix::Bytes layout = stdfix::qlvLayout({item}, {"t"});
    // The table has 100 bytes: the word at byte 16 holds 24, the offset at which the last 76 bytes
    // begin, and the word at byte 20 holds 1.
    stdfix::Bytes table(24 + 76, 0);
    stdfix::putU32(table, 16, 24);
    stdfix::putU32(table, 20, 1);
    stdfix::ResourceSetDesc set;
    set.models = {stdfix::Bytes(8, 1)};
    set.textures = {stdfix::textureImage(4, 4, 3, 0x8000)};
    set.modelTextures = {{0}};
    set.motions = {{1, 1}};
    // One seed for each mode, 0 to 4, in the order of the switch below; a new mode needs its own
    // seed and a larger modulus.
    return {Tagged(0, pack), Tagged(1, layout), Tagged(2, table), Tagged(3, pack),
            Tagged(4, stdfix::resourceSetPack(set))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The mode byte has to exist, and the upper limit keeps the later casts to 32-bit sizes exact.
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const uint8_t* body = data + 1;
    uint32_t bytes = static_cast<uint32_t>(size - 1);
    // The modulus gives every byte value a mode, for example 7 runs the table case.
    switch (data[0] % 5) {
        case 0:
            FuzzPack(body, bytes);
            break;
        case 1:
            FuzzLayout(body, bytes);
            break;
        case 2:
            FuzzTable(body, bytes);
            break;
        case 3:
            FuzzPackFile(body, bytes);
            break;
        default:
            FuzzResourceSet(body, bytes);
            break;
    }
    return 0;
}
