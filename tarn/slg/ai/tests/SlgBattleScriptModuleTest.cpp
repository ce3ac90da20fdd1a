/*
 * Runs battle script instructions directly from their table rows, without a script around them. A
 * test looks a row up by id, Call executes its handler once with the given arguments, and the test
 * reads the result the handler leaves behind. The fixture installs the shared game info and a unit
 * lookup hook that knows two units: 3, a vehicle without a driver, and 4, a character. Both are
 * global state, so teardown takes the hook out and then ends the game info before the base fixture
 * goes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgBattleScriptInstruction.h"
#include "tarn/slg/ai/SlgBattleScriptModule.h"
#include "tarn/slg/ai/tests/AiTestSupport.h"

namespace {

// Runs the real handler of a row with the given integer arguments.
class Call : public SlgBattleScriptInstruction {
  public:
    // The handler runs inside the constructor, so Finished() and Result() can be read as soon as
    // the object exists. The arguments must be stored first because the handler reads them from
    // the instruction; the cast gives the member call the base type that the table's handlers are
    // applied to.
    Call(const ScriptInstructionRow& row, std::initializer_list<ScriptValue> args) {
        argCount_ = 0;
        for (const ScriptValue& v : args)
            args_[argCount_++] = v;
        (static_cast<ScriptInstruction*>(this)->*row.handler)();
    }
};

// An unknown id returns 0 and leaves the output untouched. Fields that do not apply to the kind of
// unit are -1, which the unit queries pass on as their answer.
int g_vehicleUnit(int32_t unitId, SlgBattleScriptUnit* out) {
    if (unitId != 3 && unitId != 4)
        return 0;
    out->isCharacter = unitId == 4;
    out->charId = unitId == 4 ? 17 : -1;
    out->vehicleId = unitId == 3 ? 40 : -1;
    out->driverCharId = -1;
    out->name = unitId == 4 ? "Rio" : "Tank";
    return 1;
}

class SlgBattleScriptModuleTest : public aitest::AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        SlgBattleScriptHooks h;
        h.findUnit = g_vehicleUnit;
        SlgBattleScriptSetHooks(&h);
    }
    void TearDown() override {
        SlgBattleScriptSetHooks(nullptr);
        BmGameInfoTerm();
        AiTest::TearDown();
    }
    // Walks the table up to its end row. An unknown id fails the test but still returns the first
    // row, since a reference has to refer to something.
    const ScriptInstructionRow& row(uint16_t id) {
        for (ScriptInstructionRow* r = module_.GetTable(); r->id != kScriptRowEnd; ++r)
            if (r->id == id)
                return *r;
        ADD_FAILURE() << std::hex << id;
        return *module_.GetTable();
    }
    // Fits instructions that finish in one call and leave an integer; those with a string result
    // use Call directly.
    int32_t callInt(uint16_t id, std::initializer_list<ScriptValue> args = {}) {
        Call c(row(id), args);
        EXPECT_TRUE(c.Finished());
        EXPECT_EQ(c.Result().Kind(), ScriptValue::kInt);
        return c.Result().GetInt();
    }
    SlgBattleScriptModule module_;
};

ScriptValue I(int32_t v) {
    return ScriptValue::Int(v);
}

}  // namespace

TEST_F(SlgBattleScriptModuleTest, TheTableHas25RowsAndAnEndRow) {
    const ScriptInstructionRow* r = module_.GetTable();
    // The row pointer and the id advance together, so a gap or a swapped row shows at once, and
    // after 0x6018 the pointer rests on the end row checked below.
    for (uint16_t id = 0x6000; id <= 0x6018; ++id, ++r) {
        EXPECT_EQ(r->id, id);
        EXPECT_EQ(r->flags, 0);
        EXPECT_NE(r->handler, nullptr);
        EXPECT_NE(r->name, nullptr);
    }
    EXPECT_EQ(r->id, 0x7fff);
    EXPECT_STREQ(row(0x6015).name, "SlgUnitGetName");
    EXPECT_EQ(row(0x600d).argCount, 2);
    ScriptInstruction* made = module_.CreateInstruction();
    EXPECT_NE(made, nullptr);
    delete made;
}

TEST_F(SlgBattleScriptModuleTest, ConditionsTurnsAndRules) {
    // Without a detailed battle record: -1 for a negative index, 0 otherwise.
    const struct {
        uint16_t id;
        int32_t n, result;
    } cases[] = {{0x6002, 5, 0}, {0x6002, -1, -1}, {0x6002, 0, 0},
                 {0x6003, 5, 0}, {0x6003, -1, -1}, {0x6004, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(callInt(c.id, {I(c.n)}), c.result) << std::hex << c.id << " " << c.n;
    // Bit 36 is bit 4 of the game rule word; a float argument is truncated.
    BmGameInfo* gi = BmGetGameInfo();
    // From a cleared word the set bit is the whole value: 36 - 32 = 4 and 1 << 4 = 0x10. The next
    // call names the same bit as 4 and clears it with 0.
    gi->SetWord(kBmSaveGameRule, 0);
    EXPECT_EQ(callInt(0x6017, {I(36), ScriptValue::Float(1.9f)}), 1);
    EXPECT_EQ(gi->GetWord(kBmSaveGameRule), 0x10);
    EXPECT_EQ(callInt(0x6017, {I(4), I(0)}), 1);
    EXPECT_EQ(gi->GetWord(kBmSaveGameRule), 0);
    // With all bits set, the expected 0xFFFFFFEF shows that 0x600e clears bit 4 and leaves the
    // other 31 alone.
    gi->SetWord(kBmSaveGameRule, -1);
    EXPECT_EQ(callInt(0x600e), 1);
    EXPECT_EQ(gi->GetWord(kBmSaveGameRule), int32_t(0xFFFFFFEFu));
    // Setting commands report 1 whether or not the member exists.
    EXPECT_EQ(callInt(0x600f, {I(999)}), 1);
    EXPECT_EQ(callInt(0x6018, {I(1), I(2)}), 1);
    EXPECT_EQ(callInt(0x600c, {I(999)}), -1);
    EXPECT_EQ(callInt(0x600b, {I(999)}), -1);
    EXPECT_EQ(callInt(0x6006, {I(0)}), -1);
    EXPECT_EQ(callInt(0x6007, {I(5)}), -1);
    EXPECT_EQ(callInt(0x6011, {I(0)}), 0);
    EXPECT_EQ(callInt(0x6012), 0);
}

TEST_F(SlgBattleScriptModuleTest, Units) {
    EXPECT_EQ(callInt(0x6001, {I(3)}), -1);  // a vehicle without a driver
    EXPECT_EQ(callInt(0x6001, {I(4)}), 17);
    EXPECT_EQ(callInt(0x6001, {I(9)}), -1);
    EXPECT_EQ(callInt(0x6013, {I(4)}), 1);
    EXPECT_EQ(callInt(0x6013, {I(3)}), 0);
    EXPECT_EQ(callInt(0x6014, {I(3)}), 40);
    EXPECT_EQ(callInt(0x6014, {I(4)}), -1);
    const struct {
        int32_t unit;
        const char* name;
    } names[] = {{4, "Rio"}, {3, "Tank"}, {9, ""}};
    // Unit 9 is refused by the lookup hook, yet the result must still be of the string kind.
    for (const auto& n : names) {
        Call c(row(0x6015), {I(n.unit)});
        EXPECT_TRUE(c.Finished());
        EXPECT_EQ(c.Result().Kind(), ScriptValue::kString) << n.unit;
        EXPECT_STREQ(c.Result().GetText(), n.name);
    }
    Call none(row(0x6016), {I(-5)});
    EXPECT_EQ(none.Result().Kind(), ScriptValue::kString);
}
