// Small members of the part kinds: the scroll position rule, the cell table of the cell
// groups, the list row's layout of unit and object rows, and the factory that makes its
// picture parts by the request's type word.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/IfPartsCellGroup.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsImageForms.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfPartsTextBox.h"
#include "tarn/if/IfPartsTextForms.h"
#include "tarn/if/IfPartsTypeFactory.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

// One map serves all tests in the program, which is why SetUp empties it.
std::map<uint32_t, std::string>& texts() {
    static std::map<uint32_t, std::string> t;
    return t;
}
bool available() {
    return true;
}
// The pointer leads into the map's own string, so it holds only until that entry is changed or
// removed. An unknown id gives null.
const char* textOf(uint32_t id) {
    auto it = texts().find(id);
    return it == texts().end() ? nullptr : it->second.c_str();
}
const IfTextSource kTexts = {available, textOf, nullptr};
// Stands in for the network match state: UpdateRow asks through inMatch, so a test changes the
// answer by setting this.
int g_match = 0;
int inMatch() {
    return g_match;
}

class IfPartMembersTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        if (HasFatalFailure())
            return;
        product_ = new RecordingProduct(top_, nullptr, 8);
        texts().clear();
        IfSetTextSource(&kTexts);
        IfSetNetworkMatchQuery(inMatch);
        g_match = 0;
    }
    void TearDown() override {
        // The hooks point at this test's own table and function, so they are taken out again
        // before the next test can meet them.
        IfSetTextSource(nullptr);
        IfSetNetworkMatchQuery(nullptr);
        IfTest::TearDown();
    }
    // A row with its five children; child 3 has two children of its own.
    IfPartsListRow* row() {
        // The order of attachment matters, because rows and tests reach children by position and
        // not by id: 0 is the label, 1 the mark, 2 the member sprite, 3 the frame and 4 the number
        // text. The frame holds the unit icon at 0 and the object picture at 1.
        auto* r = new IfPartsListRow(1, product_, nullptr, nullptr);
        (new IfPartsTextBase(2, product_, nullptr, nullptr))->Attach(r, 0, 0);
        for (int16_t i = 3; i <= 5; ++i)
            (new IfParts(i, product_, kIfKindSprite))->Attach(r, 0, 0);
        (new IfPartsTextBase(6, product_, nullptr, nullptr))->Attach(r, 0, 0);
        IfParts* frame = part(r, 3);
        (new IfParts(7, product_, kIfKindSprite))->Attach(frame, 0, 0);
        (new IfParts(8, product_, kIfKindSprite))->Attach(frame, 0, 0);
        return r;
    }
    // The index is a position among the children; part(r, 3) is the sprite with id 5.
    static IfParts* part(IfParts* p, int i) { return p->GetChildren().GetAt(i)->AsParts(); }
    // The cast fits only text parts, which in a row are children 0 and 4.
    static const char* textIn(IfParts* p) { return static_cast<IfPartsTextBase*>(p)->GetText(); }
    RecordingProduct* product_ = nullptr;
};

TEST_F(IfPartMembersTest, ScrollPositionsKeepToTheMinimumAndTheWindow) {
    auto* bar = new IfPartsScrollBar(1, product_, nullptr, nullptr);
    bar->SetMinimum(2);
    bar->SetTotal(10);
    bar->SetVisible(4);
    struct Case {
        int32_t asked, position, below;
    };
    // With a total of 10 and a window of 4 the last position is 10 - 4 = 6, so 9 becomes 6, while
    // 1 is raised to the minimum 2. The third number is the sub word of message 8: it is 1 when
    // the request lay below the minimum and 0 otherwise, also when it was cut at the top.
    for (const Case& c : {Case{1, 2, 1}, Case{5, 5, 0}, Case{9, 6, 0}, Case{2, 2, 0}}) {
        // Emptied for each case, so that exactly one message 8 can be expected from each call,
        // even from one that lands on the minimum itself.
        product_->ids.clear();
        product_->subs.clear();
        bar->SetScrollPosition(c.asked);
        EXPECT_EQ(bar->GetScrollPosition(), c.position) << c.asked;
        ASSERT_EQ(product_->count(8), 1);
        EXPECT_EQ(product_->subs.back(), c.below) << c.asked;
        EXPECT_EQ(product_->values.back(), c.position);
    }
    // Now 10 - 12 is negative and the position becomes 0. This wins over the minimum of 2 that is
    // still set.
    bar->SetVisible(12);  // a window above the total
    for (int32_t p : {3, 9, 20}) {
        bar->SetScrollPosition(p);
        EXPECT_EQ(bar->GetScrollPosition(), 0) << p;
    }
    delete bar;
}

