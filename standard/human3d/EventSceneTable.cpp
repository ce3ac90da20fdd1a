/*
 * Turns a season event's type into a scene number through one row table per family, most of them
 * expanded at compile time from compact type ranges. A family method first asks IsAllowed, which
 * reads the game options, then Find for the scene; for a few types flagged kNoLookup it works the
 * scene out from the event's data, the squad or the club's history instead. The mark methods read
 * the same tables without asking the options. A type may be listed in several families with
 * different scenes, so a scene number has meaning only within its family.
 */
#include "standard/human3d/EventSceneTable.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

// Linear search, so the order of rows matters only when a type is listed twice: the earlier row
// hides the later one. A null table or a row count of zero gives null.
const EventSceneRow* FirstRow(int32_t type, const EventSceneRow* table, int32_t rows) {
    for (int32_t i = 0; table != nullptr && i < rows; ++i) {
        if (table[i].type == type) {
            return &table[i];
        }
    }
    return nullptr;
}

struct Range {
    int32_t first, last, scene;
};

// Visit family: types 167-309 play scenes 3-145, 463-471 scenes 146-154, 568 scene 155 and
// 571 scene 156; no row carries a flag.
constexpr Range kVisitRanges[] = {{167, 309, 3}, {463, 471, 146}, {568, 568, 155}, {571, 571, 156}};

// The count has to be a constant expression because it sizes the array that BuildVisit fills;
// deriving it from the ranges keeps the two in step when a range changes.
constexpr int32_t CountRows() {
    int32_t n = 0;
    for (const Range& r : kVisitRanges) {
        n += r.last - r.first + 1;
    }
    return n;
}

constexpr int32_t kVisitRows = CountRows();

constexpr std::array<EventSceneRow, kVisitRows> BuildVisit() {
    std::array<EventSceneRow, kVisitRows> rows{};
    int32_t n = 0;
    for (const Range& r : kVisitRanges) {
        for (int32_t t = r.first; t <= r.last; ++t) {
            // Scenes run parallel to types within a range: type 200 lies 33 after 167, so it gets
            // scene 3 + 33 = 36.
            rows[static_cast<size_t>(n++)] = {0, t, r.scene + (t - r.first)};
        }
    }
    return rows;
}

constexpr std::array<EventSceneRow, kVisitRows> kVisit = BuildVisit();

constexpr EventSceneRow kSp[] = {{0, 431, 88}};

// A range of types a..b paired with the scenes from `scene` on, all rows with `flags`.
struct FlagRange {
    // Both ends are inclusive, hence the + 1 when rows are counted. The flags apply to the whole
    // run, so a type that needs other flags must have a range of its own, as 151 does between 150
    // and 152.
    int32_t first, last, scene, flags;
};

template <size_t N>
constexpr int32_t RowCount(const FlagRange (&ranges)[N]) {
    int32_t n = 0;
    for (const FlagRange& r : ranges) {
        n += r.last - r.first + 1;
    }
    return n;
}

// Rows must equal RowCount of the same ranges. A smaller value would index past the array and fail
// to compile; a larger one would leave zeroed rows of type 0 at the end.
template <int32_t Rows, size_t N>
constexpr std::array<EventSceneRow, Rows> Expand(const FlagRange (&ranges)[N]) {
    std::array<EventSceneRow, Rows> rows{};
    int32_t n = 0;
    for (const FlagRange& r : ranges) {
        for (int32_t t = r.first; t <= r.last; ++t) {
            // For {418, 429, 199, kM}, type 420 becomes the row {kM, 420, 201}.
            rows[static_cast<size_t>(n++)] = {r.flags, t, r.scene + (t - r.first)};
        }
    }
    return rows;
}

constexpr int32_t kM = EventSceneTable::kMarked;
constexpr int32_t kX = EventSceneTable::kNoLookup;
constexpr int32_t kO = EventSceneTable::kOptionZeroOnly;

