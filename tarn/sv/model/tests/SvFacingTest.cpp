#include <gtest/gtest.h>

#include <cmath>

#include "tarn/sv/model/SvFacing.h"

namespace {

SvMatrix at(float x, float y, float z) {
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

void expectMatrix(const SvMatrix& got, const float (&want)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got.m[r][c], want[r][c], 1e-5f) << "row " << r << " col " << c;
}

TEST(SvFacing, RotationFromDirection) {
    const struct {
        float x, y, z;
        int32_t rx, ry;
    } cases[] = {
        {0, 0, 1, 0, 0},
        {1, 0, 0, 0, 16384},  // single precision: double maths would give
                              // 16383
        {0, 1, 0, -16384, 0},
        {0, 0, -1, 0, 32768},
        {-1, 0, 0, 0, -16384},
    };
    for (const auto& c : cases) {
        SvRot r;
        SvRotFromDirXYZ(&r, c.x, c.y, c.z);
        EXPECT_EQ(r.x, c.rx) << c.x << c.y << c.z;
        EXPECT_EQ(r.y, c.ry) << c.x << c.y << c.z;
        EXPECT_EQ(r.z, 0);
    }
    const SvVector target = {3, 0, 5, 1}, origin = {2, 0, 5, 1};
    SvRot r;
    SvRotFromPoints(&r, &target, &origin);
    EXPECT_EQ(r.y, 16384);
    EXPECT_EQ(SvVec3LengthXYZ(3, 4, 0), 5.0f);
}

TEST(SvFacing, AimTurnsTheAxisOntoTheDirectionAboutItsPosition) {
    // -Z already along the direction to the position: unturned, cosine 1.
    const SvMatrix ahead = at(0, 0, -5);
    SvMatrix out;
    EXPECT_NEAR(SvMtxAimAxisNegZ(&out, &ahead), 1.0f, 1e-6f);
    expectMatrix(out, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}});
    // -Z pointing exactly back at the eye: the half-turn fallback about X.
    const SvMatrix behind = at(0, 0, 5);
    EXPECT_NEAR(SvMtxAimAxisNegZ(&out, &behind), -1.0f, 1e-6f);
    expectMatrix(out, {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 5, 1}});
    // A quarter turn: -Z onto +X, the position kept.
    const SvMatrix side = at(4, 0, 0);
    EXPECT_NEAR(SvMtxAimAxisNegZ(&out, &side), 0.0f, 1e-6f);
    SvVector negZ = {0, 0, -1, 1}, turned;
    SvMtxTransformVector(&turned, &out, &negZ);
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    EXPECT_EQ(out.m[3][0], 4.0f);
}

TEST(SvFacing, FaceAboutYStraightAlongZIsUnturned) {
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -10.0f;  // the viewer at (0, 0, 10)
    const SvMatrix node = at(0, 0, 0);
    SvMatrix out;
    SvMtxFaceAboutY(&out, &view, &node);
    expectMatrix(out, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -10, 1}});
    // From the side (+X) the node turns a quarter turn about Y.
    const SvMatrix off = at(-10, 0, 10);
    SvMtxFaceAboutY(&out, &view, &off);
    EXPECT_NEAR(out.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(out.m[0][2]), 1.0f, 1e-5f);
}

}  // namespace
