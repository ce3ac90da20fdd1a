#pragma once
// The rules of the construction screens that need no screen: the composition of the facility
// picture, the icon strips' row places and icons, the clubhouse grounds' entries and upgrades,
// the rating stars, the stadium gauges and the badges.
// Module of the club management menus; it uses the works' facility slots and master records.
#include <cstdint>

#include "standard/sim/sim_works.h"

namespace construction {

// One piece of the facility picture: a placeholder part of "layout" and an item of "parts".
struct PicturePiece {
    int32_t part;
    int32_t item;
};
constexpr int32_t kMaxPicturePieces = 15;

// An entry of a facility list with that type is complete (remaining 0).
bool HasComplete(const FacilitySlot* list, int32_t type);
// The picture variant of a home town's scenery value: 3 or more count as 2, below 0 as 0.
int32_t PictureVariant(int32_t scenery);
// The clubhouse grounds piece index e (0..8).
int32_t ClubhouseGroundsIndex(const FacilitySlot* clubhouse);
// The stadium equipment mask (bits 0..9).
uint32_t StadiumEquipmentMask(const FacilitySlot* stadium);
// The pieces in their order; the count.
int32_t ComposeClubhousePicture(int32_t variant, int32_t level, const FacilitySlot* clubhouse,
                                PicturePiece* out);
int32_t ComposeStadiumPicture(int32_t stadium, const FacilitySlot* list, PicturePiece* out);
// The brightness after one frame of a fade (phase 0 in, 2 out); the phase after it.
constexpr float kFadeStep = 85.0f;
float FadeBrightness(float brightness, int32_t phase);
int32_t FadePhase(float brightness, int32_t phase);

// The row places of an icon strip (the clubhouse grounds, the stadium facilities): rows named
// "<name>%02d" from place first + 1 on. At most 14 rows (the row slots the strips have; more
// entries scroll); an odd number of rows is centred in the 15 odd places, an even number in the
// 14 even places.
struct RowPlaces {
    const char* name;
    int32_t first;
    int32_t rows;
};
RowPlaces IconRowPlaces(int32_t count);

// The clubhouse grounds: the listed facilities except the upgrades 21, 23 and 25, whose
// remaining times are the upgrade states of 20, 22 and 24 (-1 when not listed).
struct ClubhouseGrounds {
    FacilitySlot entries[kSimFacilityListSlots];
    int32_t count = 0;
    int32_t upgrades[3] = {-1, -1, -1};
};
void CollectClubhouseGrounds(const FacilitySlot* clubhouse, ClubhouseGrounds& out);
// The upgrade state of a grounds type (20, 22 or 24), -1 for any other type.
int32_t UpgradeStateOf(const ClubhouseGrounds& g, int32_t type);
// The upgrade type of 20, 22 or 24 (21, 23, 25); 0 for any other.
int32_t UpgradeOf(int32_t type);
// The icon of a grounds entry: the building site of its spaces while it or its upgrade is
// under way, else the complete upgrade's icon, else its own.
int32_t ClubhouseIcon(const FacilitySlot& entry, int32_t upgradeState, int32_t spaces);
// The picture type of a facility view: 20, 22, 24 picture as their upgrade when one is listed.
int32_t ClubhousePictureType(int32_t type, int32_t upgradeState);
// The stadium strip's icon: the building site of its size while under way (39 + size, at
// most 42), else its type (above 42: 0).
int32_t StadiumIcon(const FacilitySlot& entry, int32_t size);
// Orders the stadium strip: size-0 types last, then less remaining first, then the earlier
// completion.
void SortStadiumEntries(FacilitySlot* entries, int32_t count, const uint8_t* (*record)(int));

// Star j (0..2) of a rating: 0 hidden, 1 base (animation 110), 2 "facilities".
int32_t RatingStar(int32_t base, int32_t facilities, int32_t star);
// The first two effect categories (0..9) with a level above 0 in record bytes 11..20; -1 for
// none.
void EffectMarks(const uint8_t* record, int32_t out2[2]);
// Remaining half-weeks in whole weeks, rounded up.
int32_t RemainingWeeks(int32_t halfWeeks);

// A stadium gauge with its total and preview: the three values and the level animation (-1
// hidden).
struct GaugeValues {
    int32_t low;
    int32_t high;
    float third;
};
GaugeValues StadiumGauge(int32_t total, int32_t preview);
int32_t GaugeLevelAnimation(int32_t total);

// The badges: the clubhouse size (91, 92, 93) and the stadium space (75..79).
int32_t ClubhouseBadgeAnimation(int32_t spaces);
int32_t StadiumBadgeAnimation(int32_t space);

}  // namespace construction
