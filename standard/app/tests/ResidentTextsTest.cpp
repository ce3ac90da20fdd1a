#include <gtest/gtest.h>

#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/SystemFont.h"
#include "standard/sys/sound.h"

namespace {

std::u16string Text(const char16_t* t) {
    return t != nullptr ? std::u16string(t) : std::u16string();
}

}  // namespace

// The start mission loads the resident files and banks from the sample disc: after the boot
// the system font is filled from its data, the text packs answer and both banks are bound.
TEST(ResidentTexts, TheBootLoadsFontTextsAndBanks) {
    FreshPlatform("");
    RunInApp([](AppSystem& app) {
        app.Frame();
        ASSERT_NE(gSystemFont, nullptr);
        EXPECT_TRUE(gSystemFont->IsReady());
        GlyphInfo g{};
        gSystemFont->GetGlyph('A', &g);
        EXPECT_EQ(g.entry >> 28, 0u);
        EXPECT_EQ(gSystemFont->RenderCount(), 0);
        // Table 4's unit words.
        const struct {
            int32_t id;
            const char16_t* text;
        } units[] = {{3, u"C"}, {4, u"M"}, {5, u"O"}, {12, u"p"}};
        for (const auto& u : units) {
            EXPECT_EQ(Text(SysMsgTable4Text(u.id)), u.text) << u.id;
        }
        EXPECT_EQ(Text(SysMsgTable4Text(76)), u"\x8149");
        EXPECT_EQ(Text(SysMsgTable3Text(317)), u"\x8149");
        EXPECT_EQ(Text(SysMsgTable0Text(1)), u"T0-1");
        EXPECT_EQ(Text(SysMsgTable0Text(7)), u"!");
        EXPECT_EQ(Text(SysMsgTable14Text(99999)), Text(SysMsgTable14Text(1350)));
        EXPECT_EQ(Text(PersonName(100)), u"Baran Ben");
        EXPECT_EQ(Text(PersonName(20000)), u"Rulin Rex");
        // The short form keeps the leading word, cut to four units, in a 10-byte name area.
        uint16_t shortName[6] = {1, 1, 1, 1, 1, 0x7777};
        SetShortPersonName(shortName, 100);
        EXPECT_EQ(Text(reinterpret_cast<const char16_t*>(shortName)), u"Bara");
        EXPECT_EQ(shortName[5], 0x7777);
        // The two special clubs give their names from the season data.
        SeasonState& s = sim_state();
        s.club228_name[0] = u'X';
        s.club228_name[1] = 0;
        s.club229_name[0] = u'Y';
        s.club229_name[1] = 0;
        EXPECT_EQ(Text(ClubNameTable2(228)), u"X");
        EXPECT_EQ(Text(ClubNameTable2(229)), u"Y");
        EXPECT_EQ(Text(ClubNameTable2(2)), u"T2-2");
        // The other clubs of the sample world have made-up names.
        EXPECT_EQ(Text(ClubNameTable2(21)), u"Breash FC");
        EXPECT_EQ(Text(ClubNameTable1(21)), u"Breash");
        s.own.secretary_index = 1;
        s.own.squad.manager.staff_id = 2;
        s.own.scout_staff.staff_id = 228;
        EXPECT_EQ(Text(SysMsgTable21Current()), u"Nora");
        EXPECT_EQ(Text(SysMsgTable6Current()), u"T6-2");
        EXPECT_EQ(Text(SysMsgTable7Current()), u"T7-228");
        EXPECT_EQ(Text(MessagePlaceholder(64)), u"Nora");
        EXPECT_EQ(Text(MessagePlaceholder(5)), u"T7-228");
        EXPECT_GE(sound_bank_slot_data(0), 0);
        EXPECT_GE(sound_bank_slot_data(1), 0);
        EXPECT_EQ(sound_bank_slot_bank(1), 5);
        // No screen asks for music yet.
        EXPECT_EQ(sound_status().currentId, -1);
    });
}
