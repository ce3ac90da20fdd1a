#pragma once
// Vector geometry helpers of the platform layer (vectors of three floats).
struct YqVec3 {
    float x, y, z;
};
struct YqLine {
    YqVec3 origin;
    YqVec3 direction;
};

float YqVecDistance(const YqVec3* a, const YqVec3* b);
float YqVecDistanceSq(const YqVec3* a, const YqVec3* b);
// Distance of a point from a line; `closest` (optional) receives the nearest point.
float YqPointLineDistance(const YqVec3* point, const YqLine* line, YqVec3* closest);
// Distance between the closest points of two lines; parallel lines give the distance of a's
// origin from line b and leave the point outputs untouched.
float YqLineLineClosest(const YqLine* a, const YqLine* b, YqVec3* onA, YqVec3* onB);
// out = (p1 - p0) x (p2 - p0), not normalised.
void YqTriangleNormal(YqVec3* out, const YqVec3* p0, const YqVec3* p1, const YqVec3* p2);