// The scene of a kX row is never returned by Find. For 156, 166 and 521 it only fills the field,
// and TurnInScene computes the real number, so editing it here changes nothing on screen.
constexpr FlagRange kTurnInRanges[] = {
    {1, 6, 13, 0},       {47, 89, 19, 0},          {93, 112, 65, 0},    {114, 117, 85, 0},
    {119, 122, 89, 0},   {125, 125, 93, 0},        {132, 132, 94, 0},   {135, 135, 333, 0},
    {136, 140, 95, 0},   {144, 146, 100, 0},       {150, 150, 103, 0},  {151, 151, 104, kM},
    {152, 152, 105, 0},  {153, 155, 106, kM},      {156, 156, 109, kX}, {157, 157, 110, 0},
    {160, 165, 111, 0},  {166, 166, 117, kX | kM}, {312, 314, 127, 0},  {316, 318, 130, 0},
    {320, 320, 133, 0},  {321, 321, 134, 0},       {323, 323, 135, 0},  {324, 324, 136, 0},
    {330, 332, 137, 0},  {336, 336, 140, 0},       {338, 341, 141, 0},  {344, 347, 145, 0},
    {351, 351, 150, 0},  {353, 353, 152, 0},       {354, 354, 153, 0},  {356, 360, 154, 0},
    {363, 363, 159, 0},  {366, 366, 160, 0},       {368, 368, 161, 0},  {369, 369, 162, 0},
    {371, 385, 163, 0},  {389, 389, 179, 0},       {390, 390, 181, 0},  {391, 391, 182, 0},
    {393, 395, 186, 0},  {402, 402, 189, 0},       {404, 404, 190, 0},  {405, 405, 191, 0},
    {407, 410, 192, 0},  {412, 412, 197, 0},       {413, 413, 198, 0},  {418, 429, 199, kM},
    {436, 436, 211, 0},  {438, 440, 212, 0},       {444, 446, 215, 0},  {449, 451, 220, 0},
    {456, 456, 223, 0},  {457, 457, 224, 0},       {472, 472, 226, 0},  {473, 473, 227, 0},
    {475, 475, 228, kM}, {483, 495, 229, 0},       {497, 497, 242, 0},  {499, 499, 243, 0},
    {501, 501, 244, 0},  {502, 502, 245, 0},       {503, 503, 246, kM}, {508, 508, 247, 0},
    {509, 509, 248, kM}, {515, 515, 249, 0},       {516, 516, 250, 0},  {521, 521, 251, kX},
    {523, 523, 1, kO},   {524, 524, 2, kO},        {526, 526, 5, kO},   {530, 530, 8, kO},
    {565, 565, 178, 0},  {566, 566, 180, 0},       {567, 567, 183, 0},  {569, 569, 184, 0},
    {570, 570, 185, 0},  {574, 583, 323, 0},       {584, 584, 252, 0},  {586, 591, 258, 0},
    {595, 598, 264, 0},  {602, 605, 268, 0},       {607, 611, 272, 0},
};
constexpr FlagRange kTurnOutRanges[] = {
    {7, 46, 4, 0},      {90, 92, 106, 0},  {118, 118, 44, 0}, {123, 123, 45, 0}, {124, 124, 46, 0},
    {126, 128, 47, 0},  {133, 133, 50, 0}, {134, 134, 51, 0}, {141, 143, 53, 0}, {158, 158, 56, kX},
    {159, 159, 60, kX}, {310, 310, 64, 0}, {319, 319, 65, 0}, {322, 322, 66, 0}, {325, 328, 67, 0},
    {333, 335, 71, 0},  {337, 337, 74, 0}, {342, 342, 75, 0}, {343, 343, 76, 0}, {348, 350, 77, 0},
    {362, 362, 80, 0},  {364, 364, 81, 0}, {370, 370, 82, 0}, {392, 392, 83, 0}, {396, 396, 85, 0},
    {397, 397, 86, 0},  {401, 401, 87, 0}, {522, 522, 2, kX}, {569, 569, 84, 0}, {592, 594, 89, 0},
    {599, 599, 92, 0},
};
constexpr FlagRange kGameBeforeRanges[] = {
    {329, 329, 2, 0},   {352, 352, 27, 0},  {387, 387, 3, 0},   {403, 403, 4, 0},
    {406, 406, 5, 0},   {414, 414, 6, kM},  {430, 430, 7, 0},   {432, 434, 8, 0},
    {437, 437, 11, 0},  {441, 441, 12, 0},  {442, 442, 13, 0},  {458, 458, 26, 0},
    {460, 462, 14, 0},  {476, 476, 17, kM}, {496, 496, 19, kM}, {498, 498, 20, kM},
    {500, 500, 21, kM}, {504, 504, 22, kM}, {510, 510, 23, kM}, {517, 517, 24, kM},
    {600, 600, 25, 0},
};
// Types 441 and 442 are also in the pre-match table: 442 gives scene 13 there and 17 here.
constexpr FlagRange kGameAfterRanges[] = {
    {113, 113, 2, 0},   {311, 311, 3, 0},   {315, 315, 4, 0},   {355, 355, 5, 0},
    {361, 361, 6, 0},   {365, 365, 7, 0},   {367, 367, 8, 0},   {388, 388, 9, 0},
    {398, 400, 10, 0},  {411, 411, 46, 0},  {415, 417, 13, kM}, {441, 443, 16, 0},
    {447, 447, 47, 0},  {448, 448, 48, 0},  {452, 455, 19, 0},  {459, 459, 23, 0},
    {474, 474, 24, 0},  {477, 477, 30, kM}, {478, 480, 25, kM}, {481, 481, 28, 0},
    {482, 482, 29, 0},  {505, 507, 31, kM}, {511, 513, 34, kM}, {514, 514, 37, 0},
    {518, 520, 38, kM}, {585, 585, 41, 0},  {601, 601, 44, 0},  {606, 606, 45, 0},
    {612, 612, 42, 0},  {613, 613, 43, 0},
};
constexpr FlagRange kNextRanges[] = {
    {147, 147, 2, kM}, {148, 148, 3, kM}, {149, 149, 4, kX | kM}, {435, 435, 25, 0}};

