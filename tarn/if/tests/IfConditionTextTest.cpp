/*
 * Checks the texts that IfUtility builds for an area's victory and defeat conditions. A fake text
 * source answers with the text id itself, so an expected string shows which id was chosen and
 * which values were passed to it. The fixture writes condition types and values into a raw byte
 * block that the battle information points to, and the source must be installed before a text is
 * asked for. Output buffers start as "untouched", which tells a call that wrote nothing from one
 * that wrote an empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfUtility.h"
#include "tarn/sv/layers/WjString.h"

namespace {

// Pack texts as "<id>", formatted ones as "<id>(value,value...)"; `g_missing` has none.
uint32_t g_missing = 0;
bool fakeAvailable() {
    return true;
}
// The result points into one static string and holds only until the next call.
const char* fakeText(uint32_t id) {
    static std::string last;
    if (id == g_missing)
        return nullptr;
    last = std::to_string(id);
    return last.c_str();
}
void fakeFormat(WjString* out, uint32_t id, const IfTextArg* args, size_t count) {
    // Released before the check, so a missing id leaves the output empty instead of keeping an
    // earlier text.
    out->Release();
    if (id == g_missing)
        return;
    std::string s = std::to_string(id) + "(";
    for (size_t i = 0; i < count; ++i) {
        s += i ? "," : "";
        // Arguments of a kind other than text are read as integers: id 704060002 with the value 5
        // becomes "704060002(5)".
        s += args[i].kind == IfTextArg::kText ? args[i].s : std::to_string(args[i].i);
    }
    out->Set((s + ")").c_str());
}
const IfTextSource kSource = {&fakeAvailable, &fakeText, &fakeFormat};

class IfConditionTextTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        // The record is replaced by position, so this makes sure that index 3 still holds the
        // character.
        ASSERT_EQ(records[3].type, "BmQzCharacterInfo");
        records[3] = R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0).text(24, "Aoi");
        load(records);
        BmArmyMemberList& roster = BmGetArmyInfo()->GetMemberList();
        // The three members share one character and so the name "Aoi", but have separate member
        // ids. That is why texts naming several members repeat the name.
        for (int i = 0; i < 3; ++i) {
            BmMember* m = roster.AddCharacter(0);
            ASSERT_NE(m, nullptr);
            ids_[i] = m->GetMemberId();
        }
        info_ = BmGetBattleInfo();
        info_->detailedInfo = detail_;
        info_->missionEntry = &mission_;
        IfSetTextSource(&kSource);
    }
    void TearDown() override {
        // The source and the pointers into this fixture are taken back before the base class tears
        // down the game information.
        IfSetTextSource(nullptr);
        info_->detailedInfo = nullptr;
        info_->missionEntry = nullptr;
        GameInfoTestBase::TearDown();
    }
    // Area `area`'s victory (base 252, values 272) or defeat (352, 372) type and values.
    void condition(bool victory, int32_t area, int32_t type, int32_t a = -1, int32_t b = -1,
                   int32_t c = -1) {
        // Types and values are rows of five 4-byte entries, one for each area, so a row takes 20
        // bytes. Victory in area 2 has its type at 252 + 8 = 260 and its values at 280, 300 and
        // 320. The area must be 0 to 4, or the write lands in a neighbouring row.
        const uint32_t typeAt = victory ? 252 : 352;
        const uint32_t valuesAt = victory ? 272 : 372;
        std::memcpy(detail_ + typeAt + 4 * area, &type, 4);
        const int32_t values[3] = {a, b, c};
        for (uint32_t row = 0; row < 3; ++row)
            std::memcpy(detail_ + valuesAt + 20 * row + 4 * area, &values[row], 4);
    }
    std::string victory(int32_t area, int* result) {
        char out[256];
        std::strcpy(out, "untouched");
        *result = IfUtility::GetVictoryText(area, out, sizeof out);
        return out;
    }
    std::string defeat(int32_t area, int* result) {
        char out[256];
        std::strcpy(out, "untouched");
        *result = IfUtility::GetDefeatText(area, out, sizeof out);
        return out;
    }

    // Starts as zeros, and type 0 is a real condition with a text, so an area that was not set up
    // does not count as having none.
    alignas(4) uint8_t detail_[512] = {};
    uint8_t missionRecord_[16] = {};
    BmMissionEntry mission_{nullptr, missionRecord_};
    BmBattleInfo* info_ = nullptr;
    int32_t ids_[3] = {};
};

TEST_F(IfConditionTextTest, VictoryTextsByType) {
    // Types 5 and 10 succeed with an empty text, unlike a member that can't be found, which gives
    // 0 and leaves the buffer alone. The text of type 9 carries no id because it does not come
    // from the text source.
    struct Case {
        int32_t type;
        int32_t value;  // the first parameter; -2 names member 0
        const char* text;
        int result;
    } const cases[] = {
        {0, -1, "704050001", 1},
        {1, 12, "704050002(12)", 1},
        {2, -1, "704050011", 1},
        {3, -1, "704050003", 1},
        {4, -2, "704050004(Aoi)", 1},
        {4, -1, "untouched", 0},    // no member
        {4, 4711, "untouched", 0},  // not in the army
        {5, -1, "", 1},
        {6, 3, "704050006(3)", 1},
        {7, -2, "704050007(Aoi)", 1},
        {8, 7, "704050010(7)", 1},
        {9, -1, "目標拠点を3ターン保持", 1},
        {10, -1, "", 1},
    };
    for (const Case& c : cases) {
        condition(true, 2, c.type, c.value == -2 ? ids_[0] : c.value);
        int result = -1;
        EXPECT_EQ(victory(2, &result), c.text) << c.type << " " << c.value;
        EXPECT_EQ(result, c.result) << c.type << " " << c.value;
    }
}

TEST_F(IfConditionTextTest, DefeatTextsByTypeAndTheirMembers) {
    const int32_t x = ids_[0], y = ids_[1], z = ids_[2];
    // Type -1 gives no text and result 0, while -2 and 8 succeed with an empty one. The members of
    // type 4 must fill the values from the front: their number picks the id, 704060012 for one up
    // to 704060014 for three, and a gap fails the whole text.
    struct Case {
        int32_t type, a, b, c;
        const char* text;
        int result;
    } const cases[] = {
        {-1, -1, -1, -1, "untouched", 0},
        {0, -1, -1, -1, "704060001", 1},
        {1, 5, -1, -1, "704060002(5)", 1},
        {2, 9, -1, -1, "704060003(9)", 1},
        {3, -1, -1, -1, "704060006", 1},
        {4, x, -1, -1, "704060012(Aoi)", 1},
        {4, x, y, -1, "704060013(Aoi,Aoi)", 1},
        {4, x, y, z, "704060014(Aoi,Aoi,Aoi)", 1},
        {4, x, -1, z, "untouched", 0},  // members 1 and 3 but not 2
        {4, -1, y, -1, "untouched", 0},
        {4, -1, -1, -1, "untouched", 0},
        {5, -1, -1, -1, "704060005", 1},
        {6, -1, -1, -1, "自軍歩兵ユニットの全滅（リザーブも含む）", 1},
        {7, -1, -1, -1, "敵に目標拠点を3ターン保持される", 1},
        {8, -1, -1, -1, "", 1},
        {-2, -1, -1, -1, "", 1},
    };
    for (const Case& c : cases) {
        condition(false, 4, c.type, c.a, c.b, c.c);
        int result = -1;
        EXPECT_EQ(defeat(4, &result), c.text) << c.type << " " << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(result, c.result) << c.type;
    }
}

TEST_F(IfConditionTextTest, MissingPiecesGiveNoText) {
    condition(true, 0, 1, 12);
    condition(false, 0, 0);
    int result = -1;
    // The area's range.
    EXPECT_EQ(victory(5, &result), "untouched");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(defeat(-1, &result), "untouched");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(IfUtility::GetVictoryText(0, nullptr, 16), 0);
    // A pack text that is missing, plain or formatted.
    condition(false, 1, 1, 1);
    // Area 0 has type 0, a plain text, and area 1 has type 1, a formatted one, so both ways of
    // fetching a text meet a missing id.
    for (uint32_t id : {704060001u, 704060002u}) {
        g_missing = id;
        EXPECT_EQ(defeat(id == 704060001u ? 0 : 1, &result), "untouched") << id;
        EXPECT_EQ(result, 0);
    }
    // No text uses id 0, so this makes the whole pack present again.
    g_missing = 0;
    // The mission's data, the battle's data, the text server.
    mission_.record = nullptr;
    EXPECT_EQ(victory(0, &result), "untouched");
    mission_.record = missionRecord_;
    info_->detailedInfo = nullptr;
    EXPECT_EQ(defeat(0, &result), "untouched");
    EXPECT_EQ(result, 0);
    info_->detailedInfo = detail_;
    IfSetTextSource(nullptr);
    EXPECT_EQ(victory(0, &result), "untouched");
    IfSetTextSource(&kSource);
    // With each piece back in place the text returns, which shows that the failures above came
    // from the missing pieces.
    EXPECT_EQ(victory(0, &result), "704050002(12)");
    // A text too long for the caller's buffer is cut and terminated.
    char small[6];
    // Cutting still counts as success: of "704050002(12)" five characters fit, and the sixth byte
    // holds the terminator.
    EXPECT_EQ(IfUtility::GetVictoryText(0, small, sizeof small), 1);
    EXPECT_STREQ(small, "70405");
}

}  // namespace
