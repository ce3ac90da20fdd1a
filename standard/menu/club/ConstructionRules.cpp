/*
 * Turns facility lists, counts and totals into the numbers a construction screen draws: picture
 * pieces, icon numbers, row places, gauge values and animations. Nothing is kept between calls;
 * results are returned or written to arrays the caller owns and must size. Both picture composers
 * read the facility list through HasComplete, so a facility still being built does not appear in
 * them. For the clubhouse strip, CollectClubhouseGrounds runs first, UpgradeStateOf then reads an
 * upgrade's state from its result, and that state goes into ClubhouseIcon or ClubhousePictureType.
 */
#include "standard/menu/club/ConstructionRules.h"

#include <algorithm>

namespace construction {

namespace {

// Row 0 serves picture variant 0 and row 1 serves variants 1 and 2; they differ just at level 2,
// in item 6 against item 4.
constexpr PicturePiece kClubhouseLevels[2][3] = {{{2, 2}, {3, 4}, {4, 6}},
                                                 {{2, 2}, {3, 4}, {4, 4}}};
constexpr PicturePiece kClubhouseGrounds[9] = {{5, 8},  {6, 10},  {7, 12},  {8, 14}, {8, 16},
                                               {9, 18}, {10, 20}, {10, 22}, {10, 24}};
constexpr PicturePiece kStadiums[11] = {{12, 22}, {12, 22}, {13, 24}, {18, 34}, {11, 20}, {10, 18},
                                        {9, 16},  {17, 32}, {19, 36}, {17, 32}, {19, 36}};
// Indexed by the bit number of StadiumEquipmentMask, so the order here and the bits there must
// change together.
constexpr PicturePiece kEquipment[10] = {{2, 2},   {3, 4},   {5, 8},   {6, 10},  {7, 12},
                                         {15, 28}, {16, 30}, {20, 38}, {22, 42}, {21, 40}};
constexpr PicturePiece kStadiumAlways[3] = {{4, 6}, {8, 14}, {14, 26}};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

bool HasComplete(const FacilitySlot* list, int32_t type) {
    for (int32_t i = 0; list != nullptr && i < kSimFacilityListSlots; ++i) {
        // An unused slot has type 0 and may have countdown 0, so without the last test a query for
        // type 0 could report a complete facility.
        if (list[i].item_id == type && list[i].countdown == 0 && type != 0) {
            return true;
        }
    }
    return false;
}

int32_t PictureVariant(int32_t scenery) {
    return Clamp(scenery, 0, 2);
}

// The highest group reached sets the start (0, 2 or 5) and each complete upgrade adds one. With
// 21, 23 and 24 complete the result is 5 + 1 + 1 + 0 = 7; with 25 alone it is 6. The maximum, 8,
// is the last entry of kClubhouseGrounds.
int32_t ClubhouseGroundsIndex(const FacilitySlot* c) {
    const int32_t has21 = HasComplete(c, 21) ? 1 : 0;
    const int32_t has23 = HasComplete(c, 23) ? 1 : 0;
    const int32_t has25 = HasComplete(c, 25) ? 1 : 0;
    if (has25 != 0 || HasComplete(c, 24)) {
        return 5 + has21 + has23 + has25;
    }
    if (has23 != 0 || HasComplete(c, 22)) {
        return 2 + has21 + has23;
    }
    return has21;
}

uint32_t StadiumEquipmentMask(const FacilitySlot* s) {
    uint32_t mask = 0;
    if (HasComplete(s, 33)) {
        mask |= 1u << 0;
    }
    if (HasComplete(s, 34)) {
        mask |= 1u << 2;
    }
    if (HasComplete(s, 30)) {
        mask |= 1u << 1;
    }
    // Bits 3/4, 5/6 and 8/9 are pairs of which exactly one is set: the higher bit when the
    // facility is complete, else the lower. A null or empty list therefore gives bits 3, 5 and 8,
    // not 0.
    mask |= HasComplete(s, 36) ? 1u << 4 : 1u << 3;
    mask |= HasComplete(s, 35) ? 1u << 6 : 1u << 5;
    if (HasComplete(s, 37)) {
        mask |= 1u << 7;
    }
    mask |= HasComplete(s, 15) ? 1u << 9 : 1u << 8;
    return mask;
}

int32_t ComposeClubhousePicture(int32_t variant, int32_t level, const FacilitySlot* c,
                                PicturePiece* out) {
    variant = PictureVariant(variant);
    int32_t n = 0;
    out[n++] = {1, 0};
    out[n++] = kClubhouseLevels[variant == 0 ? 0 : 1][Clamp(level, 0, 2)];
    out[n++] = kClubhouseGrounds[ClubhouseGroundsIndex(c)];
    out[n++] = {11, 26};
    // This optional fifth piece is left out for variant 2, and for the others once 24 or 25 is
    // complete.
    if (variant != 2 && !HasComplete(c, 24) && !HasComplete(c, 25)) {
        out[n++] = {12, 28};
    }
    return n;
}

int32_t ComposeStadiumPicture(int32_t stadium, const FacilitySlot* s, PicturePiece* out) {
    int32_t n = 0;
    out[n++] = {1, 0};
    out[n++] = kStadiums[Clamp(stadium, 0, 10)];
    const uint32_t mask = StadiumEquipmentMask(s);
    // Pieces go out in bit order. Three to seven bits are set, so the whole picture has 8 to 12
    // pieces, within kMaxPicturePieces.
    for (int32_t b = 0; b < 10; ++b) {
        if ((mask >> b) & 1u) {
            out[n++] = kEquipment[b];
        }
    }
    for (const PicturePiece& p : kStadiumAlways) {
        out[n++] = p;
    }
    return n;
}

float FadeBrightness(float brightness, int32_t phase) {
    if (phase == 0) {
        // From 0 the steps give 85, 170 and 255, so a full fade takes three calls. The limit makes
        // the value land on the bound that FadePhase tests.
        return std::min(brightness + kFadeStep, 255.0f);
    }
    if (phase == 2) {
        return std::max(brightness - kFadeStep, 0.0f);
    }
    return brightness;
}

// Expects the brightness already stepped by FadeBrightness. Phases 1 and 3 are returned unchanged,
// so the caller must start the fade out by setting phase 2.
int32_t FadePhase(float brightness, int32_t phase) {
    if (phase == 0 && brightness >= 255.0f) {
        return 1;
    }
    if (phase == 2 && brightness <= 0.0f) {
        return 3;
    }
    return phase;
}

RowPlaces IconRowPlaces(int32_t count) {
    const int32_t rows = std::clamp(count, 0, 14);
    const bool odd = (rows % 2) != 0;
    // Five rows give first = (15 - 5) / 2 = 5, places 6 to 10 of the odd set; four rows give (14 -
    // 4) / 2 = 5, places 6 to 9 of the even set.
    return {odd ? "pos_construction_icon_odd" : "pos_construction_icon_even",
            ((odd ? 15 : 14) - rows) / 2, rows};
}

void CollectClubhouseGrounds(const FacilitySlot* c, ClubhouseGrounds& out) {
    out.count = 0;
    // Reset on each call so that a reused result keeps no old state: -1 not listed, 0 complete,
    // above 0 still under way.
    out.upgrades[0] = out.upgrades[1] = out.upgrades[2] = -1;
    for (int32_t i = 0; c != nullptr && i < kSimFacilityListSlots; ++i) {
        const int32_t type = c[i].item_id;
        if (type == 0) {
            continue;
        }
        if (type == 21 || type == 23 || type == 25) {
            // Types 21, 23 and 25 map to indices 0, 1 and 2, the same ones UpgradeStateOf computes
            // from 20, 22 and 24. If an upgrade is listed twice, the later slot wins.
            out.upgrades[(type - 21) / 2] = c[i].countdown;
            continue;
        }
        out.entries[out.count++] = c[i];
    }
}

int32_t UpgradeStateOf(const ClubhouseGrounds& g, int32_t type) {
    return type == 20 || type == 22 || type == 24 ? g.upgrades[(type - 20) / 2] : -1;
}

int32_t UpgradeOf(int32_t type) {
    return type == 20 || type == 22 || type == 24 ? type + 1 : 0;
}

int32_t ClubhouseIcon(const FacilitySlot& entry, int32_t upgradeState, int32_t spaces) {
    const int32_t upgrade = UpgradeOf(entry.item_id);
    // For a complete entry 22 with 2 spaces, upgrade state 3 gives site icon 36, state 0 gives
    // icon 23 and state -1 gives its own icon 22. Site icons run from 35 to 39.
    if (entry.countdown > 0 || (upgrade != 0 && upgradeState > 0)) {
        return 35 + Clamp(spaces - 1, 0, 4);
    }
    return upgrade != 0 && upgradeState == 0 ? upgrade : entry.item_id;
}

int32_t ClubhousePictureType(int32_t type, int32_t upgradeState) {
    const int32_t upgrade = UpgradeOf(type);
    // Unlike ClubhouseIcon, this switches to the upgrade while it is still under way, as state 0
    // and above both count.
    return upgrade != 0 && upgradeState >= 0 ? upgrade : type;
}

int32_t StadiumIcon(const FacilitySlot& entry, int32_t size) {
    if (entry.countdown > 0) {
        return std::min(39 + std::max(size, 0), 42);
    }
    return entry.item_id > 42 || entry.item_id < 0 ? 0 : entry.item_id;
}

void SortStadiumEntries(FacilitySlot* entries, int32_t count, const uint8_t* (*record)(int)) {
    // The sort is stable, so entries equal in every key keep their list order. The record function
    // is called during comparisons and must return a readable record of at least 11 bytes for each
    // listed type.
    std::stable_sort(entries, entries + count,
                     [record](const FacilitySlot& a, const FacilitySlot& b) {
                         const bool a0 = record(a.item_id)[10] == 0;
                         const bool b0 = record(b.item_id)[10] == 0;
                         if (a0 != b0) {
                             return b0;
                         }
                         if (a.countdown != b.countdown) {
                             return a.countdown < b.countdown;
                         }
                         if (a.completion_year != b.completion_year) {
                             return a.completion_year < b.completion_year;
                         }
                         return a.completion_step < b.completion_step;
                     });
}

int32_t RatingStar(int32_t base, int32_t facilities, int32_t star) {
    // With base 1 and facilities 1, top is 2: star 0 gives 1, star 1 gives 2 and star 2 stays
    // hidden.
    const int32_t top = std::min(base + facilities, 3);
    return star < base ? 1 : star < top ? 2 : 0;
}

void EffectMarks(const uint8_t* record, int32_t out2[2]) {
    out2[0] = out2[1] = -1;
    int32_t n = 0;
    for (int32_t k = 0; k < 10 && n < 2; ++k) {
        if (record[11 + k] > 0) {
            out2[n++] = k;
        }
    }
}

int32_t RemainingWeeks(int32_t halfWeeks) {
    return (std::max(halfWeeks, 0) + 1) / 2;
}

GaugeValues StadiumGauge(int32_t total, int32_t preview) {
    // A negative preview lowers low and a positive one raises high. Total 7 with preview 3 gives
    // 7, 10 and 10.0; total 12 with preview -2 gives 10, 12 and 11.5.
    const int32_t low = std::min(total + std::min(preview, 0), 12);
    const int32_t high = std::min(total + std::max(preview, 0), 12);
    const float third = low == 12     ? 11.5f
                        : high < 12   ? static_cast<float>(high)
                        : preview < 0 ? 11.5f
                                      : 12.0f;
    return {low, high, third};
}

int32_t GaugeLevelAnimation(int32_t total) {
    if (total < 4) {
        return -1;
    }
    static constexpr int32_t kAnims[3] = {97, 96, 95};
    // Totals 4 to 7 play 97, 8 to 11 play 96 and 12 to 15 play 95; the remainder keeps the index
    // inside the table for larger totals.
    return kAnims[((total - 4) / 4) % 3];
}

int32_t ClubhouseBadgeAnimation(int32_t spaces) {
    return spaces == 20 ? 91 : spaces == 14 ? 92 : 93;
}

int32_t StadiumBadgeAnimation(int32_t space) {
    switch (space) {
        case 8:
            return 78;
        case 10:
            return 77;
        case 14:
            return 76;
        case 20:
            return 75;
        default:
            return 79;
    }
}

}  // namespace construction