constexpr int32_t kTurnInRows = RowCount(kTurnInRanges);
constexpr int32_t kTurnOutRows = RowCount(kTurnOutRanges);
constexpr int32_t kGameBeforeRows = RowCount(kGameBeforeRanges);
constexpr int32_t kGameAfterRows = RowCount(kGameAfterRanges);
constexpr int32_t kNextRows = RowCount(kNextRanges);
// Guards against a mistyped range end: adding or removing types on purpose means updating these
// totals too. It checks counts only, so a wrong scene or flag still compiles.
static_assert(kTurnInRows == 256 && kTurnOutRows == 85 && kGameBeforeRows == 25 &&
              kGameAfterRows == 47 && kNextRows == 4);

constexpr auto kTurnIn = Expand<kTurnInRows>(kTurnInRanges);
constexpr auto kTurnOut = Expand<kTurnOutRows>(kTurnOutRanges);
constexpr auto kGameBefore = Expand<kGameBeforeRows>(kGameBeforeRanges);
constexpr auto kGameAfter = Expand<kGameAfterRows>(kGameAfterRanges);
constexpr auto kNext = Expand<kNextRows>(kNextRanges);

// Keeps two outcomes apart that Find alone would merge. -1 means the event is unlisted or barred;
// 0 means it is allowed but its row has kNoLookup, so the caller must go on and compute the scene.
// Callers therefore test for < 0, not for 0.
template <size_t N>
int32_t AllowedScene(const SimEvent& event, const std::array<EventSceneRow, N>& table) {
    const int32_t rows = static_cast<int32_t>(N);
    if (event.type == 0 || !EventSceneTable::IsAllowed(event.type, table.data(), rows)) {
        return -1;
    }
    return EventSceneTable::Find(event.type, table.data(), rows);
}

// Looks only at the row's flag, so an event that option 6 currently bars still reports its mark.
template <size_t N>
int32_t MarkOf(const SimEvent& event, const std::array<EventSceneRow, N>& table) {
    return EventSceneTable::IsMarked(event.type, table.data(), static_cast<int32_t>(N));
}

// Reads a 32-bit value at a byte offset into the event, whose meaning depends on the event type.
// The memcpy avoids alignment and aliasing trouble; the offset plus four bytes must stay inside
// SimEvent, as nothing checks it.
int32_t Word(const SimEvent& event, int32_t byteOffset) {
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&event) + byteOffset, sizeof v);
    return v;
}

uint8_t Byte(const SimEvent& event, int32_t byteOffset) {
    return reinterpret_cast<const uint8_t*>(&event)[byteOffset];
}

// The caller owns the flag and must keep it between calls, for instance as a static, or the
// message would repeat.
void LogOnce(bool& logged, const char* what) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "EventSceneTable: %s\n", what);
    }
}
constexpr EventSceneRow kLockerRoom[] = {{0, 129, 2}, {0, 130, 3}, {0, 131, 4}};