// The list with a scroll bar hands its value to its list and the bar's words to its bar.
TEST_F(IfPartMembersTest, TheScrollListForwardsItsValueToTheListAndItsWordsToTheBar) {
    auto* empty = new IfPartsScrollList(1, product_, nullptr, nullptr);
    empty->SetUserValue(2);  // without inner parts: nothing to hand on
    empty->SetBarMinimum(2);
    // The value lives in the inner list, so without one it is lost and reads as 0.
    EXPECT_EQ(empty->GetUserValue(), 0);
    delete empty;

    auto* s = new IfPartsScrollList(2, product_, nullptr, nullptr);
    IfPartsFactory factory;
    // The inner list and the scroll bar exist only after this call; the accessors below rely on
    // them.
    ASSERT_EQ(s->CreateParts(&factory), 1);
    for (int16_t i = 0; i < 3; ++i)
        s->AddEntry(new IfParts(int16_t(10 + i), product_, kIfKindButton));
    s->SetUserValue(2);
    EXPECT_EQ(s->GetList()->GetSelected(), 2);
    EXPECT_EQ(s->GetUserValue(), 2);
    s->SetBarMinimum(2);
    EXPECT_EQ(s->GetScrollBar()->GetMinimum(), 2);
    // Only 1 is kept and other numbers become 0. Starting with 1 shows that 5 really resets the
    // word and does not just leave it alone.
    const struct { int32_t asked, orientation; } orientations[] = {{1, 1}, {5, 0}, {-1, 0}, {0, 0}};
    for (const auto& o : orientations) {
        s->SetBarOrientation(o.asked);
        EXPECT_EQ(s->GetScrollBar()->GetOrientation(), o.orientation) << o.asked;
    }
    delete s;
}

// Text parts and the text box control keep a value word for their screen.
TEST_F(IfPartMembersTest, TextPartsAndTheTextBoxKeepAValue) {
    IfParts* parts[] = {new IfPartsTextBase(1, product_, nullptr, nullptr),
                        new IfPartsTextStrip(2, product_, nullptr, nullptr),
                        new IfPartsTextPlate(3, product_, nullptr, nullptr),
                        new IfPartsTextBoxBase(4, product_, nullptr, nullptr)};
    // Goes through the base pointer, so the check covers the override that each kind supplies.
    for (IfParts* p : parts) {
        SCOPED_TRACE(p->GetId());
        EXPECT_EQ(p->GetUserValue(), 0);
        p->SetUserValue(-7);
        EXPECT_EQ(p->GetUserValue(), -7);
        delete p;
    }
}

TEST_F(IfPartMembersTest, CellTablesStartEmptyAndIgnoreCellsOutsideThem) {
    auto* g = new IfPartsCellGroupEx(1, product_, nullptr, nullptr);
    EXPECT_EQ(g->GetKind(), 6);
    // Cell 31 is the last of the 32, so its defaults also show that the set-up reached the end of
    // the table. The third word starts at -1, not at 0.
    const IfPartsCell* c = g->GetCell(31);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 0);
    EXPECT_EQ(c->second, 0);
    EXPECT_EQ(c->third, -1);
    g->SetCellValue(31, 7);
    g->SetCellValue(32, 9);
    g->SetCellValue(-1, 9);
    EXPECT_EQ(g->GetCellValue(31), 7);
    EXPECT_EQ(g->GetCellValue(32), 0);
    EXPECT_EQ(g->GetCellValue(-1), 0);
    // The writes to 32 and -1 must not have landed in another cell, so all the lower ones are read
    // as well.
    for (int32_t i = 0; i < 31; ++i)
        EXPECT_EQ(g->GetCellValue(i), 0) << i;
    EXPECT_EQ(g->GetCell(32), nullptr);
    delete g;
}

