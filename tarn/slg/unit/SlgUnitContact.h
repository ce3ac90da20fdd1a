#pragma once
// A contact a unit keeps: what it touched (a map object in list 0, a unit in list 1), the touched
// shape and its attribute words (attribute 1: 100 mission area, 1000 stronghold area, 1002
// capture point, and the gimmick kinds).
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SlgUnitContact {
    SvVector point;
    const void* shape;
    SlgUnitContact* next;
    int32_t id;
    int32_t shapeWord;
    int32_t attributes[3];
};
