/*
 * Feeds hand-built motion events to units and checks which of a unit's five attachment lists each
 * one fills, in what order, and what goes on to the unit's link instead. The later tests then read
 * those lists back through the values derived from them: the head marker that Phase2End computes,
 * and the body, target and marker points that a soldier places itself. Items stay in a unit's
 * lists between events, so the tests clear them wherever a later check counts items.
 */
#include "tarn/slg/unit/SlgUnitAttachments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace unittest;

namespace {

class SlgUnitAttachmentsTest : public UnitTestBase {};

// Builds an event the way a motion would deliver it: the point goes to the start of the data, and
// at most three integers and four floats are taken, the rest being ignored. hasFloats is set only
// when the caller passes floats.
SlgMotionEvent event(int32_t id, SvVector point, std::vector<int32_t> ints = {},
                     std::vector<float> floats = {}) {
    SlgMotionEvent e;
    e.id = id;
    std::memcpy(e.data, &point, sizeof point);
    for (size_t i = 0; i < ints.size() && i < 3; ++i)
        e.ints[i] = ints[i];
    e.hasFloats = !floats.empty();
    for (size_t i = 0; i < floats.size() && i < 4; ++i)
        e.floats[i] = floats[i];
    return e;
}

// Walks the links from First(), so the result keeps the list's own order and can be compared
// directly for newest-first.
std::vector<int32_t> ids(const SlgAttachmentList& list) {
    std::vector<int32_t> out;
    for (const SlgAttachmentItem* i = list.First(); i; i = i->next)
        out.push_back(i->id);
    return out;
}

TEST_F(SlgUnitAttachmentsTest, MotionEventsFillTheirListsNewestFirst) {
    Soldier* s = unit();
    Vehicle* v = unit<Vehicle>();
    for (const SlgAttachmentList& list : s->attachments)
        EXPECT_EQ(list.owner, s);
    struct Case {
        uint32_t code;
        int32_t list;  // -1 none
        int32_t answer;
    };
    // A soldier's body event changes nothing; "MCTR" and unknown codes are not the unit's.
    const Case cases[] = {
        {YqMakeTag("UNEP"), 4, 1},  {YqMakeTag("UNTG"), 3, 1}, {YqMakeTag("UNVP"), 0, 1},
        {YqMakeTag("UNGP"), -1, 1}, {YqMakeTag("UNFR"), 1, 1}, {YqMakeTag("MCTR"), -1, 0},
        {YqMakeTag("ABCD"), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(s->OnMotionEvent(c.code, event(7, {1, 2, 3, 1}, {50})), c.answer);
        // Looks at all five lists, so an item landing in a second list fails too. With list -1 no
        // index matches and every list must be empty.
        for (int32_t l = 0; l < 5; ++l)
            EXPECT_EQ(ids(s->attachments[l]).size(), l == c.list ? 1u : 0u) << l;
        for (SlgAttachmentList& list : s->attachments)
            list.Clear();
    }
    // A frame event whose first integer is above 50 (taken unsigned) is not the unit's.
    EXPECT_EQ(s->OnMotionEvent(YqMakeTag("UNFR"), event(7, {}, {51})), 0);
    // Taken unsigned, -1 is 4294967295 and so above 50; a signed comparison would accept it. The
    // value 50 in the cases above is the highest one still taken.
    EXPECT_EQ(s->OnMotionEvent(YqMakeTag("UNFR"), event(7, {}, {-1})), 0);
    EXPECT_TRUE(s->attachments[1].Empty());
    // What is not the unit's goes to its link, which answers for it.
    struct Link : BmUnitLink {
        using BmUnitLink::BmUnitLink;
        int32_t OnMotionEvent(uint32_t code, const void* data) override {
            codes.push_back(code);
            ids.push_back(static_cast<const SlgMotionEvent*>(data)->id);
            return 5;
        }
        std::vector<uint32_t> codes;
        std::vector<int32_t> ids;
    } link(s);
    // The recording link is a local object, so the soldier's own link is kept here and put back
    // before the test goes on.
    void* own = s->link;
    s->SetView(&link);
    // Five events go in and three reach the link: UNFR with 50 and UNEP are the unit's own, while
    // UNFR with 51 is passed on like the two foreign codes.
    for (const auto& [code, first] : {std::pair<uint32_t, int32_t>{YqMakeTag("MCTR"), 0},
                                      {YqMakeTag("UNFR"), 51},
                                      {YqMakeTag("ABCD"), 0},
                                      {YqMakeTag("UNFR"), 50},
                                      {YqMakeTag("UNEP"), 0}})
        s->OnMotionEvent(code, event(8, {0.0f, 0.0f, 0.0f, 1.0f}, {first}));
    s->SetView(own);
    EXPECT_EQ(link.codes,
              (std::vector<uint32_t>{YqMakeTag("MCTR"), YqMakeTag("UNFR"), YqMakeTag("ABCD")}));
    EXPECT_EQ(link.ids, (std::vector<int32_t>{8, 8, 8}));
    EXPECT_EQ(s->OnMotionEvent(YqMakeTag("MCTR"), event(8, {})), 0) << "the soldier's own link";
    // The UNFR and UNEP events that the unit kept have left items behind in lists 1 and 4.
    for (SlgAttachmentList& list : s->attachments)
        list.Clear();
    // A vehicle's body event adds a body item with flag 1.
    EXPECT_EQ(v->OnMotionEvent(YqMakeTag("UNGP"), event(9, {0, 5, 0, 1})), 1);
    ASSERT_FALSE(v->attachments[2].Empty());
    EXPECT_EQ(v->attachments[2].First()->flag, 1);
    EXPECT_FLOAT_EQ(v->attachments[2].First()->point.y, 5.0f);
    // A voice item keeps the first integer, then the three integers and the first three floats.
    s->OnMotionEvent(YqMakeTag("UNVP"), event(3, {}, {4, 5, 6}, {0.5f, 1.5f, 2.5f, 3.5f}));
    const SlgAttachmentItem* voice = s->attachments[0].First();
    ASSERT_NE(voice, nullptr);
    // The first integer appears twice, once as the leading value and once as the first of the
    // three: 4, then 4, 5, 6. The fourth float, 3.5, is dropped.
    EXPECT_EQ(std::vector<int32_t>(voice->values, voice->values + 4),
              (std::vector<int32_t>{4, 4, 5, 6}));
    EXPECT_EQ(std::vector<float>(voice->floats, voice->floats + 3),
              (std::vector<float>{0.5f, 1.5f, 2.5f}));
    // Newest first; a looping motion's repeated event keeps its one item.
    for (int32_t id : {1, 2, 3, 2})
        s->OnMotionEvent(YqMakeTag("UNTG"), event(id, {float(id), 0, 0, 1}, {id}));
    // Ids 1, 2, 3 give the order 3, 2, 1; the repeated 2 then moves to the front, giving 2, 3, 1
    // and not 2, 3, 2, 1.
    EXPECT_EQ(ids(s->attachments[3]), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(SlgUnitAttachmentsTest, TheHeadMarkerFollowsTheFirstEffectItem) {
    Soldier* s = unit();
    setStatus(s, 0x1);
    s->EnterBattle();
    *s->GetPositionRef() = {10.0f, 0.0f, 20.0f, 1.0f};
    s->Phase2End();
    EXPECT_EQ(s->unitFlags2 & SlgUnit::kHeadFromEffect, 0u);
    // With list 4 still empty the marker falls back to a height of 10 above the unit and the flag
    // stays clear.
    EXPECT_FLOAT_EQ(s->headMarker.y, 10.0f);
    // An effect point 4 above the unit's origin, through its world matrix.
    s->OnMotionEvent(YqMakeTag("UNEP"), event(1, {0.0f, 4.0f, 0.0f, 1.0f}));
    s->Phase2End();
    EXPECT_NE(s->unitFlags2 & SlgUnit::kHeadFromEffect, 0u);
    SvVector expected;
    const SvVector point = {0.0f, 4.0f, 0.0f, 1.0f};
    SvMtxTransformPoint(&expected, s->GetMatrix(), &point);
    EXPECT_FLOAT_EQ(s->headMarker.x, expected.x);
    EXPECT_FLOAT_EQ(s->headMarker.y, expected.y);
    EXPECT_FLOAT_EQ(s->headMarker.z, expected.z);
}

TEST_F(SlgUnitAttachmentsTest, ASoldierPlacesABodyPointAndTwoOverheadPoints) {
    // The common offset (1, 2, 3) (words 7..9); the heights of body type 0: 10 standing, 7 low
    // and 4 low while moving (words 10..12).
    load({R("BmQzCharacterCommonInfo", 68)
              .f32(28, 1.0f)
              .f32(32, 2.0f)
              .f32(36, 3.0f)
              .f32(40, 10.0f)
              .f32(44, 7.0f)
              .f32(48, 4.0f)});
    // A body of a root and the centre node 0x324000, 6 above it.
    tarnfix::GuestBuffer body(
        tarnfix::build(tarnfix::hmdl({tarnfix::rootedNodes(0, {0x324000u})}), false));
    SvModel* model = new SvModel(body.as<SvChunkHeader>(), 0);
    auto* c = unit<SlgEnCharacter>();
    setStatus(c, 0x1);
    c->EnterBattle();
    ASSERT_EQ(c->SetModel(model), 1);
    SvMatrix node;
    SvMtxIdentity(&node);
    // The centre node's matrix lifts it by 6, so the body point becomes the common offset plus the
    // node: (1, 2 + 6, 3) = (1, 8, 3).
    node.m[3][1] = 6.0f;
    ASSERT_EQ(c->SetNodeMatrix(1, &node), 1);
    c->BindModelNodes(model);
    const auto first = [&](int32_t list) {
        const SlgAttachmentItem* i = c->attachments[list].First();
        return i ? std::vector<float>{i->point.x, i->point.y, i->point.z} : std::vector<float>{};
    };
    // The second pass places the points again: the coordinates must come out the same and each
    // list must still hold one item.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        c->PlaceAttachmentPoints();
        EXPECT_EQ(first(2), (std::vector<float>{1.0f, 8.0f, 3.0f})) << "the body point";
        EXPECT_EQ(first(3), (std::vector<float>{0.0f, 10.0f, 0.0f})) << "the target point";
        EXPECT_EQ(first(4), (std::vector<float>{0.0f, 10.0f, 0.0f})) << "the marker point";
        for (int32_t list : {2, 3, 4})
            EXPECT_EQ(ids(c->attachments[list]).size(), 1u) << "placed once, list " << list;
    }
    // The head marker comes from the marker point.
    *c->GetPositionRef() = {10.0f, 0.0f, 20.0f, 1.0f};
    c->MarkMatrixDirty();
    c->Phase2End();
    EXPECT_FLOAT_EQ(c->headMarker.y, 10.0f);
    // The target point follows the posture; the marker point stays.
    const struct {
        uint32_t status;
        bool moving;
        float height;
    } cases[] = {{0x1, false, 10.0f},
                 {0x1 | 0x8, false, 7.0f},
                 {0x1 | 0x10, false, 7.0f},
                 {0x1 | 0x8, true, 4.0f},
                 {0x1, true, 10.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        setStatus(c, k.status);
        // A state change is requested only when the row needs one, and it takes a frame to happen.
        // Only the fourth row enters MOVE from STAY; the fifth is already there.
        if (k.moving != (c->GetStateId() == kSlgUnitStateMove)) {
            c->RequestChangeState(k.moving ? kSlgUnitStateMove : kSlgUnitStateStay);
            frame();
            ASSERT_EQ(c->GetStateId(), k.moving ? kSlgUnitStateMove : kSlgUnitStateStay);
        }
        c->UpdateOverheadPoint();
        EXPECT_EQ(first(3), (std::vector<float>{0.0f, k.height, 0.0f}));
        EXPECT_EQ(first(4), (std::vector<float>{0.0f, 10.0f, 0.0f}));
    }
    c->Kill();
    frame();
}

}  // namespace