TEST_F(IfPartMembersTest, UnitRowsShowTheirMarkIconAndMemberColour) {
    IfPartsListRow* r = row();
    IfListRowRecord rec;
    rec.name = "Largo";
    rec.value = 12;
    // Bits 1 and 2 each choose a column of the mark picture. Both are set here to show which one
    // wins; later bit 2 alone gives the column that starts at 141, 20 further right.
    rec.flags = 1 | 2;
    rec.icon = 9;
    rec.flagByte = 1;
    r->UpdateRow(&rec);
    EXPECT_EQ(r->GetUserValue(), 12);
    EXPECT_STREQ(textIn(part(r, 0)), "Largo");
    EXPECT_EQ(part(r, 0)->GetColour(), 0xFFFFFFFFu);
    const float* mark = part(r, 1)->GetSourceRect();
    EXPECT_EQ(mark[0], 121.0f);  // flags 1 and 2: the first column wins
    EXPECT_EQ(mark[2], 139.0f);
    EXPECT_EQ(mark[1], 21.0f);
    EXPECT_EQ(mark[3], 39.0f);
    EXPECT_FALSE(part(r, 1)->HasFlag(kIfNoDraw));
    EXPECT_TRUE(part(r, 2)->HasFlag(kIfNoDraw));  // offline
    IfParts* frame = part(r, 3);
    EXPECT_EQ(frame->GetStateMotion(0), 1);
    EXPECT_EQ(frame->GetStateMotion(4), 1);
    const float* icon = part(frame, 0)->GetSourceRect();
    EXPECT_EQ(icon[0], 21.0f);
    EXPECT_EQ(icon[1], 21.0f);
    EXPECT_EQ(icon[2], 39.0f);
    EXPECT_EQ(icon[3], 39.0f);
    // Unit rows use the frame's first picture and hide the second and the number text; object rows
    // do the opposite.
    EXPECT_TRUE(part(frame, 1)->HasFlag(kIfNoDraw));
    EXPECT_TRUE(part(r, 4)->HasFlag(kIfNoDraw));

    // Icon 14 (and -1) changes nothing; column two; disabled; the member colour in a match.
    g_match = 1;
    // The source rectangle set for icon 9 must survive both 14 and -1, so the same row is used
    // again and not a new one.
    rec.icon = 14;
    rec.flags = 2 | 4;
    rec.member = 2;
    r->UpdateRow(&rec);
    EXPECT_EQ(part(frame, 0)->GetSourceRect()[0], 21.0f);
    rec.icon = -1;
    r->UpdateRow(&rec);
    EXPECT_EQ(part(frame, 0)->GetSourceRect()[1], 21.0f);
    EXPECT_EQ(part(r, 1)->GetSourceRect()[0], 141.0f);
    EXPECT_TRUE(part(r, 0)->HasFlag(IfPartsListRow::kDisabled));
    // Bit 4 both sets the disabled flag on the label and turns it from white to grey.
    EXPECT_EQ(part(r, 0)->GetColour(), 0xFF969696u);
    // The same child was hidden in the first update; with the match query answering 1 it is drawn,
    // in the colour of member 2.
    EXPECT_FALSE(part(r, 2)->HasFlag(kIfNoDraw));
    EXPECT_EQ(part(r, 2)->GetColour(), 0xFF29A1A6u);
    rec.flags = 0;
    r->UpdateRow(&rec);
    // Without bit 1 or 2 there is no column to choose, so the mark is hidden instead of keeping
    // its last picture.
    EXPECT_TRUE(part(r, 1)->HasFlag(kIfNoDraw));
    r->UpdateRow(nullptr);  // nothing without a record
    EXPECT_EQ(r->GetUserValue(), 12);
    delete r;
}

