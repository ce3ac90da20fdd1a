/*
 * Stores the texts that messages insert, in one static array of fixed-size slots arranged by
 * group. The MessageArg functions each write to one fixed group through Set, and Get reads by flat
 * index, which is group * kSlotsPerGroup + slot.
 */
#include "standard/sys/MessageArgSlots.h"

#include <cstring>

namespace {

char16_t gSlots[MessageArgSlots::kGroups * MessageArgSlots::kSlotsPerGroup]
               [MessageArgSlots::kSlotUnits];

// Runs Reset during static initialisation; without it the slots would start as empty strings
// instead of a single space.
const bool gReset = [] {
    MessageArgSlots::Reset();
    return true;
}();

}  // namespace

int32_t Utf16Length(const char16_t* text) {
    if (text == nullptr) {
        return 0;
    }
    int32_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

void MessageArgSlots::Reset() {
    std::memset(gSlots, 0, sizeof gSlots);
    for (auto& slot : gSlots) {
        slot[0] = u' ';
    }
}

// Returns the text's length even when nothing was stored, so the result does not tell success.
// Null or empty text leaves the slot empty, not at the space that Reset puts there.
int32_t MessageArgSlots::Set(int32_t group, const char16_t* text, int32_t slot) {
    const int32_t n = Utf16Length(text);
    // The longest text stored is kSlotUnits - 2 units, so with the slot cleared first at least two
    // zero units end it.
    if (n >= kSlotUnits - 1 || group < 0 || group >= kGroups || slot < 0 ||
        slot >= kSlotsPerGroup) {
        return n;
    }
    char16_t* out = gSlots[group * kSlotsPerGroup + slot];
    std::memset(out, 0, sizeof gSlots[0]);
    if (n > 0) {
        std::memcpy(out, text, static_cast<size_t>(n) * 2);
    }
    return n;
}

const char16_t* MessageArgSlots::Get(int32_t flatSlot) {
    if (flatSlot < 0 || flatSlot >= kGroups * kSlotsPerGroup) {
        return nullptr;
    }
    // Points at the live slot, so a later Set or Reset changes the text under the reader.
    return gSlots[flatSlot];
}

void MessageArgA(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(0, text, slot);
}
void MessageArgB(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(1, text, slot);
}
void MessageArgD(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(2, text, slot);
}
void MessageArgE(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(3, text, slot);
}
// Letters do not follow group order: F writes group 5, C group 6, and none of these functions
// writes group 4.
void MessageArgF(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(5, text, slot);
}
void MessageArgC(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(6, text, slot);
}
void MessageArgG(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(7, text, slot);
}
void MessageArgH(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(8, text, slot);
}
void MessageArgI(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(9, text, slot);
}
void MessageArgJ(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(10, text, slot);
}
int32_t MessageArgK(const char16_t* text, int32_t slot) {
    return MessageArgSlots::Set(11, text, slot);
}
void MessageArgL(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(12, text, slot);
}
void MessageArgM(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(13, text, slot);
}
void MessageArgN(const char16_t* text, int32_t slot) {
    MessageArgSlots::Set(14, text, slot);
}
