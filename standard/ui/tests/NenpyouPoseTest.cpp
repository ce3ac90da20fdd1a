/*
 * Checks that a pose record is decoded from a pack field by field, and that records which are
 * absent or cut short are refused. The packs are built in memory from sample poses, whose
 * descriptions supply many of the expected values. NenpyouPoseCount gives the number of readable
 * records, and NenpyouDecodePose fills the caller's pose and returns whether it could.
 */
#include "standard/ui/NenpyouPose.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/stdfixtures/NenpyouFixtures.h"

namespace {

TEST(NenpyouPose, DecodesTheCameraAndLightsOfARecordFieldByField) {
    std::vector<stdfix::PoseDesc> poses = {stdfix::samplePose(0), stdfix::samplePose(1),
                                           stdfix::samplePose(2)};
    const stdfix::Bytes file = stdfix::nenpyouDataFile(poses);
    const auto size = static_cast<uint32_t>(file.size());
    EXPECT_EQ(NenpyouPoseCount(file.data(), size), 3);
    NenpyouPose pose;
    ASSERT_TRUE(NenpyouDecodePose(file.data(), size, 2, &pose));
    const stdfix::PoseDesc& want = poses[2];
    EXPECT_EQ(pose.camera.eye.x, 20.0f);
    EXPECT_EQ(pose.camera.eye.z, 298.0f);
    EXPECT_EQ(pose.camera.eye.w, 1.0f);
    EXPECT_EQ(pose.camera.target.y, 42.0f);
    EXPECT_EQ(pose.camera.GetFov(), 8002);
    EXPECT_EQ(pose.camera.GetRoll(), 200);
    EXPECT_EQ(pose.camera.GetNear(), 1.0f);
    EXPECT_EQ(pose.camera.GetFar(), 1502.0f);
    EXPECT_EQ(pose.camera.GetAspect(), want.aspect);
    for (int i = 0; i < 4; ++i) {
        const stdfix::PoseLightDesc& l = want.lights[i];
        const LightRecord& got = pose.lights[i];
        EXPECT_EQ(got.type, 0x10000) << i;
        EXPECT_EQ(got.components, 3) << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got.direction[k], l.direction[k]) << i;
            EXPECT_EQ(got.ambient[k], l.ambient[k]) << i;
            EXPECT_EQ(got.diffuse[k], l.diffuse[k]) << i;
            EXPECT_EQ(got.specular[k], l.specular[k]) << i;
        }
        EXPECT_EQ(got.alpha, 1.0f) << i;
        // Intensity and the enabled flag tell the lights apart: intensities run from 1 to 4, and
        // lights 0 and 1 are the ones switched on.
        EXPECT_EQ(got.intensity, 1.0f + static_cast<float>(i)) << i;
        EXPECT_EQ(got.enabled, i < 2 ? 1 : 0) << i;
    }
    // The record's bytes sit where the format puts them.
    float ambient;
    // The last record fills the final 1600 bytes, so size - 1600 is where pose 2 starts. One light
    // block further on is light 1; 24 bytes into it lies ambient, and 4 more reach its second
    // float.
    std::memcpy(&ambient,
                file.data() + (file.size() - 1600) + stdfix::kPoseLightsAt +
                    stdfix::kPoseLightBytes + 24 + 4,
                4);
    EXPECT_EQ(ambient, pose.lights[1].ambient[1]);
}

TEST(NenpyouPose, RecordsPastTheFileOrCutShortAreRefused) {
    const stdfix::Bytes file =
        stdfix::nenpyouDataFile({stdfix::samplePose(0), stdfix::samplePose(1)});
    const auto size = static_cast<uint32_t>(file.size());
    NenpyouPose pose;
    // A known field of view is stored first, so a refused decode that still wrote to the camera's
    // view would show.
    pose.camera.SetFov(1234);
    for (int32_t photo : {2, 3, 28, -1, 70000}) {
        EXPECT_FALSE(NenpyouDecodePose(file.data(), size, photo, &pose)) << photo;
        EXPECT_EQ(pose.camera.GetFov(), 1234) << photo;  // left as it was
    }
    // The last record cut by one byte (the pack's own sizes left as they are): refused, the
    // first still read.
    EXPECT_FALSE(NenpyouDecodePose(file.data(), size - 1, 1, &pose));
    EXPECT_EQ(NenpyouPoseCount(file.data(), size - 1), 0);  // the pack fails its check
    // A pack whose last entry is short of 1600 bytes.
    stdfix::Bytes shortRecord = stdfix::poseRecord(stdfix::samplePose(0));
    // One byte below the full record size, the closest a record can come without being whole.
    shortRecord.resize(1599);
    const stdfix::Bytes mixed = stdfix::buildPack(
        {{"", stdfix::poseRecord(stdfix::samplePose(0))}, {"", shortRecord}}, false, 16);
    // Unlike the truncated file above, this pack is well formed, so the short record is left out
    // of the count and record 0 still decodes.
    EXPECT_EQ(NenpyouPoseCount(mixed.data(), static_cast<uint32_t>(mixed.size())), 1);
    EXPECT_TRUE(NenpyouDecodePose(mixed.data(), static_cast<uint32_t>(mixed.size()), 0, &pose));
    EXPECT_FALSE(NenpyouDecodePose(mixed.data(), static_cast<uint32_t>(mixed.size()), 1, &pose));
    EXPECT_FALSE(NenpyouDecodePose(nullptr, 0, 0, &pose));
}

}  // namespace