TEST_F(IfPartMembersTest, ObjectRowsNameTheirRelationAndKind) {
    // This text is supplied although no case expects it: the plain "gate" below then shows that
    // the prefix was left out by choice and not for want of a text.
    texts()[703040001u] = "none/";
    texts()[703040002u] = "own/";
    texts()[703040003u] = "enemy/";
    texts()[703040004u] = "base";
    texts()[703040005u] = "tower";
    texts()[703040006u] = "gate";
    // The game info must be installed and set up before the battle data can be fetched, and it is
    // ended again after the row is deleted.
    BmGameInfoInstall();
    ASSERT_EQ(BmGameInfoInit(), 1);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    ASSERT_NE(slg, nullptr);
    // Makes side 0 the viewer's own, against which each record's owner byte is compared.
    slg->battleInfo.influences[0].side = 0;
    slg->battleInfo.sideRelation = 1;
    slg->GetSlice()->activePhase = 0;
    IfPartsListRow* r = row();
    IfListRowRecord rec;
    struct Case {
        uint8_t owner;
        int32_t kind;
        const char* label;
    };
    // Owner side 0: the same side; 1: hostile; 5: no relation, only the kind text.
    for (const Case& c : {Case{0, 0, "own/base"}, Case{1, 1, "enemy/tower"}, Case{5, 2, "gate"}}) {
        // The label joins a relation prefix and a kind text, and the kind texts follow one
        // another: kind 0 is 703040004, kind 1 is 703040005 and kind 2 is 703040006.
        rec.kind = c.kind;
        rec.flagByte = c.owner;
        // The number shown counts from one, so 2 appears as "3".
        rec.digit = 2;
        r->UpdateRow(&rec);
        EXPECT_STREQ(textIn(part(r, 0)), c.label) << int(c.owner);
        EXPECT_STREQ(textIn(part(r, 4)), "3");
        EXPECT_TRUE(part(r, 2)->HasFlag(kIfNoDraw));
        EXPECT_TRUE(part(part(r, 3), 0)->HasFlag(kIfNoDraw));
        EXPECT_FALSE(part(part(r, 3), 1)->HasFlag(kIfNoDraw));
    }
    delete r;
    BmGameInfoTerm();
}

TEST_F(IfPartMembersTest, TheTypeFactoryMakesItsPictureFormsByTypeWord) {
    IfPartsTypeFactory factory;
    // One description is used for all four requests; only id and word change between them. Words
    // 100, 101 and 102 each name a picture form, and 0 falls to the textured sprite.
    IfPartsDesc d{1, product_, nullptr, nullptr, 100};
    IfParts* sprite = factory.Create(1, d);
    d.id = 2;
    d.word = 101;
    IfParts* quad = factory.Create(1, d);
    d.id = 3;
    d.word = 102;
    IfParts* tint = factory.Create(1, d);
    d.id = 4;
    d.word = 0;
    IfParts* image = factory.Create(1, d);
    for (IfParts* p : {sprite, quad, tint, image})
        EXPECT_EQ(p->GetKind(), kIfKindSprite);
    // All four report the same kind, so only the exact dynamic type tells them apart.
    EXPECT_EQ(typeid(*sprite), typeid(IfPartsSprite));
    EXPECT_EQ(typeid(*quad), typeid(IfPartsImageQuad));
    // A wrong type must stop the test here, because the cast below would then read an object that
    // is not a tint.
    ASSERT_EQ(typeid(*tint), typeid(IfPartsImageTint));
    EXPECT_EQ(typeid(*image), typeid(IfPartsTexSprite));
    const float* f = static_cast<IfPartsImageTint*>(tint)->GetFactor();
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[1], 1.0f);
    EXPECT_EQ(f[2], 1.0f);
    static_cast<IfPartsImageQuad*>(quad)->SetField(3, 2.5f);
    EXPECT_EQ(static_cast<IfPartsImageQuad*>(quad)->GetField(3), 2.5f);
    for (IfParts* p : {sprite, quad, tint, image})
        delete p;
}

TEST_F(IfPartMembersTest, SmallTextAndSpriteFormsKeepTheirWords) {
    IfPartsTextPlate plate(1, product_, nullptr, nullptr);
    EXPECT_EQ(plate.GetKind(), kIfKindText);
    EXPECT_EQ(plate.GetWord(0), 1.0f);
    EXPECT_EQ(plate.GetWord(1), 0.0f);
    EXPECT_EQ(plate.GetWord(2), 10.0f);
    IfPartsTextStrip strip(2, product_, nullptr, nullptr);
    strip.SetSize(40);
    // The size is not stored as given: 40 is kept as the word 2.
    EXPECT_EQ(strip.GetSizeWord(), 2);
    IfPartsSpriteRect rect(3, product_, nullptr, nullptr);
    const int32_t record[4] = {1, 2, 3, 4};
    rect.SetRecord(record);
    EXPECT_EQ(rect.GetRecord()[3], 4);
}

}  // namespace
