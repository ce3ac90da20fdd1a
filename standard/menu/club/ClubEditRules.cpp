/*
 * Holds the club edit's rules as plain functions that keep no state and work only on their
 * arguments. The notice functions return a message number, or 0 when the check passes. Name
 * candidates are built by choosing three place words and joining each with the nickname in both
 * orders. The rival choice runs two circular searches, the second of which depends on the first
 * one's result.
 */
#include "standard/menu/club/ClubEditRules.h"

#include <initializer_list>

namespace {

int32_t Length(const char16_t* s, int32_t cap) {
    int32_t n = 0;
    // A null text counts as length 0, and no unit at or past the cap is read.
    while (s != nullptr && n < cap && s[n] != 0) {
        ++n;
    }
    return n;
}

bool Same(const char16_t* a, const char16_t* b) {
    // Just the first 31 units are compared, and a null text equals an empty one.
    const int32_t n = Length(a, kClubNameTextUnits - 1);
    if (n != Length(b, kClubNameTextUnits - 1)) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The two texts one after the other, literally, cut to 31 units.
void Join(char16_t* out, const char16_t* first, const char16_t* second) {
    int32_t n = 0;
    for (const char16_t* part : {first, second}) {
        const int32_t len = Length(part, kClubNameTextUnits - 1);
        // A null part adds nothing, which lets the caller copy a single word through the same
        // function.
        for (int32_t i = 0; i < len && n < kClubNameTextUnits - 1; ++i) {
            out[n++] = part[i];
        }
    }
    out[n] = 0;
}

}  // namespace

int32_t ClubNameMaxLength(int32_t mode, int32_t part1Length, int32_t part2Length) {
    switch (mode) {
        case 0:
            // The two parts share eight characters: with 3 in part 2, part 1 may take 5.
            return 8 - part2Length;
        case 1:
            // With part 1 empty, part 2 gets 7 and not 8, which leaves one character for part 1.
            return part1Length == 0 ? 7 : 8 - part1Length;
        default:
            return 9;
    }
}

int32_t ClubNamePart2Notice(int32_t part1Length) {
    return part1Length >= 8 ? 2256 : 0;
}

int32_t ClubEditDecideNotice(int32_t part1Length, int32_t homeTown, int32_t nicknameLength) {
    // The order decides which notice appears: with everything missing, the result is 2205.
    if (part1Length == 0) {
        return 2205;
    }
    if (homeTown <= 0) {
        return 2207;
    }
    return nicknameLength == 0 ? 2208 : 0;
}

void BuildClubNameCandidates(const char16_t* formA, const char16_t* formB,
                             const char16_t* prefecture, const char16_t* nickname, bool townZero,
                             ClubNameCandidates* out) {
    const char16_t* a = formA;
    // Without a town, form A stands in for form B and the prefecture, so all three places are the
    // same word.
    const char16_t* b = townZero ? formA : formB;
    const char16_t* p = townZero ? formA : prefecture;
    const char16_t* x = a;
    if (townZero || (Same(a, b) && Same(a, p))) {
        out->count = 2;
    } else if (Same(a, b)) {
        out->count = 4;
    } else if (Same(a, p)) {
        out->count = 4;
        x = b;
    } else {
        out->count = 6;
    }
    // The order puts distinct words first, because a lower count drops pairs from the end. With A
    // = B the places are P, A, A and the count 4 keeps P and A; with A = P they are P, B, B.
    const char16_t* places[3] = {p, x, b};
    if (townZero) {
        places[0] = places[1] = places[2] = a;
    }
    for (int32_t k = 0; k < 3; ++k) {
        Join(out->place[k], places[k], nullptr);
        // Candidates 2k and 2k + 1 share place k, which is why PlaceOf divides by 2. All six texts
        // are written even when the count is smaller.
        Join(out->text[2 * k], places[k], nickname);
        Join(out->text[2 * k + 1], nickname, places[k]);
    }
}

void StoreClubName(char16_t* field, int32_t units, const char16_t* text) {
    if (field == nullptr || units <= 0) {
        return;
    }
    const int32_t n = Length(text, units - 1);
    for (int32_t i = 0; i < n; ++i) {
        field[i] = text[i];
    }
    for (int32_t i = n; i < units; ++i) {
        field[i] = 0;
    }
}

RivalEntries PickRivalEntries(const int32_t towns[kRivalTowns], int32_t start1, int32_t start2,
                              int32_t playerPrefecture, int32_t (*prefectureOf)(int32_t town)) {
    RivalEntries r{-1, -1, 0, 0};
    auto outside = [&](int32_t e) { return prefectureOf(towns[e]) != playerPrefecture; };
    auto search = [&](int32_t start, int32_t* steps, auto&& fits) {
        // The second modulo brings a negative start into 0..18: -1 becomes entry 18.
        const int32_t from = ((start % kRivalTowns) + kRivalTowns) % kRivalTowns;
        for (int32_t k = 0; k < kRivalTowns; ++k) {
            const int32_t e = (from + k) % kRivalTowns;
            // The matching entry is counted too, so a hit at the start gives 1 step and a failed
            // search 19.
            ++*steps;
            if (fits(e)) {
                return e;
            }
        }
        // None qualifies: the first entry that is not rival 1's.
        return r.rival1 == 0 ? 1 : 0;
    };
    // rival1 is still -1 during this search, so its fallback is entry 0.
    r.rival1 = search(start1, &r.steps1, outside);
    // Must run after the first search, since it reads rival1. Towns are compared by id, so a
    // second entry with the same town is refused as well.
    r.rival2 = search(start2, &r.steps2,
                      [&](int32_t e) { return outside(e) && towns[e] != towns[r.rival1]; });
    return r;
}