// Returns 0 at once for a barred event, unlike AllowedScene, because the families that use it have
// no computed scenes and need no separate answer for kNoLookup.
template <size_t N>
int32_t FamilyScene(const SimEvent& event, const EventSceneRow (&table)[N]) {
    const int32_t rows = static_cast<int32_t>(N);
    if (event.type == 0 || !EventSceneTable::IsAllowed(event.type, table, rows)) {
        return 0;
    }
    return EventSceneTable::Find(event.type, table, rows);
}

}  // namespace

int32_t EventSceneTable::Find(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    // Zero covers both a missing row and a row without a lookup scene; a caller that must tell
    // them apart has to ask IsAllowed first.
    if (row == nullptr || (row->flags & kNoLookup) != 0) {
        return 0;
    }
    return row->scene;
}

int32_t EventSceneTable::IsMarked(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    return row != nullptr && (row->flags & kMarked) != 0 ? 1 : 0;
}

bool EventSceneTable::IsAllowed(int32_t type, const EventSceneRow* table, int32_t rows) {
    const EventSceneRow* row = FirstRow(type, table, rows);
    if (row == nullptr) {
        return false;
    }
    // Option 0 alone decides such a row: the function returns here, so option 6 is not consulted
    // even if the row were also marked.
    if ((row->flags & kOptionZeroOnly) != 0) {
        return sim_option_get(0) == 0;
    }
    return !(sim_option_get(6) != 0 && (row->flags & kMarked) != 0);
}

// The count is optional, so rows may be null. The returned rows are static constants that stay
// valid for the whole run and must not be freed.
const EventSceneRow* EventSceneTable::VisitRows(int32_t* rows) {
    if (rows != nullptr) {
        *rows = kVisitRows;
    }
    return kVisit.data();
}

int32_t EventSceneTable::VisitScene(const SimEvent& event) {
    const int32_t type = event.type;
    if (type == 0 || !IsAllowed(type, kVisit.data(), kVisitRows)) {
        return 0;
    }
    return Find(type, kVisit.data(), kVisitRows);
}

int32_t EventSceneTable::SpScene(const SimEvent& event) {
    return FamilyScene(event, kSp);
}

int32_t EventSceneTable::SpMark(const SimEvent& event) {
    // The literal 1 is the length of kSp and has to grow with it, or added rows would be skipped;
    // the 3 in LockerRoomMark is tied to kLockerRoom in the same way.
    return IsMarked(event.type, kSp, 1);
}

int32_t EventSceneTable::LockerRoomScene(const SimEvent& event) {
    return FamilyScene(event, kLockerRoom);
}

int32_t EventSceneTable::LockerRoomMark(const SimEvent& event) {
    return IsMarked(event.type, kLockerRoom, 3);
}

int32_t EventSceneTable::TurnInScene(const SimEvent& event) {
    const int32_t scene = AllowedScene(event, kTurnIn);
    // Only a negative value stops here. The computed types arrive with 0 and must reach the
    // switch.
    if (scene < 0) {
        return 0;
    }
    switch (event.type) {
        case 166: {
            const int32_t n = Word(event, 8);
            // Two separate bands of five values map to adjacent scenes: 16-20 give 117-121 and
            // 31-35 give 122-126, so 33 gives 124. Anything between or outside them gives no
            // scene.
            return n >= 16 && n <= 20 ? 117 + (n - 16) : n >= 31 && n <= 35 ? 122 + (n - 31) : 0;
        }
        case 156: {
            const int32_t slot = sim_squad_slot_of_player(sim_state().own.squad, Word(event, 4));
            const uint32_t w = sim_personal(slot).concerns;
            // Several bits may be set at once, and the first test that matches wins, so the order
            // is a priority: 0x6 gives 254, not 255. The three bits of 0x38 share scene 256, and
            // no tested bit gives 0.
            return (w & 0x1u) != 0    ? 253
                   : (w & 0x2u) != 0  ? 254
                   : (w & 0x4u) != 0  ? 255
                   : (w & 0x38u) != 0 ? 256
                   : (w & 0x80u) != 0 ? 257
                                      : 0;
        }
        case 521: {
            // A competition's start: a first entry or a return, by the own club's entries.
            if (Byte(event, 8) == 0) {
                return 0;
            }
            const int32_t n = Word(event, 4);
            if (n < 0 || n >= 22) {
                return 0;
            }
            // Each competition has a scene in two parallel blocks, 276-297 without earlier entries
            // and 299-320 with them. Competition 5 gives 281 the first time and 304 later; the
            // range check above keeps the blocks from running past their ends.
            return sim_competition_history_entries(n) != 0 ? n + 299 : n + 276;
        }
        default:
            return scene;
    }
}

