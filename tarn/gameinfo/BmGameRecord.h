#pragma once
// The 132-byte game record that a battle hands to the other members: the words are the
// owning screens'; this folder keeps the current record and its defaults.
#include <cstdint>

struct BmGameRecord {
    int32_t words[33];

    static BmGameRecord* GetCurrent();
    static void InitDefaults(BmGameRecord* record);
};
static_assert(sizeof(BmGameRecord) == 132);
