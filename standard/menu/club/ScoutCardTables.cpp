/*
 * Maps scout values to layout part names, animation names and animation ids by direct table
 * lookup. Each public function goes through Row, so an index outside a table still yields a valid
 * entry.
 */
#include "standard/menu/club/ScoutCardTables.h"

namespace {

// Clamps the index to the table; N is deduced from the array, so the limit follows when rows are
// added. With the seven position levels, -1 reads row 0 and 9 reads row 6.
template <int32_t N, class T>
T Row(const T (&table)[N], int32_t i) {
    return table[i < 0 ? 0 : (i >= N ? N - 1 : i)];
}

constexpr const char* kRegionParts[15] = {
    "NONE",           "japan",          "eastern_asia",  "western_asia", "england",
    "france",         "germany",        "italia",        "spain",        "nederland",
    "western_europe", "eastern_europe", "south_america", "africa",       "north_america"};
// Levels 4, 5 and 6 share one animation, so the highest levels look the same on the card.
constexpr const char* kPositionLevels[7] = {"position_lv_d", "position_lv_c", "position_lv_b",
                                            "position_lv_a", "position_lv_s", "position_lv_s",
                                            "position_lv_s"};
// Abilities 3 and 4 both show the top level, here and in the region table below.
constexpr const char* kProfileLevels[5] = {"level_0", "level_1", "level_2", "level_3", "level_3"};
constexpr const char* kRegionLevels[5] = {"lv0", "lv1", "lv2", "lv3", "lv3"};
constexpr int32_t kFeatureCategories[5] = {192, 193, 194, 195, 196};

}  // namespace

const char* ScoutRegionPartName(int32_t region) {
    return Row(kRegionParts, region);
}

const char* ScoutPositionLevelAnimName(int32_t level) {
    return Row(kPositionLevels, level);
}

const char* ScoutProfileLevelAnimName(int32_t ability) {
    return Row(kProfileLevels, ability);
}

const char* ScoutRegionLevelAnimName(int32_t ability) {
    return Row(kRegionLevels, ability);
}

int32_t ScoutFeatureCategoryAnimId(int32_t category) {
    return Row(kFeatureCategories, category);
}
