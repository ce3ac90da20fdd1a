/*
 * Takes the table of volumes through its life: adding is refused before rofs_Init, then names fill
 * the table, one is removed to make room, and rofs_Finish empties it. The calls share that state,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/Rofs.h"
#include "platform/kit/tests/KitTestSupport.h"

namespace {

using RofsTest = KitMedia;

TEST_F(RofsTest, VolumesAreAddedAndRemovedByName) {
    std::vector<uint8_t> work(size_t(rofs_WorkSize(4, 2, 8)));
    // 240 + 920 + 4364 = 5524 bytes; an init given one byte less is refused.
    EXPECT_EQ(rofs_WorkSize(4, 2, 8), 4 * 60 + (8 * 48 + 76) * 2 + 4364);
    EXPECT_EQ(rofs_AddVolume("VOL", "img.bin"), ROFS_ERR_NOT_READY);
    EXPECT_EQ(rofs_Init(4, 2, 8, work.data(), int32_t(work.size()) - 1), ROFS_ERR_PARAM);
    ASSERT_EQ(rofs_Init(4, 2, 8, work.data(), int32_t(work.size())), ROFS_OK);
    ASSERT_EQ(rofs_RegisterDevice(), ROFS_OK);
    put("img.bin", std::vector<uint8_t>(4096, 1));
    // The rows run in order on one table: the second VOL fails because the first was added, and
    // refused rows take no place, so SECOND still fits and THIRD finds both places taken.
    const struct {
        const char* name;
        const char* image;
        int32_t result;
    } cases[] = {
        {"VOL", "img.bin", ROFS_OK},
        {"VOL", "img.bin", ROFS_ERR_EXISTS},
        {"ROFS", "img.bin", ROFS_ERR_PARAM},
        {"", "img.bin", ROFS_ERR_PARAM},
        {"LONGNAME9", "img.bin", ROFS_ERR_PARAM},
        {"NOIMG", "none.bin", ROFS_ERR_FILE},
        {"SECOND", "img.bin", ROFS_OK},
        {"THIRD", "img.bin", ROFS_ERR_NO_RESOURCE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rofs_AddVolume(c.name, c.image), c.result) << c.name;
    EXPECT_EQ(rofs_VolumeCount(), 2);
    EXPECT_EQ(rofs_RemoveVolume("VOL"), ROFS_OK);
    EXPECT_EQ(rofs_RemoveVolume("VOL"), ROFS_ERR_PARAM);
    // The name refused above now fits, in the place VOL gave up.
    EXPECT_EQ(rofs_AddVolume("THIRD", "img.bin"), ROFS_OK);
    rofs_Finish();
    EXPECT_FALSE(rofs_DeviceRegistered());
    EXPECT_EQ(rofs_VolumeCount(), 0);
}

}  // namespace
