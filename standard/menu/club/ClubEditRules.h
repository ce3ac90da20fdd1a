#pragma once
// The club edit's rules that do not depend on its screens: the lengths the two name parts and
// the nickname may take, the checks of the decide row, the combined-name candidates built from
// the nickname and the home town's names, the combined name as the set-up record stores it,
// and the choice of the two rival clubs' towns from the 19 rival towns.
#include <cstdint>

constexpr int32_t kClubNameCandidates = 6;
constexpr int32_t kClubNameTextUnits = 32;  // 31 units and the terminator
constexpr int32_t kRivalTowns = 19;

// The most characters text mode m takes: 0 name part 1 (8 - part 2), 1 name part 2 (8 - part
// 1, 7 when part 1 is empty), 2 the nickname (9).
int32_t ClubNameMaxLength(int32_t mode, int32_t part1Length, int32_t part2Length);
// The notice that refuses name part 2 (2256 once part 1 holds 8 characters), else 0.
int32_t ClubNamePart2Notice(int32_t part1Length);
// The decide row's first failed check: 2205 no name part 1, 2207 no home town, 2208 no
// nickname; 0 when all hold.
int32_t ClubEditDecideNotice(int32_t part1Length, int32_t homeTown, int32_t nicknameLength);

struct ClubNameCandidates {
    int32_t count;
    char16_t text[kClubNameCandidates][kClubNameTextUnits];
    char16_t place[3][kClubNameTextUnits];
    // Candidate i's place word.
    const char16_t* PlaceOf(int32_t i) const { return place[(i >= 0 && i < 6 ? i : 0) / 2]; }
};
// From the town's two forms, the prefecture's name and the nickname (each taken as plain text,
// cut at 31 units); `townZero` for no town. Count: 2 when A = B = P, 4 when A = B != P (the
// middle word A) or A != B and A = P (the middle word B), else 6.
void BuildClubNameCandidates(const char16_t* formA, const char16_t* formB,
                             const char16_t* prefecture, const char16_t* nickname, bool townZero,
                             ClubNameCandidates* out);
// The candidate into a field of `units` (the set-up record's 16): at most units - 1 and the
// terminator.
void StoreClubName(char16_t* field, int32_t units, const char16_t* text);

// The rival towns' entries: rival 1 from `start1`, the first town outside the player's
// prefecture; rival 2 from `start2`, the first outside it that is not rival 1's town. A search
// that finds none within the 19 entries takes the first entry that is not rival 1's.
struct RivalEntries {
    int32_t rival1, rival2;
    int32_t steps1, steps2;  // entries looked at
};
RivalEntries PickRivalEntries(const int32_t towns[kRivalTowns], int32_t start1, int32_t start2,
                              int32_t playerPrefecture, int32_t (*prefectureOf)(int32_t town));
