#pragma once
// PaletteSlots: the one store of the palettes that colour-indexed model and editor textures
// share by slot number: 25 small slots of 16 colours and 90 large slots of 256, registered with
// the 3D library's palette table; the resident palettes come from "arc_resident_palette".
// Module of the screen framework; it uses the file manager, data packs and the 3D library.
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct WqTexture;

class PaletteSlots {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSmallSlots = 25;
    static constexpr int32_t kLargeSlots = 90;
    static constexpr int32_t kResidentFile = 46;
    enum State : uint8_t { kEmpty = 0, kSet = 1, kResident = 2 };

    PaletteSlots();
    // Takes the areas out of the 3D library's table.
    virtual ~PaletteSlots();
    void Init() { LoadResident(); }
    void Term() {}

    // Registers the areas and fills the resident slots from file 46 when it is loaded.
    void LoadResident();
    // The same from a resident palette pack already in memory.
    void LoadResidentFrom(const void* pack, uint32_t size);

    void SetSmallFromEntry(int32_t slot, const void* entry);
    void SetLargeFromEntry(int32_t slot, const void* entry);
    // Colours first..first + count - 1 of the entry; a range leaving the slot or the entry's
    // colours copies nothing.
    void SetSmallColours(int32_t slot, const void* entry, int32_t first, int32_t count);
    void SetLargeColours(int32_t slot, const void* entry, int32_t first, int32_t count);
    // 16-bit entries only: bits 0..14 from the entry, bit 15 kept from the slot.
    void SetLargeColours15(int32_t slot, const void* entry, int32_t first, int32_t count);
    // Colours 0..count - 1 of the entry into colours at..at + count - 1 of the slot, keeping each
    // destination colour's top bit; a range leaving the slot or the entry copies nothing.
    void SetLargeRange(int32_t slot, const void* entry, int32_t at, int32_t count);
    // Points the 3D texture's palette at the slot's colours; out-of-range slots are ignored.
    void BindSmall(WqTexture* texture, int32_t slot);
    void BindLarge(WqTexture* texture, int32_t slot);
    const uint8_t* GetSmall(int32_t slot) const;
    const uint8_t* GetLarge(int32_t slot) const;
    uint8_t GetSmallState(int32_t slot) const {
        return slot >= 0 && slot < kSmallSlots ? smallState_[slot] : 0;
    }
    uint8_t GetLargeState(int32_t slot) const {
        return slot >= 0 && slot < kLargeSlots ? largeState_[slot] : 0;
    }

    // True when `size` bytes hold a palette entry and all its colours: how entries read from
    // files (resident palettes, "PAL" resources) are checked before they are set.
    static bool IsPaletteEntry(const void* entry, uint32_t size);

  private:
    void Register();
    void SetColours(uint8_t* slot, uint8_t* state, int32_t limit, const void* entry, int32_t first,
                    int32_t count);

    alignas(16) uint8_t small_[kSmallSlots * 256];
    alignas(16) uint8_t large_[kLargeSlots * 1024];
    uint8_t smallState_[kSmallSlots];
    uint8_t largeState_[kLargeSlots];
};
