#pragma once
// The scout card's tables: the layout part names of the scouting regions and the animations
// that show a position level, a region ability (on the profile page and on the region page) and
// a feature category. Values above a table's last row use the last row, values below 0 the
// first.
// Module of the club management menus.
#include <cstdint>

// "NONE", "japan", ..., "north_america" for regions 0..14.
const char* ScoutRegionPartName(int32_t region);
// "position_lv_d" .. "position_lv_s" for levels 0..6.
const char* ScoutPositionLevelAnimName(int32_t level);
// "level_0" .. "level_3" for abilities 0..4 (the profile page).
const char* ScoutProfileLevelAnimName(int32_t ability);
// "lv0" .. "lv3" for abilities 0..4 (the region page).
const char* ScoutRegionLevelAnimName(int32_t ability);
// 192..196 for categories 0..4.
int32_t ScoutFeatureCategoryAnimId(int32_t category);
