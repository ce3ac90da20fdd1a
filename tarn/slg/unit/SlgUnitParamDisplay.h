#pragma once
// The acting unit's parameter overlay: the lines its sections print (each at x, y = 8 x line).
#include <cstdint>

class BmMember;
class SlgUnit;

struct SlgUnitParamLine {
    float x;
    float y;
    char text[96];
};

// The lines of the unit's overlay by the switches of "Active Unit Param"; 0 lines for a unit
// that is not the acting unit or has no member.
int32_t SlgUnitBuildParamLines(SlgUnit* unit, SlgUnitParamLine* out, int32_t max);
// The distance from which the member finds hidden units (its view range): a soldier's job
// record's float at 12; the vehicle record holds none, so vehicles have 0.
float SlgGetDetectHiddenDistance(const BmMember* member);
// A landform attribute's name ("Error" outside 0..10) and a hit range type's (null outside 0..5).
const char* SlgLandformName(int32_t attribute);
const char* SlgHitRangeTypeName(int32_t type);
