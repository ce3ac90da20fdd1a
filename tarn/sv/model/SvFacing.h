#pragma once
// Facing operations of the graphics library: node matrices turned towards the viewer (a full
// shortest-arc turn of one local axis, or a turn about one local axis), the rotation triple that
// points along a direction, and the small vector helpers they share.
#include "tarn/sv/SvMath.h"

// dst = src turned by the shortest arc that takes the local axis onto the direction to the
// object's own position (in view space, the eye at the origin); returns the cosine of the arc.
// Opposite directions turn half a turn about the table's fallback axis instead.
float SvMtxAimAxisX(SvMatrix* dst, const SvMatrix* src);
float SvMtxAimAxisY(SvMatrix* dst, const SvMatrix* src);
float SvMtxAimAxisNegZ(SvMatrix* dst, const SvMatrix* src);
// dst = src x view, then turned about one local axis towards the viewer.
void SvMtxFaceAboutX(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src);
void SvMtxFaceAboutY(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src);
void SvMtxFaceAboutZ(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src);
// dst = src with the rotation r applied about src's own position (its translation kept).
void SvMtxTurnInPlace(SvMatrix* dst, const SvMatrix* src, const SvMatrix* r);

void SvVec3Between(SvVector* out, const SvVector* a, const SvVector* b);
float SvVec3LengthXYZ(float x, float y, float z);
float SvVec3Len(const SvVector* v);

// y = atan2(x, z), x = -atan2(y, |xz|), z = 0, in angle units truncated towards zero.
void SvRotFromDirXYZ(SvRot* out, float x, float y, float z);
void SvRotFromDir(SvRot* out, const SvVector* v);
void SvRotFromPoints(SvRot* out, const SvVector* target, const SvVector* origin);
