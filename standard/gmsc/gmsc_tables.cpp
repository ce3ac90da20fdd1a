// Scene-kind, flag, situation and event scene tables; actor casting and preset choice.
#include "standard/gmsc/gmsc_tables.h"

#include <array>
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/sys/event_scene_index.h"

namespace {

// Compact form of one scene-kind row, which BuildKindTable spreads over 38 bytes: byte 0 the row
// number, 1-5 cols, 6 and 7 the flags, 8-18 members, and 19-37 the bytes switched on by ranges.
struct KindRowDesc {
    int8_t cols[5];
    int8_t flag6;
    int8_t flag7;
    int8_t members[11];
    // Ranges of bytes 19-37 set to 1, as {first, last}; {0, 0} ends.
    int8_t ranges[5][2];
};

// Marks an empty column. The raw row from gmsc_scene_kind_row shows it as -1, while the column and
// member accessors turn it into 0.
constexpr int8_t N = -1;
constexpr KindRowDesc kKindRows[kGmscSceneKinds] = {
    {{0, 0, 0, 1, 2}, 0, 1, {1, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {35, 37}}},
    {{2, 0, 1, 2, 2}, 0, 1, {2, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{3, 0, 2, 3, 2}, 0, 1, {3, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{11, 1, 0, 1, 2}, 0, 1, {1, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {35, 37}}},
    {{0, 0, 0, 1, 2},
     0,
     1,
     {0, N, N, N, N, N, 30, N, N, 30, N},
     {{19, 23}, {30, 30}, {33, 33}, {35, 37}}},
    {{2, 0, 1, 2, 2}, 0, 1, {2, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{3, 0, 2, 3, 2}, 0, 1, {3, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{11, 0, 0, 1, 2}, 0, 1, {1, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {35, 37}}},
    {{1, 0, 0, 1, 2}, 0, 1, {1, N, N, N, N, N, N, 31, N, N, 31}, {{19, 23}, {31, 31}, {34, 37}}},
    {{2, 0, 1, 2, 2}, 0, 1, {2, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{3, 0, 2, 3, 2}, 0, 1, {3, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{4, 0, 0, 1, 2}, 0, 1, {4, N, N, N, N, N, 35, N, N, 35, 36}, {{19, 23}, {30, 30}, {33, 37}}},
    {{2, 0, 1, 2, 2}, 0, 1, {2, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{3, 0, 2, 3, 2}, 0, 1, {3, N, N, N, N, N, N, N, N, N, N}, {{19, 23}, {36, 37}}},
    {{5, 2, 3, 0, 1},
     1,
     0,
     {5, N, N, 22, 23, 24, N, N, N, N, N},
     {{19, 19}, {24, 24}, {27, 29}, {35, 37}}},
    {{6, 2, 3, 1, 1}, 1, 0, {6, 19, N, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 25}, {36, 37}}},
    {{7, 2, 4, 2, N}, 0, 0, {7, 20, N, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 25}, {36, 37}}},
    {{8, 2, 5, 3, N}, 0, 0, {8, 21, N, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 25}, {36, 37}}},
    {{9, 0, 0, 1, N}, 0, 0, {9, N, N, N, N, N, N, N, 34, N, N}, {{19, 19}, {32, 32}}},
    {{10, 3, 6, 4, 0}, 0, 0, {10, 17, 18, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 26}, {35, 37}}},
    {{11, 0, 0, 1, 2},
     0,
     1,
     {11, N, 25, N, N, N, N, N, N, N, N},
     {{19, 19}, {24, 24}, {26, 26}, {35, 37}}},
    {{12, 0, 1, 2, 2},
     0,
     1,
     {12, N, 26, N, N, N, N, N, N, N, N},
     {{19, 19}, {24, 24}, {26, 26}, {36, 37}}},
    {{13, 0, 2, 3, 2},
     0,
     1,
     {13, N, 27, N, N, N, N, N, N, N, N},
     {{19, 19}, {24, 24}, {26, 26}, {36, 37}}},
    {{11, 1, 0, 1, 2}, 0, 1, {11, N, N, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 24}, {35, 37}}},
    {{14, 0, 0, 1, N}, 0, 0, {14, N, N, N, N, N, 28, N, N, 28, N}, {{19, 19}, {30, 30}, {33, 33}}},
    {{15, 0, 0, 1, N}, 0, 0, {15, N, N, N, N, N, N, N, N, N, N}, {{19, 19}}},
    {{16, 4, 7, 5, N}, 0, 0, {16, N, N, N, N, N, N, N, N, N, N}, {{19, 19}, {24, 24}, {35, 37}}},
    {{17, 0, 0, 1, N}, 0, 0, {39, N, N, N, 39, N, N, N, N, N, N}, {{19, 19}, {28, 28}}},
};

using KindTable = std::array<std::array<int8_t, kGmscSceneKindRowBytes>, kGmscSceneKinds>;

// Expands the descriptions at compile time, starting from zeroed rows, so a byte that no range
// covers stays 0. Row 0 has the ranges {19, 23} and {35, 37}: bytes 19-23 and 35-37 become 1 and
// bytes 24-34 remain 0. A range running past byte 37 would not compile, because the table is a
// constexpr.
constexpr KindTable BuildKindTable() {
    KindTable t{};
    for (int r = 0; r < kGmscSceneKinds; ++r) {
        const KindRowDesc& d = kKindRows[r];
        t[r][0] = static_cast<int8_t>(r);
        for (int i = 0; i < 5; ++i) {
            t[r][1 + i] = d.cols[i];
        }
        t[r][6] = d.flag6;
        t[r][7] = d.flag7;
        for (int i = 0; i < 11; ++i) {
            t[r][8 + i] = d.members[i];
        }
        for (const auto& range : d.ranges) {
            // A first byte of 0 can serve as the end mark because byte 0 holds the row number and
            // is not a switchable byte. Ranges left out of a description are zero-filled, so they
            // end the list by themselves.
            if (range[0] == 0) {
                break;
            }
            for (int b = range[0]; b <= range[1]; ++b) {
                t[r][b] = 1;
            }
        }
    }
    return t;
}

constexpr KindTable kKindTable = BuildKindTable();

const int8_t* KindRow(int32_t kind) {
    return kKindTable[(kind < 0 || kind >= kGmscSceneKinds) ? 0 : kind].data();
}

// After this step a caller cannot tell an empty column from a real 0. Kind 16 has no fifth column,
// so gmsc_scene_row_col5(16) gives 0 although the raw byte is -1.
int32_t NoneAsZero(int8_t v) {
    return v == -1 ? 0 : v;
}

// The 35-row table {r, five flags}: flag i (1-4) is set when i = r mod 5.
constexpr int32_t kFlag6Rows = 35;
// Column 0 is the row number, so flag i sits in column 1 + i. Row 7 has 7 % 5 = 2 and therefore
// only flag 2, in column 3. Rows divisible by 5 carry no flag, since the loop starts at 1 and flag
// 0 is left clear.
constexpr std::array<std::array<int8_t, 6>, kFlag6Rows> BuildFlag6() {
    std::array<std::array<int8_t, 6>, kFlag6Rows> t{};
    for (int r = 0; r < kFlag6Rows; ++r) {
        t[r][0] = static_cast<int8_t>(r);
        for (int i = 1; i < 5; ++i) {
            t[r][1 + i] = (r % 5 == i) ? 1 : 0;
        }
    }
    return t;
}
constexpr auto kFlag6 = BuildFlag6();

constexpr int32_t kFlag12Rows = 40;
// Rows 17-38 get exactly one flag each and rows 0-16 and 39 none. The sets are not in row order:
// row 18 has flag 2 although it lies between rows 17 and 19, which have flag 1.
constexpr std::array<std::array<int8_t, 12>, kFlag12Rows> BuildFlag12() {
    std::array<std::array<int8_t, 12>, kFlag12Rows> t{};
    struct Set {
        int first, last, flag;
    };
    constexpr Set sets[] = {{17, 17, 1}, {19, 21, 1}, {18, 18, 2}, {25, 27, 2},
                            {22, 22, 3}, {23, 23, 4}, {24, 24, 5}, {28, 30, 6},
                            {31, 33, 7}, {34, 34, 8}, {35, 35, 9}, {36, 38, 10}};
    for (int r = 0; r < kFlag12Rows; ++r) {
        t[r][0] = static_cast<int8_t>(r);
    }
    for (const Set& s : sets) {
        for (int r = s.first; r <= s.last; ++r) {
            t[r][1 + s.flag] = 1;
        }
    }
    return t;
}
constexpr auto kFlag12 = BuildFlag12();

constexpr int32_t kSituationKinds = 36;
// The listed kinds are sparse, so each entry names its own row; a kind that is not listed keeps
// seven zero words. Word 0 is 1 in the listed rows, but gmsc_situation_flag gives out words 1-6
// only.
constexpr std::array<std::array<int8_t, 7>, kSituationKinds> BuildSituation() {
    std::array<std::array<int8_t, 7>, kSituationKinds> t{};
    struct Row {
        int kind;
        int8_t words[7];
    };
    constexpr Row rows[] = {
        {0, {1, 1, 0, 0, 0, 0, 0}},  {3, {1, 1, 0, 0, 0, 0, 0}},  {4, {1, 1, 0, 0, 0, 0, 0}},
        {5, {1, 1, 0, 0, 0, 0, 0}},  {6, {1, 1, 0, 0, 0, 0, 0}},  {18, {1, 0, 0, 0, 0, 1, 0}},
        {19, {1, 0, 0, 0, 0, 1, 0}}, {20, {1, 0, 0, 0, 0, 0, 1}}, {21, {1, 0, 0, 0, 1, 0, 0}},
        {26, {1, 1, 1, 0, 0, 0, 0}}, {27, {1, 1, 1, 0, 0, 0, 0}}, {28, {1, 1, 1, 0, 0, 0, 0}},
        {30, {1, 0, 0, 1, 0, 0, 0}}, {31, {1, 1, 0, 1, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (int w = 0; w < 7; ++w) {
            t[row.kind][w] = row.words[w];
        }
    }
    return t;
}
constexpr auto kSituation = BuildSituation();

// One event scene, found by the index that event_scene_index gives for an event code. Scene
// numbers are a different numbering: index 0 is scene 7, and each number 0-17 occurs once.
struct EventSceneEntry {
    int16_t scene;
    uint8_t flag;
    uint8_t zero;
};
constexpr EventSceneEntry kEventScenes[kEventSceneCount] = {
    {7, 0, 0},  {8, 0, 0},  {6, 0, 0},  {9, 0, 0},  {5, 0, 0},  {2, 0, 0},
    {14, 0, 0}, {13, 0, 0}, {3, 1, 0},  {11, 0, 0}, {4, 1, 0},  {10, 0, 0},
    {0, 0, 0},  {1, 0, 0},  {12, 0, 0}, {15, 0, 0}, {16, 0, 0}, {17, 0, 0},
};
// Indexed by scene number, not by the event index that kEventScenes uses. Scene 3 has word 2,
// whereas index 3 of kEventScenes is scene 9, whose word is 0.
constexpr int32_t kEventSceneWords[kEventSceneCount] = {0, 0, 0, 2, 1, 0, 0, 0, 1,
                                                        0, 0, 0, 2, 1, 0, 2, 1, 0};

}  // namespace

const int8_t* gmsc_scene_kind_row(int32_t kind) {
    return KindRow(kind);
}
int32_t gmsc_scene_row_col1(int32_t kind) {
    return NoneAsZero(KindRow(kind)[1]);
}
int32_t gmsc_scene_row_col2(int32_t kind) {
    return NoneAsZero(KindRow(kind)[2]);
}
int32_t gmsc_scene_row_col3(int32_t kind) {
    return NoneAsZero(KindRow(kind)[3]);
}
int32_t gmsc_scene_row_col4(int32_t kind) {
    return NoneAsZero(KindRow(kind)[4]);
}
int32_t gmsc_scene_row_col5(int32_t kind) {
    return NoneAsZero(KindRow(kind)[5]);
}
// Member columns start at byte 8. An index outside 0-10 reads member column 0, in the same way as
// an unknown kind reads row 0.
int32_t gmsc_scene_row_member(int32_t kind, int32_t i) {
    return NoneAsZero(KindRow(kind)[8 + ((i < 0 || i > 10) ? 0 : i)]);
}
bool gmsc_scene_row_flag6(int32_t kind) {
    return KindRow(kind)[6] != 0;
}
bool gmsc_scene_row_flag7(int32_t kind) {
    return KindRow(kind)[7] != 0;
}

// The offset of 1 steps over the row number in column 0. Without it, flag 0 would return the row
// number itself.
int32_t gmsc_scene_flag_6x(int32_t r, int32_t i) {
    if (r < 0 || r >= kFlag6Rows || i < 0 || i > 4) {
        return 0;
    }
    return kFlag6[r][1 + i];
}

int32_t gmsc_scene_flag_12x(int32_t r, int32_t i) {
    if (r < 0 || r >= kFlag12Rows || i < 0 || i > 10) {
        return 0;
    }
    return kFlag12[r][1 + i];
}

// Numbers the combinations 0-34 without gaps: type 0 gives 0-4, types 1-3 share 5-19 and types 4-6
// share 20-34. Type 5 with a = 3 and b = 0 has c = 2, hence 3 + 10 + 15 = 28. An argument out of
// range counts as 0, and the result modulo 5 is a.
int32_t gmsc_scene_variant_index(int32_t type, int32_t a, int32_t b) {
    if (type < 0 || type > 6) {
        type = 0;
    }
    if (a < 0 || a > 4) {
        a = 0;
    }
    if (b < 0 || b > 2) {
        b = 0;
    }
    // The order of b is rotated: b = 2 takes the first block of five, b = 0 the second and b = 1
    // the third.
    static constexpr int32_t kC[3] = {2, 3, 1};
    const int32_t c = kC[b];
    if (type == 0) {
        return a;
    }
    return type <= 3 ? a + 5 * c : a + 5 * c + 15;
}

int32_t gmsc_situation_flag(int32_t kind, int32_t k) {
    // Only the low byte counts: kind 259 reads row 3, and -1 becomes 255, which is outside the
    // table and gives 0.
    const uint8_t row = static_cast<uint8_t>(kind);
    if (row >= kSituationKinds || k < 1 || k > 6) {
        return 0;
    }
    return kSituation[row][k];
}

int32_t gmsc_event_scene(int32_t eventCode) {
    const int32_t index = event_scene_index(eventCode);
    if (index < 0 || index >= kEventSceneCount) {
        return -1;
    }
    return kEventScenes[index].scene;
}

// Searches by scene number, since the entries are ordered by event index. Scenes 3 and 4 give 1;
// the other scenes and unknown numbers give 0.
int32_t gmsc_event_scene_flag(int32_t sceneNumber) {
    for (const EventSceneEntry& e : kEventScenes) {
        if (e.scene == sceneNumber) {
            return e.flag;
        }
    }
    return 0;
}

int32_t gmsc_event_scene_word(int32_t sceneNumber) {
    if (sceneNumber < 0 || sceneNumber >= kEventSceneCount) {
        return 0;
    }
    return kEventSceneWords[sceneNumber];
}

// One map serves the casting of a whole event, so it is cleared before the first gmsc_cast_actor
// call and then handed unchanged to the following ones. Bytes 0-10 mark members of side 0, bytes
// 11-21 those of side 1, and byte 22 the extra entry.
void gmsc_clear_used(uint8_t* used) {
    if (used != nullptr) {
        std::memset(used, 0, kGmscUsedBytes);
    }
}

namespace {
// The member range is tested first because it guards both array reads; side must already be 0 or
// 1. On failure neither out nor used changes, so the caller can go on to another member.
bool TryCast(GmscActor* out, int32_t side, int32_t member, const PkbSceneEvent* event,
             uint8_t* used) {
    if (member < 0 || member > 10 || used[side * 11 + member] != 0 ||
        event->eligible[side][member] != 1) {
        return false;
    }
    *out = {side, member};
    used[side * 11 + member] = 1;
    return true;
}

bool CastFirstFree(GmscActor* out, int32_t side, const PkbSceneEvent* event, uint8_t* used) {
    for (int32_t m = 0; m <= 10; ++m) {
        if (TryCast(out, side, m, event, used)) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Returns 1 when entry i was filled. The result depends on the earlier calls with the same used
// map, because each success takes a member out of the choice. When the event is missing, its side
// is invalid or nobody is free, out is left as {-1, -1}.
int32_t gmsc_cast_actor(GmscActor* out, int32_t i, const PkbSceneEvent* event, uint8_t* used) {
    if (out == nullptr || used == nullptr || i < 0 || i >= kGmscEventActors) {
        return 0;
    }
    *out = {-1, -1};
    if (event == nullptr || (event->side != 0 && event->side != 1)) {
        return 0;
    }
    const int32_t s = event->side;
    bool cast = false;
    // Entries 0 and 1 try the member the event names and fall back to the lowest free eligible
    // one. If first[s] is 9 but not eligible, and members 0 and 1 are not either, entry 0 becomes
    // member 2, provided 2 is free and eligible.
    if (i == 0) {
        cast = TryCast(out, s, event->first[s], event, used) || CastFirstFree(out, s, event, used);
    } else if (i == 1) {
        cast = TryCast(out, s, event->second[s], event, used) || CastFirstFree(out, s, event, used);
    } else if (i <= 10) {
        cast = CastFirstFree(out, s, event, used);
    } else if (used[22] == 0) {
        *out = {-1, 0};
        // Entry 11 is no line-up member: it is reported with side -1 and member 0, and byte 22
        // lets it be given once per cleared map.
        used[22] = 1;
        cast = true;
    }
    return cast ? 1 : 0;
}

// Collects the rows whose flag byte is set and draws one of them. Returns the row's index in the
// table, or -1 for bad arguments or when no row qualifies.
int32_t gmsc_pick_preset(const void* table, int32_t rowBytes, const GmscPlacement* situation) {
    if (table == nullptr || situation == nullptr || (rowBytes != 12 && rowBytes != 16)) {
        return -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(table);
    int32_t rows;
    // Copied bytewise because the table pointer need not be aligned for a 32-bit read. A negative
    // count skips the loop below and ends in -1.
    std::memcpy(&rows, bytes, 4);
    // The cap also keeps the eligible array from overflowing.
    if (rows > kGmscPresetRowsMax) {
        rows = kGmscPresetRowsMax;
    }
    const int32_t x0 = situation->words[7];
    // With 12-byte rows, word 7 in the range 3-6 tests byte 8 and other values test byte 9. For
    // row 2 and byte 8 the flag is at 4 + 2 * 12 + 8 = 36.
    const int32_t flagAt = (x0 < 3 || x0 > 6) ? rowBytes - 3 : rowBytes - 4;
    int32_t eligible[kGmscPresetRowsMax];
    int32_t count = 0;
    for (int32_t r = 0; r < rows; ++r) {
        if (bytes[4 + r * rowBytes + flagAt] != 0) {
            eligible[count++] = r;
        }
    }
    if (count == 0) {
        return -1;
    }
    // The draw happens only when a row qualifies, which also keeps the divisor from being 0. It
    // picks a position in eligible, and the stored row index is what goes back.
    return eligible[RandomStreams::Next(6) % static_cast<uint32_t>(count)];
}

void gmsc_texture_holder_destroy(GmscTextureHolder* holder, int32_t flags) {
    if (holder == nullptr) {
        return;
    }
    // The texture is destroyed before its memory is released. With bit 0 clear the memory stays
    // with the caller, who must not destroy the same holder again.
    holder->texture.~Texture();
    if ((flags & 1) != 0) {
        MemFree(holder);
    }
}