int32_t EventSceneTable::TurnInMark(const SimEvent& event) {
    return MarkOf(event, kTurnIn);
}

int32_t EventSceneTable::TurnOutScene(const SimEvent& event) {
    const int32_t scene = AllowedScene(event, kTurnOut);
    if (scene < 0) {
        return 0;
    }
    if (event.type == 158 || event.type == 159) {
        const bool a = Word(event, 20) != 0;
        const bool b = Word(event, 24) != 0;
        // Two yes/no words choose one of four consecutive scenes. The offset is 0 for a alone, 1
        // for both, 2 for neither and 3 for b alone, so type 159 with only b set gives 60 + 3 =
        // 63.
        return (event.type == 158 ? 56 : 60) + (a ? (b ? 1 : 0) : (b ? 3 : 2));
    }
    if (event.type == 522) {
        return CompetitionEndScene(event);
    }
    return scene;
}

// Turn-out event 522, a competition's end, by the competition and the own club's result bytes
// of the season in it (1 the winner). The season flag and the two competition tests that
// competitions 1 and 5 also read are not kept by the season data: they read as clear.
int32_t EventSceneTable::CompetitionEndScene(const SimEvent& event) {
    if (Byte(event, 8) == 0) {
        return 0;
    }
    // Scene 2 is the general ending, also used below whenever no special result applies; 0 above
    // means no scene at all.
    if (Word(event, 12) <= 0) {
        return 2;
    }
    const auto place = [](int32_t competition) { return sim_history_place(0, competition); };
    const int32_t competition = Word(event, 4);
    if (competition == 1 || competition == 5) {
        static bool logged = false;
        LogOnce(logged,
                "turn-out event 522: the season flag and competition tests are not "
                "kept; they read as clear");
    }
    switch (competition) {
        case 1:
            return place(1) > 15 ? 94 : 2;
        case 2:
            return place(2) <= 3 ? 95 : 2;
        case 7:
            // For competitions 7, 8 and 9 the result in competition 1 is tested first and
            // overrides their own. With place(1) at 1, competition 8 gives 101 for places below 4,
            // 2 for 4 to 8 and 102 from 9 on; with place(1) at 2 it gives 103 whatever place(8)
            // is.
            return place(1) > 1 ? 100 : place(7) < 9 ? 2 : 99;
        case 8:
            return place(1) > 1 ? 103 : place(8) < 4 ? 101 : place(8) < 9 ? 2 : 102;
        case 9:
            return place(1) > 1 ? 105 : place(9) > 3 ? 2 : 104;
        case 10:
            return place(10) <= 2 ? 97 : 2;
        case 11:
            return place(11) == 1 ? 98 : 2;
        default:
            return 2;
    }
}

int32_t EventSceneTable::TurnOutMark(const SimEvent& event) {
    return MarkOf(event, kTurnOut);
}

int32_t EventSceneTable::GameBeforeScene(const SimEvent& event) {
    const int32_t scene = AllowedScene(event, kGameBefore);
    return scene < 0 ? 0 : scene;
}

int32_t EventSceneTable::GameBeforeMark(const SimEvent& event) {
    return MarkOf(event, kGameBefore);
}

int32_t EventSceneTable::GameAfterScene(const SimEvent& event) {
    const int32_t scene = AllowedScene(event, kGameAfter);
    return scene < 0 ? 0 : scene;
}

int32_t EventSceneTable::GameAfterMark(const SimEvent& event) {
    return MarkOf(event, kGameAfter);
}

int32_t EventSceneTable::NextScene(const SimEvent& event) {
    const int32_t scene = AllowedScene(event, kNext);
    if (scene < 0) {
        return 0;
    }
    if (event.type == 149) {
        const int32_t n = Word(event, 12);
        // Values 1-21 map to scenes 4-24, so 10 gives 13. The upper limit matters because scene 25
        // belongs to type 435.
        return n >= 1 && n <= 21 ? 3 + n : 0;
    }
    return scene;
}

int32_t EventSceneTable::NextMark(const SimEvent& event) {
    return MarkOf(event, kNext);
}
