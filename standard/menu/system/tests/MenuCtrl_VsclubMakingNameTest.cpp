/*
 * Tests the name step of versus club making together with the on-screen keyboard that opens above
 * it. Make puts a name into the club image and a marker letter into the season data, Type feeds
 * the keyboard a timed script, and the tests then run frames until a prompt or a talk screen
 * appears. Comparing the two copies of the name shows when each is written: the image as soon as
 * the keyboard closes, the season data after the yes.
 */
#include "standard/menu/system/tests/VsclubMakingTestSupport.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_VsclubMakingName.h"

#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/utility/Osk.h"
#include "standard/app/VolatileHeap.h"
#include "standard/menu/system/MenuCtrl_TextInput.h"
#include "standard/menu/system/tests/TextInputTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using vsclubtest::TalksOpened;

// Stops at the first zero or after 16 units, so a name that fills its field without a terminator
// is not read past that length.
std::u16string Name(const uint16_t* p) {
    std::u16string s;
    for (int i = 0; i < 16 && p[i] != 0; ++i) {
        s.push_back(static_cast<char16_t>(p[i]));
    }
    return s;
}

class VsclubMakingNameTest : public vsclubtest::VsclubTest<MenuCtrl_VsclubMakingName> {
  protected:
    void TearDown() override {
        // The base fixture takes the menu down first, and the volatile memory is given back after
        // that.
        VsclubTest::TearDown();
        ReturnVolatileMemory();
    }
    MenuCtrl_VsclubMakingName* Make(const std::u16string& name) {
        GetVolatileHeap().Lock();
        VersusSideImage& image = *mission_->GetSideImage();
        std::memset(&image, 0, sizeof image);
        image.squad.club_id = 12;
        // Copies no terminator: the zeros from the memset above end the name, so it has to be
        // shorter than the field.
        for (size_t i = 0; i < name.size(); ++i) {
            image.club_name[i] = name[i];
        }
        // A letter that neither "Club" nor "Lions" starts with, so a season name that was left
        // alone can be told from one that was written.
        sim_state().own.club_name[0] = 'O';
        CHeap* heap = OpenStepSlot("VSCLUB_MAKING_NAME", 256 * 1024);
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        Enter<FileBase>(heap, 354, stdfix::messageTable({{0, u"bad", {}, {}}}));
        Enter<FileBase>(heap, 440, stdfix::labelMessageTable(440, 0, {0, 1, 2, 3}));
        return MakeStep("MenuCtrl_VsclubMakingName", heap);
    }
    // Used here in place of a bare Frame, because the volatile heap has to be stepped along with
    // the menu.
    void Step(uint32_t pressed = 0) {
        Frame(pressed);
        GetVolatileHeap().Step();
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. It may run many times, which lets callers collect values in it.
    bool Until(const std::function<bool()>& done, int frames = 900) {
        for (int n = 0; n < frames; ++n) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    bool OnTop() const {
        // False while the keyboard lies above the step, and also once the step has gone.
        return menu_ != nullptr && menu_->Current() != nullptr &&
               menu_->Current()->controller == ctrl_;
    }
    // The keyboard above the step: the text typed (none: confirmed as it is).
    void Type(const std::string& text) {
        MenuCtrl_TextInput* input = nullptr;
        ASSERT_TRUE(Until([&] {
            // The cast gives null for another kind of controller, so the wait goes on until the
            // keyboard itself is current; input then stays set for the code below.
            input = menu_->Current() != nullptr
                        ? dynamic_cast<MenuCtrl_TextInput*>(menu_->Current()->controller)
                        : nullptr;
            return input != nullptr;
        }));
        ASSERT_TRUE(Until([&] { return input->GetState() == 2; }));
        // Read after the keyboard is ready, since the script's times are absolute counts: at a
        // count of 100 the text comes at 102 and START at 108.
        const unsigned v = sceDisplayGetVcount();
        std::string script;
        if (!text.empty()) {
            script += std::to_string(v + 2) + " TEXT \"" + text + "\"\n";
        }
        script += std::to_string(v + 8) + " START\n";
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        host::setKeyboardScript(pad);
        // The step may already have moved on to a talk screen when this looks, so either sign ends
        // the wait.
        ASSERT_TRUE(Until([&] { return OnTop() || TalksOpened().size() > 0; }));
    }
};

// Confirming the keyboard with the name as it was shows no prompt: the talk screen leads back
// to this step and the season data keeps its name.
TEST_F(VsclubMakingNameTest, AnUnchangedNameGoesRoundAgainWithoutAPrompt) {
    RunGuest([&] {
        MenuCtrl_VsclubMakingName* ctrl = Make(u"Club");
        ASSERT_NE(ctrl, nullptr);
        Type("");
        bool asked = false;
        ASSERT_TRUE(Until(
            [&] {
                // Remembers a prompt seen in an earlier frame. OnTop comes first so that ctrl is
                // asked only while it is the current controller.
                asked = asked || (OnTop() && ctrl->Prompts() != 0);
                return !TalksOpened().empty();
            },
            120));
        EXPECT_FALSE(asked);
        EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToName2"});
        EXPECT_EQ(Name(mission_->GetSideImage()->club_name), u"Club");
        EXPECT_EQ(sim_state().own.club_name[0], 'O');
    });
}

// A new name is in the club image at once; yes on the prompt stores it in the season data and
// leads on to the finishing menu's talk screen.
TEST_F(VsclubMakingNameTest, ANewNameConfirmedIsStored) {
    RunGuest([&] {
        MenuCtrl_VsclubMakingName* ctrl = Make(u"Club");
        ASSERT_NE(ctrl, nullptr);
        Type("Lions");
        EXPECT_EQ(Name(mission_->GetSideImage()->club_name), u"Lions");
        ASSERT_TRUE(Until([&] {
            // Status 3 means the prompt takes input; a press before that could be lost.
            MenuScreen* p = ctrl->GetScreen(ctrl->PromptHandle());
            return p != nullptr && p->GetStatus() == 3;
        }));
        EXPECT_EQ(ctrl->Prompts(), 1);
        // The image already holds "Lions" here, yet the season data must keep its marker until the
        // yes.
        EXPECT_EQ(sim_state().own.club_name[0], 'O');
        // Entry 0 is yes; setting it makes the press independent of where the prompt's cursor
        // starts.
        ctrl->SetScreenCursor(ctrl->PromptHandle(), 0);
        Step(kEnterBit);
        ASSERT_TRUE(Until([&] { return !TalksOpened().empty(); }, 120));
        EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToEtc"});
        EXPECT_EQ(Name(sim_state().own.club_name), u"Lions");
    });
}

}  // namespace
