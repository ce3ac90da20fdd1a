#pragma once
// The shape-against-shape tests behind KdCollisionShape::TestShape: one test per pair of shape
// types (sphere, capsule, box), the opposite pairs answered by swapping the roles.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdCollisionShape;
class KdCollisionBox;

int KdCollisionTestPair(KdCollisionShape* a, KdCollisionShape* b, const SvVector* offset,
                        SvVector* push, uint32_t flags);
// Of the probe from start to end and the box edge between corners i and j, the crossing
// farthest from start (squared 3D distance) replaces the best so far.
void FarthestEdgeCrossingXZ(const SvVector* start, const SvVector* end, const SvVector* corners,
                            int i, int j, SvVector* bestPoint, float* bestDistance,
                            int bestPair[2]);
