#include <gtest/gtest.h>

#include "platform/base/HostOptions.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/slg/battle/CamSys.h"

#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"
#include "tarn/vok/SlgDebugMenu.h"

namespace {

class SlgDebugMenuLinkTest : public slgtest::BattleTest {
  protected:
    void TearDown() override {
        SlgDebugMenuSetHooks(nullptr);
        // The battle's link installs the system's and the camera's hooks; the next test starts
        // without them.
        KdSystemSetHooks(nullptr);
        CamSysSetHooks(nullptr);
        BattleTest::TearDown();
    }
};

TEST_F(SlgDebugMenuLinkTest, TheBattleReadsTheMenuByLabelAndItsMoraleIsSent) {
    // Without a menu the battle's readers are off; with one they read its entries.
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "Infinity Action"), 0);
    auto* network = new NetworkProcess(root_);
    SlgCoreLink();
    auto* menu = new SlgDebugMenu(root_);
    SlgDebugMenu::GetEntry(1)->SetValue(DebugValue::Int(1));
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "Infinity Action"), 1);
    EXPECT_FLOAT_EQ(SlgGetDebugValue("Battle", "Clip Rect X2").GetFloat(), 310.0f);

    // "Add Morale" decided: one 16-byte value command.
    menu->Step();
    DebugMenuItem* morale = SlgDebugMenu::GetEntry(59);
    static_cast<DebugMenu*>(morale->GetParentItem())->Enter();
    static_cast<DebugMenu*>(morale->GetParentItem())->Select(2);
    const int32_t before = network->GetSentBytes();
    menu->Pad() = DebugPadState{0, kDebugPadDecide, kDebugPadDecide};
    menu->Step();
    EXPECT_EQ(network->GetSentBytes() - before, 16);
}

TEST_F(SlgDebugMenuLinkTest, TheRunsSettingTurnsOnTheSwitchesItNames) {
    // Labels separated by commas, with or without their spaces; others stay off.
    const host::HostOptions saved = host::options();
    host::HostOptions options = saved;
    options.settings.push_back("tarn.debug_switches=CalcDamageLog,Infinity Action");
    host::setOptions(options);
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "CalcDamage Log"), 1);
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "Infinity Action"), 1);
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "Force Kill"), 0);
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "CalcDamage"), 0);
    // An empty setting turns nothing on.
    options.settings.back() = "tarn.debug_switches=";
    host::setOptions(options);
    EXPECT_EQ(SlgIsDebugSwitchOn("Battle", "CalcDamage Log"), 0);
    host::setOptions(saved);
}

}  // namespace
