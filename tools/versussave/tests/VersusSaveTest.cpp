// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "tools/versussave/VersusSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The save written through the save-load task reads back through it: the team of its slot
// byte for byte up to its face image, the records in their places and the rest empty.
TEST(VersusSave, WrittenSavesReadBackThroughTheSaveTask) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "VersusSave";
    std::filesystem::remove_all(stick);
    const VersusSideImage team = versussave::teamImage(12, u"VS TEST", {5, 6, 7});
    const std::vector<EditPlayerPackage> players = {versussave::playerRecord(0xfffd, u"EDIT", 22),
                                                    versussave::playerRecord(20, u"", 27)};
    int32_t error = 1;
    ASSERT_TRUE(versussave::writeVersusSave(stick.string(), team, 3, players, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSTM03.DAT"));
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSPL.DAT"));
    VersusSideImage back{};
    std::vector<EditPlayerPackage> list;
    ASSERT_TRUE(versussave::readVersusSave(stick.string(), 3, &back, &list));
    EXPECT_EQ(back.squad.club_id, 12);
    EXPECT_EQ(back.club_name[0], u'V');
    EXPECT_EQ(back.squad.members[2].player_id, 7);
    EXPECT_EQ(back.squad.members[2].shirt_number, 3);
    EXPECT_EQ(back.squad.members[3].player_id, 0);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[0].member.player_id, 0xfffd);
    EXPECT_EQ(list[0].record.name[0], u'E');
    EXPECT_EQ(list[1].member.player_id, 20);
    EXPECT_EQ(list[1].member.age, 27);
    EXPECT_EQ(list[2].member.player_id, 0);
}

}  // namespace
