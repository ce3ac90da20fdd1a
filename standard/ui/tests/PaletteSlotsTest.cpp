/*
 * Checks the large and small palette slots: which entries and colour ranges they accept, and how a
 * texture is bound to one. Chunk builds a palette entry in memory, and Colour32 and Colour16 read
 * single colours back from a slot. A slot that has taken nothing gives null, so a null after a
 * call shows that the call was refused. Slots filled by LoadResidentFrom are resident and keep
 * their colours, while the others can be written again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/PaletteFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// A palette chunk of `count` colours, colour i = base + i, 32-bit (format 3) or 16-bit.
stdfix::Bytes Chunk(int32_t format, int32_t count, uint32_t base) {
    // The header takes 16 bytes: the tag at 0, the format at 4 and the colour count at 12, with
    // colours from 16 on. Sixteen colours in format 3 make 16 + 16 * 4 = 80 bytes. Header bytes
    // not written here stay zero from the resize.
    stdfix::Bytes b = {'U', 'V', 'P', 'L'};
    b.resize(16 + count * (format == 3 ? 4 : 2));
    stdfix::putU32(b, 4, static_cast<uint32_t>(format));
    stdfix::putU16(b, 12, static_cast<uint16_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (format == 3) {
            stdfix::putU32(b, 16 + 4 * i, base + static_cast<uint32_t>(i));
        } else {
            stdfix::putU16(b, 16 + 2 * i, static_cast<uint16_t>(base + i));
        }
    }
    return b;
}

// Copying the bytes avoids any alignment demand on `slot`. Nothing is checked here: the slot must
// not be null and `i` must lie inside it.
uint32_t Colour32(const uint8_t* slot, int32_t i) {
    uint32_t v;
    std::memcpy(&v, slot + 4 * i, 4);
    return v;
}

uint16_t Colour16(const uint8_t* slot, int32_t i) {
    uint16_t v;
    std::memcpy(&v, slot + 2 * i, 2);
    return v;
}

// The slots live on a game heap, as the application creates them.
class PaletteSlotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        // The memory manager has to be running before the root heap can be fetched, and the heap
        // must be in scope before the slots are created on it.
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        HeapScope scope(heap_);
        slots_ = new PaletteSlots;
    }
    void TearDown() override {
        {
            // The slots go while their heap still exists; Term follows once this scope has closed.
            HeapScope scope(heap_);
            delete slots_;
        }
        GetMemoryManager().Term();
    }
    CHeap* heap_ = nullptr;
    PaletteSlots* slots_ = nullptr;
};

}  // namespace

TEST_F(PaletteSlotsTest, ColourRangesStayInsideTheSlot) {
    PaletteSlots* slots = slots_;
    const stdfix::Bytes chunk = Chunk(3, 16, 0x100);
    EXPECT_EQ(slots->GetSmall(2), nullptr);
    slots->SetSmallColours(2, chunk.data(), 10, 7);  // 17 > 16
    EXPECT_EQ(slots->GetSmall(2), nullptr);
    // The range {-8, 10} ends at 2, inside the slot, so a check of the end alone would let it
    // through. The negative start has to be refused by itself.
    const struct { int32_t first, count; } refused[] = {{-1, 4}, {0, -1}, {-8, 10}};
    for (const auto& r : refused) {
        slots->SetSmallColours(2, chunk.data(), r.first, r.count);
        EXPECT_EQ(slots->GetSmall(2), nullptr) << r.first << "," << r.count;
    }
    // 10 + 6 = 16 just fits.
    slots->SetSmallColours(2, chunk.data(), 10, 6);
    const uint8_t* s = slots->GetSmall(2);
    ASSERT_NE(s, nullptr);
    // `first` is an offset into both the entry and the slot, so slot colour 10 is entry colour 10,
    // 0x100 + 10 = 0x10A.
    EXPECT_EQ(Colour32(s, 10), 0x10Au);
    EXPECT_EQ(Colour32(s, 15), 0x10Fu);
    EXPECT_EQ(slots->GetSmallState(2), PaletteSlots::kSet);
    // Colours past the entry's own count are not read.
    const stdfix::Bytes shortChunk = Chunk(3, 4, 0x200);
    // 2 + 3 = 5 is past the four colours of the entry, although a large slot has room for them.
    slots->SetLargeColours(7, shortChunk.data(), 2, 3);
    EXPECT_EQ(slots->GetLarge(7), nullptr);
    const stdfix::Bytes notPalette(32, 0);
    slots->SetLargeColours(7, notPalette.data(), 0, 1);
    EXPECT_EQ(slots->GetLarge(7), nullptr);
    // Small slot 25 lies outside the area, and there is no slot to look at afterwards; the call
    // just has to return.
    slots->SetSmallColours(25, chunk.data(), 0, 1);
}

TEST_F(PaletteSlotsTest, FifteenBitColoursKeepTheTopBit) {
    PaletteSlots* slots = slots_;
    stdfix::Bytes old = Chunk(0, 2, 0);
    stdfix::putU16(old, 16, 0x8000);
    stdfix::putU16(old, 18, 0x0000);
    slots->SetLargeColours(3, old.data(), 0, 2);
    stdfix::Bytes next = Chunk(0, 2, 0);
    stdfix::putU16(next, 16, 0x7FFF);
    stdfix::putU16(next, 18, 0xFFFF);
    slots->SetLargeColours15(3, next.data(), 0, 2);
    // The slot's old top bit is joined to the low 15 bits of the new colour. 0x8000 with 0x7FFF
    // gives 0xFFFF, and 0x0000 with 0xFFFF gives 0x7FFF.
    EXPECT_EQ(Colour16(slots->GetLarge(3), 0), 0xFFFF);
    EXPECT_EQ(Colour16(slots->GetLarge(3), 1), 0x7FFF);
    // 32-bit entries are refused.
    const stdfix::Bytes wide = Chunk(3, 2, 0);
    slots->SetLargeColours15(3, wide.data(), 0, 2);
    EXPECT_EQ(Colour16(slots->GetLarge(3), 0), 0xFFFF);
}

TEST_F(PaletteSlotsTest, ResidentSlotsRefuseEveryChange) {
    std::vector<stdfix::PackEntry> entries;
    for (int32_t i = 0; i < 23; ++i) {
        const bool small = i >= 14;
        char name[16];  // not "p" + to_string: GCC 12's -O3 restrict check misfires on it
        std::snprintf(name, sizeof name, "p%d", static_cast<int>(i));
        // Entry i starts at colour 0x1000 * i, so a colour read back names the entry it came from:
        // 0xF000 is entry 15.
        entries.push_back({name, Chunk(3, small ? 16 : 256, 0x1000u * i)});
    }
    const stdfix::Bytes pack = stdfix::buildPack(entries);
    PaletteSlots* slots = slots_;
    slots->LoadResidentFrom(pack.data(), static_cast<uint32_t>(pack.size()));
    // Large 0..13 from entries 0..13, small 4..11 from 15..22, small 12 from 14.
    EXPECT_EQ(Colour32(slots->GetLarge(13), 255), 0xD000u + 255);
    EXPECT_EQ(Colour32(slots->GetSmall(4), 0), 0xF000u);
    EXPECT_EQ(Colour32(slots->GetSmall(11), 1), 0x16000u + 1);
    EXPECT_EQ(Colour32(slots->GetSmall(12), 0), 0xE000u);
    EXPECT_EQ(slots->GetSmall(3), nullptr);
    EXPECT_EQ(slots->GetLarge(14), nullptr);
    EXPECT_EQ(slots->GetSmallState(4), PaletteSlots::kResident);
    const stdfix::Bytes other = Chunk(3, 16, 0x7777);
    // Both ways of writing are tried, the whole entry and a colour range, and neither may touch a
    // resident slot.
    slots->SetSmallFromEntry(4, other.data());
    slots->SetSmallColours(4, other.data(), 0, 16);
    EXPECT_EQ(Colour32(slots->GetSmall(4), 0), 0xF000u);
    // A free slot takes an entry whole.
    slots->SetLargeFromEntry(20, other.data());
    EXPECT_EQ(Colour32(slots->GetLarge(20), 15), 0x7777u + 15);
    EXPECT_EQ(slots->GetLargeState(20), PaletteSlots::kSet);
}

TEST_F(PaletteSlotsTest, SampleResidentFileAndTextureBinding) {
    const stdfix::Bytes file = stdfix::residentPaletteFile();
    PaletteSlots* slots = slots_;
    slots->LoadResidentFrom(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(Colour32(slots->GetLarge(0), 7), 0xFF000707u);
    EXPECT_EQ(Colour32(slots->GetSmall(12), 2), 0xFF9A0210u);  // entry 14
    EXPECT_EQ(slots->GetLarge(14), nullptr);
    // An 8-bit indexed texture of raw pixels bound to large slot 86 reads its colours there.
    auto* memory = static_cast<uint8_t*>(heap_->Alloc(256, 16));
    auto* tex = static_cast<WqTexture*>(heap_->Alloc(sizeof(WqTexture), 16));
    // Each of the 16 * 16 pixels is one byte holding index 9, the colour that is looked up at the
    // end of the binding check.
    std::memset(memory, 9, 256);
    std::memset(tex, 0, sizeof(WqTexture));
    tex->format = 0x8A03;
    tex->width = tex->height = 16;
    ASSERT_EQ(wqCreateTexture(tex, memory, 256, 0, 0, 0, 0), 1);
    const stdfix::Bytes kit = stdfix::kitFamilyPalette(4);
    slots->SetLargeFromEntry(86, kit.data());
    slots->BindLarge(tex, 86);
    // The texture holds its palette as a guest address, so the host pointer is converted before
    // comparing.
    const uint32_t slot = guest::toGuest(slots->GetLarge(86));
    EXPECT_EQ(tex->palette, slot);
    bool clutAddress = false;
    for (uint32_t i = 0; i < tex->commandCount; ++i) {
        // The command list must carry the slot's address too: 0xB0 in the top byte over the low 24
        // bits. A slot at 0x08812340 would give 0xB0812340. Its place in the list does not matter,
        // hence the search.
        clutAddress |= tex->commands[i] == (0xB0000000u | (slot & 0xFFFFFF));
    }
    EXPECT_TRUE(clutAddress);
    EXPECT_EQ(Colour32(guest::toHost<uint8_t>(tex->palette), 9), 0xFF040009u);
    // Slots outside the areas bind nothing.
    slots->BindLarge(tex, 90);
    slots->BindSmall(tex, 25);
    // The palette is still slot 86, as both refused calls left the earlier binding alone.
    EXPECT_EQ(tex->palette, slot);
    const stdfix::Bytes small = Chunk(3, 16, 0x40);
    slots->SetSmallFromEntry(24, small.data());
    slots->BindSmall(tex, 24);
    EXPECT_EQ(tex->palette, guest::toGuest(slots->GetSmall(24)));
    heap_->Free(tex);
    heap_->Free(memory);
}

TEST_F(PaletteSlotsTest, EntriesShorterThanTheirColoursAreNoPalettes) {
    const stdfix::Bytes kit = stdfix::kitFamilyPalette(0);  // 16 + 1024 bytes
    const struct {
        uint32_t size;
        bool palette;
    } cases[] = {{1040, true}, {1039, false}, {16, false}, {15, false}};
    // The buffer stays 1040 bytes long and just the stated size shrinks, so the header goes on
    // promising 256 colours. 1039 cuts the last colour, 16 leaves the header alone and 15 not even
    // that.
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteSlots::IsPaletteEntry(kit.data(), c.size), c.palette) << c.size;
    }
    EXPECT_FALSE(PaletteSlots::IsPaletteEntry(nullptr, 1040));
    stdfix::Bytes notPalette = kit;
    notPalette[0] = 'X';
    EXPECT_FALSE(PaletteSlots::IsPaletteEntry(notPalette.data(), 1040));
}
