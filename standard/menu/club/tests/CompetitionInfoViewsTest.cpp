/*
 * Drives the two competition views side by side on the sample world and checks which one shows a
 * competition, where its plate and logo go, and which texts it fills in. Both views receive each
 * competition id, and the one that does not draw it must disable itself. The fixture supplies the
 * detail pack, the text file and an image archive whose pixels identify their entry. The second
 * test also follows a button press through to the decided index.
 */
#include "standard/menu/club/CompetitionInfoViews.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/ScheduleFixtures.h"

namespace {

// A null text becomes an empty string, since building a std::u16string from a null pointer is
// undefined.
std::u16string Str(const char16_t* s) {
    return s != nullptr ? std::u16string(s) : std::u16string();
}

class CompetitionInfoViewsTest : public ClubScreenTest {
  protected:
    // The base set-up comes first because heap_ belongs to it. The image headers must be
    // initialised before the views start, as view B shows a logo from the archive at once.
    void SetUp() override {
        ClubScreenTest::SetUp();
        {
            HeapScope scope(heap_);
            gImageArchiveHeaders = new ImageArchiveHeaders;
            gImageArchiveHeaders->Init();
        }
        AddLoadedFile(151, stdfix::competitionDetailPack(), true);
        AddLoadedFile(419, stdfix::competitionTextFile(), false);
        AddLoadedFile(15, stdfix::imageArchive(64, 64, 24).file, false);
    }
    // The headers are deleted under the same heap scope they were created in, and before the base
    // tear-down. Clearing the global keeps a later test from meeting a dangling pointer.
    void TearDown() override {
        {
            HeapScope scope(heap_);
            delete gImageArchiveHeaders;
            gImageArchiveHeaders = nullptr;
        }
        ClubScreenTest::TearDown();
    }
    LoadedArchive archive_;
};

// The sample world's competitions: 1 and 2 leagues (kind 2), 3 a cup (kind 3), 4..6 kind 4;
// the first three prize bytes are 100, 90 and 80.
TEST_F(CompetitionInfoViewsTest, EachViewDrawsItsKindsAtItsPlaces) {
    CompetitionInfoViewA* a = Make<CompetitionInfoViewA>();
    CompetitionInfoViewB* b = Make<CompetitionInfoViewB>();
    Start(*a);
    Start(*b);
    ASSERT_TRUE(Until(*a, 3));
    ASSERT_TRUE(Until(*b, 3));
    // View B starts with logo 0 from the archive.
    EXPECT_EQ(b->LogoEntry(), 0);
    struct Case {
        int32_t competition;
        bool a;  // view A draws it, else view B
        int32_t plate, place, logoPlace;
    };
    // Where a logo is placed, its place is the plate's place plus 20, as in 29 and 49 or 87 and
    // 107; -1 means none. Ids 0 and 30 both fall to view B with the same plate. The views are
    // reused from case to case, so switching one off again is tested too.
    const Case cases[] = {
        {1, true, 128, 28, -1},   {3, true, 129, 29, 49},  {4, false, 129, 87, 107},
        {6, false, 131, 89, 109}, {0, false, 140, 86, -1}, {30, false, 140, 86, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.competition);
        a->SetCompetition(c.competition);
        b->SetCompetition(c.competition);
        // The two views are sibling types, so one arm is cast to the base to give the conditional
        // a common type.
        CompetitionInfoView* shown = c.a ? static_cast<CompetitionInfoView*>(a) : b;
        CompetitionInfoView* other = c.a ? static_cast<CompetitionInfoView*>(b) : a;
        EXPECT_TRUE(shown->IsEnabled());
        EXPECT_FALSE(other->IsEnabled());
        EXPECT_EQ(shown->PlateAnimation(), c.plate);
        EXPECT_EQ(shown->PlatePlace(), c.place);
        EXPECT_EQ(shown->LogoPlace(), c.logoPlace);
        // An id outside 0..23 reads as 0.
        const int32_t id = c.competition == 30 ? 0 : c.competition;
        EXPECT_EQ(shown->Competition(), id);
        // The large logo comes at once from the archive: entry n's first pixel is 1 + 13n.
        EXPECT_EQ(shown->LogoEntry(), id);
        ASSERT_NE(shown->Logo(), nullptr);
        // The pixel proves which entry was really loaded: competition 6 must give 1 + 13 * 6 = 79,
        // and id 30, read as 0, gives 1.
        EXPECT_EQ(shown->Logo()->Pixels()[0], 1 + 13 * id);
        for (int32_t n = 0; n < 3; ++n) {
            EXPECT_EQ(Str(shown->MessageText(n)),
                      stdfix::u16("F419.T" + std::to_string(n) + "." + std::to_string(id)));
        }
    }
    Free(a);
    Free(b);
}

TEST_F(CompetitionInfoViewsTest, AmountsFillTheFirstThreeTextsAndTheRestShowTheUnitWord) {
    CompetitionInfoViewA* a = Make<CompetitionInfoViewA>();
    CompetitionInfoViewB* b = Make<CompetitionInfoViewB>();
    Start(*a);
    Start(*b);
    ASSERT_TRUE(Until(*a, 3));
    ASSERT_TRUE(Until(*b, 3));
    a->SetCompetition(3);
    b->SetCompetition(5);
    char16_t money[3][32] = {};
    // These are the prize bytes 100, 90 and 80 in thousands; both competitions used here share
    // them.
    const int32_t amounts[3] = {100000, 90000, 80000};
    for (int32_t k = 0; k < 3; ++k) {
        FormatMoney(money[k], 32, amounts[k]);
        EXPECT_EQ(Str(a->Text(k)), Str(money[k])) << k;
        EXPECT_EQ(Str(b->Text(k)), Str(money[k])) << k;
    }
    // Unit word 31 of the sample texts is "-"; A has eight texts, B four.
    for (int32_t k = 3; k < 8; ++k) {
        EXPECT_EQ(Str(a->Text(k)), u"-") << k;
    }
    EXPECT_EQ(Str(b->Text(3)), u"-");
    // An index just past the last text gives null, not the unit word.
    EXPECT_EQ(b->Text(4), nullptr);
    // The views answer circle with 0 and cross with 1.
    for (int n = 0; n < 10; ++n) {
        Press(*a, {});
        Press(*b, {});
    }
    Press(*a, {kPadCircle});
    EXPECT_TRUE(Until(*a, 4));
    EXPECT_EQ(a->GetDecidedIndex(), 0);
    Press(*b, {kPadCross});
    EXPECT_TRUE(Until(*b, 4));
    EXPECT_EQ(b->GetDecidedIndex(), 1);
    Free(a);
    Free(b);
}

}  // namespace
