/*
 * Builds a small layout image in memory, checks and relocates it, instantiates it as a draw object
 * with or without a texture set, and compares sprites, animation clocks and transforms with values
 * worked out by hand. The fixture starts the platform and memory manager afresh for its tests and
 * owns the loaded image, which the draw objects are built from. The remaining tests damage images
 * one field at a time, count the batches a sprite batch opens, and bind single textures through
 * the global texture manager, which has to exist before a texture is registered and is cleared
 * again afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

using stdfix::Bytes;
using stdfix::floatBits;

// root (100, 50), no picture > box (10, 5) picture 0 > inner (0, 0) picture 0, id 2 again;
// box's sibling tint (40, 0) picture 1 with coloured corners; then quads with two fixed quads.
stdfix::QlvItemDesc MenuItem() {
    // The item most of the tests here share. Links between parts are indices into item.parts,
    // whose order (root, box, tint, inner, quads) differs from the walk order, because box's child
    // inner is stored after box's sibling tint. Changing an index or the order also moves the sort
    // orders, track targets and damage offsets expected further down.
    stdfix::QlvItemDesc item;
    item.name = "menu";
    item.id = 77;
    // The first two numbers are the first child and the next sibling, with 0 meaning none, which
    // works because the root is nobody's child or sibling. The third is the picture index, 0xFFFF
    // for no picture, followed by the id and the x and y offset from the parent.
    stdfix::QlvPartDesc root{1, 0, 0xFFFF, 1, 100, 50};
    root.name = "root";
    stdfix::QlvPartDesc box{3, 2, 0, 2, 10, 5, 0xFF808080u};
    box.name = "box";
    stdfix::QlvPartDesc tint{0, 4, 1, 3, 40, 0};
    tint.name = "tint";
    stdfix::QlvPartDesc inner{0, 0, 0, 2, 0, 0};
    inner.name = "inner";
    stdfix::QlvPartDesc quads{0, 0, 0xFFFF, 5, 0, 100};
    quads.name = "quads";
    quads.firstSub = 0;
    quads.subCount = 2;
    item.parts = {root, box, tint, inner, quads};
    stdfix::QlvPictureDesc white;
    white.width = 20;
    white.height = 10;
    // The second number is the texture id and the last four are the texture rectangle. White uses
    // id 1, found when the texture set has two slots; coloured uses id 7, which such a set does
    // not have, so tint ends up with texture slot -1.
    white.patterns = {{0, 1, 0, 0, 0.5f, 1}};
    stdfix::QlvPictureDesc coloured = white;
    coloured.patterns = {{0, 7, 0, 0, 1, 1}};
    coloured.corners[2] = 0x80FF0000u;
    item.pictureList = {white, coloured};
    stdfix::QlvSubPictureDesc sub;
    // Four x, y pairs in the order top left, bottom left, top right, bottom right, the same order
    // the sprite corners are reported in. The quad is 8 wide and 4 high.
    const float corners[8] = {0, 0, 0, 4, 8, 0, 8, 4};
    std::memcpy(sub.corners, corners, sizeof corners);
    sub.colour = 0x80FF0000u;
    sub.image = 0;
    item.subPictures = {sub, sub};
    // "open": corner colour 0 of the inner part (number 3); "idle": box's x from 10 to 30.
    stdfix::QlvAnimDesc open{{}, "open", 0x10002, 10};
    // The track's 3 is the index in item.parts, so it means inner and not the third part walked.
    // Its channel holds a single colour key, and the presence of that channel is what makes inner
    // need a corner colour block.
    open.tracks = {{3, {{8, 2, {{0, 0, 0xFF0000FFu, 0, 0}}}}}};
    stdfix::QlvAnimDesc idle{{}, "idle", 0x10001, 0};
    // Targets part 1, box, with two linear float keys: x is 10 at frame 0 and 30 at frame 10. The
    // floats go in as raw bits because the key's value field also carries colours.
    idle.tracks = {{1, {{0, 0, {{1, 0, floatBits(10), 0, 0}, {1, 10, floatBits(30), 0, 0}}}}}};
    item.anims = {open, idle};
    return item;
}

// Gives a test a fresh platform, a working memory manager and the mode heap. It keeps the one
// image block a test loads, so a test calls Load at most once; objects made on the heap must be
// destroyed in the test body, before TearDown ends the memory manager.
class QlvDrawRuntime : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        // The screen's 2D context is shared between tests, so a transform left by an earlier one
        // would otherwise show up in the checks on tx and ty.
        ScreenDraw2D().ResetTransform();
    }
    void TearDown() override {
        // Tests that never call Load leave this null. The block has to go back while its heap
        // still exists, hence before Term.
        if (data_ != nullptr) {
            HeapScope scope(heap_);
            MemFree(data_);
        }
        GetMemoryManager().Term();
    }
    // The image in guest memory, checked and relocated; its first item.
    const uint8_t* Load(const Bytes& image) {
        // Makes the mode heap current so that the image block comes from the same heap TearDown
        // selects when it frees it.
        HeapScope scope(heap_);
        const uint8_t* item = LoadQlvImage(image, &data_);
        EXPECT_NE(item, nullptr);
        return item;
    }
    CHeap* heap_ = nullptr;
    uint8_t* data_ = nullptr;
};

}  // namespace

// Follows one item from layout to finished quads: first the counts fixed at creation, then lookup
// and sort order, then the vertices that Update computes. The positions and colours of moving
// parts are read after Update, since that is what carries the parents' transforms down.
TEST_F(QlvDrawRuntime, BuildCountsSpritesQuadsAndColourBlocks) {
    const uint8_t* item = Load(stdfix::qlvLayout({MenuItem()}, {"a", "b"}));
    QlvResource resource;
    // The layout begins after the image head, so the resource points past it and not at the start
    // of the block.
    resource.layout = data_ + kQlvHeadSize;
    QlvTextureSet* set = QlvManager::Instantiate(&resource, heap_);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->SlotCount(), 2);
    // FindSlot takes a texture id and gives a slot index, or -1 for an id the set lacks. The box
    // and tint quads below show both results.
    EXPECT_EQ(set->FindSlot(1), 1);
    EXPECT_EQ(set->FindSlot(7), -1);
    EXPECT_EQ(QlvTextureSlotBytes(0), 0u);
    EXPECT_EQ(QlvTextureSlotBytes(2), 336u);

    DrawObjectQlvBase* o = QlvManager::CreateDrawObject(item, set, heap_);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->PartCount(), 5);
    // The root has neither picture nor sub-pictures: no node. Quads: 3 pictures, 2 fixed.
    EXPECT_EQ(o->SpriteNodeCount(), 4);
    // The pictures belong to box, inner and tint; the fixed ones are the two sub-pictures of
    // quads. Together with the node count this shows that one node can hold several quads.
    EXPECT_EQ(o->QuadCount(), 5);
    // White corners and no corner channel: no block (box); coloured corners (tint) and a
    // corner channel (inner) each take one.
    EXPECT_EQ(o->ColourBlockCount(), 2);
    EXPECT_FALSE(o->FindPartByName("box")->HasCornerColours());
    EXPECT_TRUE(o->FindPartByName("tint")->HasCornerColours());
    EXPECT_TRUE(o->FindPartByName("inner")->HasCornerColours());
    EXPECT_EQ(o->FindPartByName("root")->GetSpriteNode(), nullptr);
    // Pre-order: box (id 2) comes before its child of the same id.
    EXPECT_EQ(o->FindPartById(2), o->FindPartByName("box"));
    EXPECT_EQ(o->FindPartById(9), nullptr);
    // Sort bytes 0 and 1 are the walk order: root 0, box 1, inner 2, tint 3, quads 4.
    const char* names[] = {"root", "box", "inner", "tint", "quads"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(o->Part(i), o->FindPartByName(names[i])) << i;
        EXPECT_EQ(o->Part(i)->GetSortOrder(), i);
    }
    // The sort key packs four bytes. Tint is fourth in the walk, so its order 3 fills bytes 0 and
    // 1. The layer then sets byte 3 to 9 and the priority sets byte 2 to 4, giving 0x09040303, and
    // copying the order puts 3 back into byte 2.
    EXPECT_EQ(o->FindPartByName("tint")->GetSpriteNode()->GetSortKey(), 0x0303u);
    o->SetPartsSortLayer(9);
    o->SetPartsSortPriority(4);
    EXPECT_EQ(o->FindPartByName("tint")->GetSpriteNode()->GetSortKey(), 0x09040303u);
    o->CopySortOrderToPriority();
    EXPECT_EQ(o->FindPartByName("tint")->GetSpriteNode()->GetSortKey(), 0x09030303u);

    // Fixed quads convert their 0xAARRGGBB colour at set-up.
    const QlvSpriteNode* fixed = o->FindPartByName("quads")->GetSpriteNode();
    ASSERT_EQ(fixed->FixedCount(), 2);
    // Alpha moves from the top byte to the bottom one: 0x80FF0000 becomes 0xFF000080. This is
    // checked before the first Update, so the colour must already be converted when the node is
    // built.
    EXPECT_EQ(fixed->FixedQuads()[0].vertices[0].colour, 0xFF000080u);
    EXPECT_EQ(fixed->FixedQuads()[0].textureSlot, 0);

    o->Update();
    float x;
    float y;
    o->FindPartByName("box")->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 110.0f);  // the root moves its children
    EXPECT_FLOAT_EQ(y, 55.0f);
    const QlvSpriteNode* boxNode = o->FindPartByName("box")->GetSpriteNode();
    Draw2DPoint corners[4];
    boxNode->GetCorners(corners);
    // The root's (100, 50) plus box's (10, 5) gives the top left corner, and the 20 by 10 picture
    // extends it to (130, 65). The corners run down the left side first, then down the right.
    const Draw2DPoint expected[4] = {{110, 55}, {110, 65}, {130, 55}, {130, 65}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << i;
    }
    // Box's own 0xFF808080 in the vertex order, with alpha last. Its white corners and the
    // untinted root leave it unchanged.
    EXPECT_EQ(boxNode->MainQuad()->vertices[0].colour, 0x808080FFu);
    EXPECT_EQ(boxNode->MainQuad()->textureSlot, 1);
    EXPECT_FLOAT_EQ(boxNode->MainQuad()->vertices[3].u, 0.5f);
    EXPECT_EQ(o->FindPartByName("tint")->GetSpriteNode()->MainQuad()->textureSlot, -1);
    // Corner 2 of tint is 0x80FF0000: red at half alpha.
    EXPECT_EQ(o->FindPartByName("tint")->GetSpriteNode()->MainQuad()->vertices[2].colour,
              0xFF000080u);
    EXPECT_FLOAT_EQ(fixed->FixedQuads()[1].vertices[3].y, 154.0f);  // 50 + 100 + 4

    // The corner channel of "open" turns inner's corner 0 blue, under box's grey.
    EXPECT_EQ(o->SelectAnimationByName("open"), 0);
    // Selecting an animation does not touch the quads; Update evaluates the tracks. The blue key
    // 0xFF0000FF is 0x0000FFFF as a vertex colour, and multiplying by box's 0x808080FF halves the
    // blue: 255 * 128 / 255 = 128, or 0x80.
    o->Update();
    EXPECT_EQ(o->FindPartByName("inner")->GetSpriteNode()->MainQuad()->vertices[0].colour,
              0x000080FFu);
    // The draw object goes before the texture set it was created with, and both go before the
    // fixture frees the image.
    DrawObjectQlvBase::Destroy(o);
    QlvTextureSet::Destroy(set);
}

// Drives the animation clock without textures: a null texture set is accepted, and an unknown item
// name gives no object. The steps build on one another, as the time, the speed and the last
// updated position carry over from check to check.
TEST_F(QlvDrawRuntime, ClockAndAnimationChoice) {
    const uint8_t* item = Load(stdfix::qlvLayout({MenuItem()}, {}));
    const QlvItemList list{item, 1};
    EXPECT_EQ(QlvLayout::InstantiateItemByName(list, "none", nullptr, heap_), nullptr);
    DrawObjectQlvBase* o = QlvLayout::InstantiateItemById(list, 77, nullptr, heap_);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Advance(), 1);  // no animation: finished
    EXPECT_EQ(o->GetAnimationId(), -1);
    // Selecting returns 0 when the animation exists and 1 when it does not, so success is the zero
    // result.
    ASSERT_EQ(o->SelectAnimationById(0x10002), 0);
    // End frame 10 at 2 ticks a frame: finished on the 5th frame.
    const int32_t expected[] = {0, 0, 0, 0, 1};
    for (int32_t f = 0; f < 5; ++f) {
        // Time runs 2, 4, 6, 8, 10, and the call that reaches 10 is the one that reports the end.
        EXPECT_EQ(o->Advance(), expected[f]) << f;
    }
    EXPECT_EQ(o->SelectAnimationById(0x10002), 0);  // current again: not rewound
    EXPECT_EQ(o->GetTime(), 10);
    EXPECT_EQ(o->SelectAnimationByName("idle"), 0);  // another: rewound
    EXPECT_EQ(o->GetTime(), 0);
    // Between the keys the earlier key's linear mode: halfway is x 20.
    o->SetTime(5);
    // SetTime alone moves no part. At frame 5 of 10 box's x is 10 + (30 - 10) / 2 = 20, and the
    // root adds 100.
    o->Update();
    float x;
    float y;
    o->FindPartByName("box")->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 120.0f);
    o->SetSpeed(3);
    o->Advance(4);
    // The clock gains 6, the speed 3 times the 2 ticks a frame, and so goes from 5 to 11. The
    // argument 4 is not the step of this clock. Local time is kept apart from it, as its different
    // values here and after the next call show.
    EXPECT_EQ(o->GetTime(), 11);
    EXPECT_EQ(o->GetLocalTime(), 7);
    o->Advance(100);
    EXPECT_EQ(o->GetLocalTime(), 0);
    // A failed choice does not keep the previous animation: the id falls back to -1 and the time
    // to 0.
    EXPECT_EQ(o->SelectAnimationById(0x12345), 1);
    EXPECT_EQ(o->GetAnimationId(), -1);
    EXPECT_EQ(o->GetTime(), 0);
    // A part's transform for a screen's own drawing; a missing part resets it.
    o->ApplyPartTransformByName("box", Draw2DContext::kKeepX);
    EXPECT_FLOAT_EQ(ScreenDraw2D().CurrentTransform().tx, 120.0f);
    EXPECT_FLOAT_EQ(ScreenDraw2D().CurrentTransform().ty, 0.0f);
    o->ApplyPartTransformById(99, 255);
    EXPECT_FLOAT_EQ(ScreenDraw2D().CurrentTransform().tx, 0.0f);
    // Playing on a null object has to be harmless, so callers need not test for one.
    DrawObjectQlvBase::PlayAnimation(nullptr, 1);
    DrawObjectQlvBase::Destroy(o);
}

// Finds the tables by following the offsets stored in the image, then overwrites one 16-bit field
// in a new copy for each case. The offsets below are those of the stored records: parts are 48
// bytes, with the picture index at 10, the first child at 44 and the next sibling at 46.
TEST_F(QlvDrawRuntime, DamagedImagesAreRefused) {
    const Bytes good = stdfix::qlvLayout({MenuItem()}, {});
    const uint32_t item = stdfix::getU32(good, stdfix::kQlvItemTableField);
    const uint32_t parts = stdfix::getU32(good, item + 8);
    const uint32_t pictures = stdfix::getU32(good, item + 12);
    // The animation, track and channel offsets lead to the first of each: "open", its track on
    // inner, and that track's corner colour channel.
    const uint32_t anims = stdfix::getU32(good, item + 20);
    const uint32_t tracks = stdfix::getU32(good, anims + 12);
    const uint32_t channels = stdfix::getU32(good, tracks + 4);
    const struct {
        const char* what;
        uint32_t at;
        uint16_t value;
    } damage[] = {
        {"a sibling chain back to the root's child", parts + 48 * 4 + 46, 1},
        {"a child that is its own parent", parts + 48 * 3 + 44, 3},
        {"a picture index past the image", parts + 48 * 1 + 10, 0x7000},
        {"sub-pictures past the image", parts + 48 * 4 + 12, 0x7000},
        {"a pattern count past the image", pictures + 14, 0x7000},
        {"a key count past the image", channels + 2, 0x7000},
        {"a channel count past the image", tracks + 2, 0x7000},
    };
    // The undamaged image must pass first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(QlvLayoutCheck(good.data(), static_cast<uint32_t>(good.size()), 0x10000000u));
    // Keys are read in place: a key table off its word alignment is refused too.
    Bytes shifted = good;
    // Moves the stored offset of the key table by 2, which keeps it even but no longer a multiple
    // of 4.
    stdfix::putU32(shifted, channels + 4, stdfix::getU32(good, channels + 4) + 2);
    EXPECT_FALSE(
        QlvLayoutCheck(shifted.data(), static_cast<uint32_t>(shifted.size()), 0x10000000u));
    for (const auto& d : damage) {
        Bytes bad = good;
        stdfix::putU16(bad, d.at, d.value);
        EXPECT_FALSE(QlvLayoutCheck(bad.data(), static_cast<uint32_t>(bad.size()), 0x10000000u))
            << d.what;
    }
}

// The expected batch and quad counts are running totals, so the rows depend on their order. A new
// batch opens when texture, slot, blend, clamp or filter differs from the last quad drawn. The
// fully transparent row counts as no quad, and its different state does not break the batch around
// it. Without a texture the slot is ignored, which is why the last row stays in batch 7.
TEST(SpriteBatch, EqualQuadsShareABatch) {
    SpriteBatch batch;
    batch.Reset();
    WqTextureTable tables[2] = {};
    const SpriteVertex opaque[4] = {{0, 0, 0xFFFFFFFFu, 0, 0},
                                    {0, 1, 0xFFFFFFFFu, 0, 1},
                                    {1, 0, 0xFFFFFFFFu, 1, 0},
                                    {1, 1, 0xFFFFFFFFu, 1, 1}};
    const SpriteVertex clear[4] = {{0, 0, 0xFFFFFF00u, 0, 0},
                                   {0, 1, 0xFFFFFF00u, 0, 1},
                                   {1, 0, 0xFFFFFF00u, 1, 0},
                                   {1, 1, 0xFFFFFF00u, 1, 1}};
    const struct {
        const WqTextureTable* table;
        int32_t slot, blend, clampU, clampV, filter;
        const SpriteVertex* v;
        uint32_t batches, quads;
    } steps[] = {
        {&tables[0], 0, 1, 1, 1, 0, opaque, 1, 1},
        {&tables[0], 0, 1, 1, 1, 0, opaque, 1, 2},
        {&tables[1], 3, 0, 0, 0, 1, clear, 1, 2},  // all alphas 0: skipped, batch kept
        {&tables[0], 0, 1, 1, 1, 0, opaque, 1, 3},
        {&tables[0], 0, 1, 1, 1, 1, opaque, 2, 4},  // filter change
        {&tables[0], 1, 1, 1, 1, 1, opaque, 3, 5},  // slot change
        {&tables[0], 1, 0, 1, 1, 1, opaque, 4, 6},  // blend change
        {&tables[0], 1, 0, 0, 1, 1, opaque, 5, 7},  // clamp change
        {&tables[1], 1, 0, 0, 1, 1, opaque, 6, 8},  // texture change
        {nullptr, 1, 0, 0, 1, 1, opaque, 7, 9},     // untextured
        {nullptr, -1, 0, 0, 1, 1, opaque, 7, 10},   // still untextured
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const auto& s = steps[i];
        batch.DrawQuad(s.table, s.slot, s.v, s.blend, s.clampU, s.clampV, s.filter);
        EXPECT_EQ(batch.Batches(), s.batches) << i;
        EXPECT_EQ(batch.Quads(), s.quads) << i;
    }
    EXPECT_FALSE(batch.IsSuspended());
    batch.Suspend();
    // Uses the same state as the last row, so without the suspension this quad would have joined
    // batch 7.
    batch.DrawQuad(nullptr, -1, opaque, 0, 0, 1, 1);
    EXPECT_EQ(batch.Batches(), 8u);  // a suspended batch always starts again
}

// An attached drawable draws in its own way in the middle of the sprites, so the batch must be
// closed before its Draw runs. The probe records whether it was, and the batch is still suspended
// afterwards.
TEST(SpriteBatch, AnAttachmentSuspendsAndResetsAroundItsDraw) {
    struct Probe : AttachedDrawable {
        void Draw() override {
            ++draws;
            suspendedInside = SharedSpriteBatch().IsSuspended();
        }
        int draws = 0;
        bool suspendedInside = false;
    } probe;
    SpriteBatch& batch = SharedSpriteBatch();
    batch.Reset();
    // The shared batch outlives single tests, so its counters have to be cleared for the total of
    // 2 at the end to hold.
    batch.ClearCounters();
    const SpriteVertex v[4] = {{0, 0, 0xFFFFFFFFu, 0, 0},
                               {0, 1, 0xFFFFFFFFu, 0, 1},
                               {1, 0, 0xFFFFFFFFu, 1, 0},
                               {1, 1, 0xFFFFFFFFu, 1, 1}};
    batch.DrawQuad(nullptr, -1, v, 1, 1, 1, 0);
    QlvAttachment attachment;
    attachment.Draw();  // nothing attached: the batch stays open
    EXPECT_FALSE(batch.IsSuspended());
    attachment.SetObject(&probe);
    attachment.SetSortByte1(2);
    attachment.SetSortByte3(1);
    // Byte 1 holds 2 and byte 3 holds 1, while bytes 0 and 2 stay zero.
    EXPECT_EQ(attachment.GetSortKey(), 0x01000200u);
    attachment.Draw();
    EXPECT_EQ(probe.draws, 1);
    EXPECT_TRUE(probe.suspendedInside);
    EXPECT_TRUE(batch.IsSuspended());
    // The same quad as the first one; it opens a second batch just because the attachment came
    // between them.
    batch.DrawQuad(nullptr, -1, v, 1, 1, 1, 0);
    EXPECT_EQ(batch.Batches(), 2u);
}

// Runs with one heap current and asks for the texture on another, then compares free totals to see
// which heap paid for it.
TEST_F(QlvDrawRuntime, CreateTextureBindsTheIdOnTheGivenHeap) {
    CHeap* current = MemRootHeap(kHeapInstance);
    HeapScope scope(current);
    gTextureManager = new TextureManager;
    const Bytes file = stdfix::textureImage(32, 16, 3, 0x8000);
    void* image = MemAllocAligned(file.size(), 16);
    std::memcpy(image, file.data(), file.size());
    auto* texture = new Texture;
    const int32_t id =
        gTextureManager->Register(texture, image, static_cast<uint32_t>(file.size()), 4, 1, 0, 0);
    ASSERT_GE(id, 0);
    // Both totals are taken after the texture is registered, so the differences below come from
    // CreateTexture alone.
    const uint32_t currentFree = current->FreeTotal();
    const uint32_t targetFree = heap_->FreeTotal();
    QlvSingleTexture* single = QlvManager::CreateTexture(id, heap_);
    ASSERT_NE(single, nullptr);
    // Made on the given heap; the caller's heap is current again and untouched.
    EXPECT_EQ(MemCurrentHeap(), current);
    EXPECT_EQ(current->FreeTotal(), currentFree);
    EXPECT_LT(heap_->FreeTotal(), targetFree);
    EXPECT_EQ(single->GetImage(), id);
    EXPECT_EQ(single->SlotCount(), 1);
    EXPECT_EQ(single->FindSlot(7), 0);
    EXPECT_EQ(single->GetTable()->entries[0].width, 32);
    EXPECT_EQ(wqTextureTableEntry(single->GetDrawTable(), 0)->height, 16);
    QlvTextureSet::Destroy(single);
    // Equal totals mean that Destroy returned the handle and all it had allocated to the target
    // heap.
    EXPECT_EQ(heap_->FreeTotal(), targetFree);
    // An id nobody registered still gives a handle, with an empty slot.
    single = QlvManager::CreateTexture(id + 5, heap_);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetTable()->entries[0].width, 0);
    QlvTextureSet::Destroy(single);
    delete texture;
    delete gTextureManager;
    gTextureManager = nullptr;
    // The registered texture was made over this block, so the block is released after the texture
    // and the manager.
    MemFree(image);
}

// A single texture has one slot and answers 0 for an id it has never seen, unlike a set, which
// answers -1. Both tables, the one filled from the image and the one used for drawing, must follow
// a change of image.
TEST_F(QlvDrawRuntime, SingleTextureAnswersSlotZero) {
    HeapScope scope(heap_);
    gTextureManager = new TextureManager;
    const Bytes file = stdfix::textureImage(16, 8, 3, 0x8000);
    void* image = MemAllocAligned(file.size(), 16);
    std::memcpy(image, file.data(), file.size());
    auto* texture = new Texture;
    const int32_t id =
        gTextureManager->Register(texture, image, static_cast<uint32_t>(file.size()), 4, 1, 0, 0);
    ASSERT_GE(id, 0);
    auto* single = new QlvSingleTexture;
    ASSERT_TRUE(single->Bind(id, heap_));
    EXPECT_EQ(single->SlotCount(), 1);
    EXPECT_EQ(single->FindSlot(1234), 0);
    EXPECT_EQ(single->GetTable()->entries[0].width, 16);
    EXPECT_EQ(wqTextureTableEntry(single->GetDrawTable(), 0)->height, 8);
    single->SetImage(id + 1);  // no such texture: the slot is emptied
    EXPECT_EQ(single->GetTable()->entries[0].width, 0);
    EXPECT_EQ(wqTextureTableEntry(single->GetDrawTable(), 0)->data, 0u);
    // Goes back to the valid id after the slot was emptied, so the width of 16 shows that an
    // emptied slot can be filled again.
    single->SetImage(id);
    single->Rebind();
    EXPECT_EQ(single->GetTable()->entries[0].width, 16);
    delete single;
    delete texture;
    delete gTextureManager;
    gTextureManager = nullptr;
    MemFree(image);
}

// The palette is set on the registered texture before the bind, and the drawing table must then
// refer to that same palette. The comparison is by guest address, so the bytes in the palette do
// not matter.
TEST_F(QlvDrawRuntime, AnIndexTextureKeepsThePaletteItWasGiven) {
    HeapScope scope(heap_);
    gTextureManager = new TextureManager;
    // 8-bit indices without a palette of their own (kind 0x8400), drawn through one given later.
    const Bytes file = stdfix::emblemIndexImage(16, 16, [](int x, int) { return uint8_t(x); });
    void* image = MemAllocAligned(file.size(), 16);
    std::memcpy(image, file.data(), file.size());
    // Room for 256 colours of 4 bytes, one for each value an 8-bit index can take.
    void* palette = MemAllocAligned(1024, 16);
    std::memset(palette, 0x7F, 1024);
    auto* texture = new Texture;
    const int32_t id =
        gTextureManager->Register(texture, image, static_cast<uint32_t>(file.size()), 4, 1, 0, 0);
    ASSERT_GE(id, 0);
    TextureManager::SetTablePalette(texture->table, 0, palette);
    auto* single = new QlvSingleTexture;
    ASSERT_TRUE(single->Bind(id, heap_));
    const WqTexture* drawn = wqTextureTableEntry(single->GetDrawTable(), 0);
    EXPECT_NE(drawn->data, 0u);
    EXPECT_EQ(drawn->palette, guest::toGuest(palette));
    delete single;
    delete texture;
    delete gTextureManager;
    gTextureManager = nullptr;
    MemFree(palette);
    MemFree(image);
}
