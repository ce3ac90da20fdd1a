#pragma once
// MessageArgSlots: the one store of the texts that screens put in for message placeholders
// (a name, a club, a figure already formatted): 15 groups of 3 slots of 33 UTF-16 units, each
// holding at most 31 characters and always terminated. The setters write one slot of their
// group; the formatter's placeholder lookup reads them by flat slot number (group * 3 + slot).
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

class MessageArgSlots {
  public:
    static constexpr int32_t kGroups = 15;
    static constexpr int32_t kSlotsPerGroup = 3;
    static constexpr int32_t kSlotUnits = 33;

    // Clears the store and puts " " into every slot (the store's start-up state).
    static void Reset();
    // Writes slot `slot` (0..2) of `group`; a text of 32 or more units leaves it unchanged.
    // Returns the text's unit count.
    static int32_t Set(int32_t group, const char16_t* text, int32_t slot);
    // Slot n of the flat numbering, null outside 0..44.
    static const char16_t* Get(int32_t flatSlot);
};

// UTF-16 units before the terminator; 0 for null.
int32_t Utf16Length(const char16_t* text);

// The setters of the groups that screens fill.
void MessageArgA(const char16_t* text, int32_t slot);
void MessageArgB(const char16_t* text, int32_t slot);
void MessageArgC(const char16_t* text, int32_t slot);
void MessageArgD(const char16_t* text, int32_t slot);
void MessageArgE(const char16_t* text, int32_t slot);
void MessageArgF(const char16_t* text, int32_t slot);
void MessageArgG(const char16_t* text, int32_t slot);
void MessageArgH(const char16_t* text, int32_t slot);
void MessageArgI(const char16_t* text, int32_t slot);
void MessageArgJ(const char16_t* text, int32_t slot);
int32_t MessageArgK(const char16_t* text, int32_t slot);
void MessageArgL(const char16_t* text, int32_t slot);
void MessageArgM(const char16_t* text, int32_t slot);
void MessageArgN(const char16_t* text, int32_t slot);
