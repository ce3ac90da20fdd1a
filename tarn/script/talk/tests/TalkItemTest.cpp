// Talk items, their container and the talk packs: ids, growth and draw order, the sizes of what
// each kind builds (checked on the vertices handed to the graphics library), palette toning,
// pack reading with its checks, sprites and the hide state.
#include <cstring>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/script/talk/BmTalkBalloonFrame.h"
#include "tarn/script/talk/BmTalkItemBalloon.h"
#include "tarn/script/talk/BmTalkItemCut.h"
#include "tarn/script/talk/BmTalkItemImage.h"
#include "tarn/script/talk/BmTalkItemNc.h"
#include "tarn/script/talk/BmTalkItemScene.h"
#include "tarn/script/talk/BmTalkItemSprite.h"
#include "tarn/script/talk/BmTalkNcRaw.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/SpriteBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

using namespace tarnfix;

namespace {

// Checks talk items from their container down to the vertices they hand over. Items are added to
// the manager for an id, set up from loaded resources and linked as children; walking the root
// with UpdateTree resolves colours, rebuilds what is dirty and requests draws, and Draw then hands
// the requested items over in order. Helpers build sprite data and talk packs in memory, so each
// test controls the exact sizes it measures. Tests that need buttons run their body on a guest
// thread, with one scripted pad frame for each step.
class TalkItemTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(managers());
    }
    BmTalkItemManager* items() { return BmTalkItemManager::Instance(); }
    // Sprite data of one scene of one 8 x 8 node, with motions from 0 to each end frame.
    static Bytes spriteFile(const std::vector<float>& ends) {
        // The smallest sprite that will play: one node with one cell. The position of an end frame
        // in the list becomes the motion's index, so {10, 20} gives motions 0 and 1.
        SpriteNodeDesc2 node;
        node.id = 1;
        node.width = 8;
        node.height = 8;
        node.cells = {SpriteCellDesc{}};
        SpriteSceneDesc scene;
        scene.nodes = {node};
        for (float end : ends)
            scene.motions.push_back(SpriteMotionDesc{0, end, {}});
        SpriteDesc desc;
        desc.scenes = {scene};
        return build(sprite(desc));
    }
    // Runs `body` on a guest thread over a pad that plays `script`; `body` steps the pad a frame
    // with the function it is given.
    void withPad(const char* script,
                 const std::function<void(const std::function<void()>&)>& body) {
        // The display has to run before the body does, since each pad step waits for a vertical
        // blank.
        host::startDisplay();
        ASSERT_EQ(YqPadCreateServer(), 1);
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        auto* pads = new BmPadManager();
        ASSERT_EQ(pads->Init(9), 1);
        pads->SetActiveSlot(0);
        pads->SetGameSlot(0);
        // Waiting for a blank needs a guest thread. The captured references stay valid, because
        // the scheduler below is run to the end before this function returns.
        host::startGuestThread("pad", [&] {
            body([] {
                sceDisplayWaitVblankStart();
                YqPadUpdate();
            });
            return 0;
        });
        // Any other stop reason would mean that the body had not run through to its end.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        delete pads;
        YqPadDestroyServer();
    }
    uint8_t addScene() { return items()->AddItem(new BmTalkItemScene); }
    // Walks `root` and draws the requests; the vertices handed over.
    std::vector<talktest::Handed> walkAndDraw(BmTalkItem* root) {
        // The walk adds to the request table and Draw does not empty it, so requests from an
        // earlier walk would be drawn again.
        items()->ClearRequests();
        root->UpdateTree(nullptr);
        return drawn([&] { items()->Draw(); });
    }
    // A pack of one pose whose base picture is `width` x 32.
    Bytes pack(int width, NcpaDesc* out = nullptr) {
        // The rectangles are the base picture and the two overlay parts, as x, y, width and
        // height. The description can be handed out as well, so that a caller can spoil it and
        // build the file again.
        NcpaDesc d;
        d.poses.push_back(ncpaPose({0, 0, width, 32}, {2, 2, 8, 4}, {4, 10, 12, 6}));
        if (out)
            *out = d;
        return ncpaFile(d);
    }
};

TEST_F(TalkItemTest, ContainerIdsGrowToTheLimit) {
    // Id 0 means no item, so a capacity of 16 holds the 15 ids from 1 to 15, and the sixteenth
    // item makes the table double.
    EXPECT_EQ(items()->GetCapacity(), 16);
    for (int i = 1; i <= 15; ++i)
        ASSERT_EQ(addScene(), i);
    EXPECT_EQ(items()->GetCapacity(), 16);
    EXPECT_EQ(addScene(), 16);
    EXPECT_EQ(items()->GetCapacity(), 32);
    for (int i = 17; i <= 255; ++i)
        ASSERT_EQ(addScene(), i);
    EXPECT_EQ(items()->GetCapacity(), 256);
    // Ids are one byte wide: with 1 to 255 taken the table is at its limit of 256 and cannot grow,
    // so 0 comes back.
    const std::string log = capture([&] { EXPECT_EQ(addScene(), 0); });
    EXPECT_TRUE(has(log, "[_reallocateItems]!failed! array size is over")) << log;
    ASSERT_EQ(items()->DeleteItem(7), 1);
    // A freed id is given out again, so an id kept after its item was deleted may come to name
    // another item.
    EXPECT_EQ(addScene(), 7);
    items()->Init();
    EXPECT_EQ(items()->GetCapacity(), 16);
    EXPECT_EQ(addScene(), 1);
    // Init has brought the capacity back to 16, so 16 is out of range and raises error 8002.
    const std::string over = capture([&] { EXPECT_EQ(items()->SearchItem(16), nullptr); });
    EXPECT_EQ(ErrorDialogLastCode(), 8002);
    EXPECT_EQ(items()->SearchItem(0), nullptr);
}

TEST_F(TalkItemTest, DrawRequestsSortByPriorityThenAddOrder) {
    const uint8_t root = addScene();
    BmTalkItem* r = items()->SearchItem(root);
    uint8_t ids[4];
    // Lower priorities are drawn first. The children are added as 1001, 1000, 1000, 999 and come
    // out as index 3, 1, 2, 0; the two equal ones keep their order, so the sort must stay stable.
    const int32_t priorities[4] = {1001, 1000, 1000, 999};
    uint64_t cut = load("frame.htx", talktest::TalkTest::textureFile(16, 128), 2);
    for (int i = 0; i < 4; ++i) {
        auto* c = new BmTalkItemCut;
        ids[i] = items()->AddItem(c);
        ASSERT_EQ(c->Setup(cut, 0, 48, 48), 1);
        c->SetFlags(BmTalkItem::kShown);
        c->State().SetPriority(priorities[i]);
        ASSERT_EQ(r->AddChild(ids[i]), 1);
    }
    const auto handed = walkAndDraw(r);
    ASSERT_EQ(items()->GetRequestCount(), 4);
    const uint8_t* order = items()->GetRequests();
    EXPECT_EQ(order[0], ids[3]);
    EXPECT_EQ(order[1], ids[1]);  // equal priorities: in add order
    EXPECT_EQ(order[2], ids[2]);
    EXPECT_EQ(order[3], ids[0]);
    // Each drawn item sits two units in front of the one before.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items()->SearchItem(order[i])->State().translate.z, -150.0f + 2.0f * float(i));
    ASSERT_EQ(handed.size(), 4u);
    // Too many requests for the table.
    items()->ClearRequests();
    // The same id may be requested again and takes a new place each time, so 16 requests fill the
    // table of 16 and the next one is refused with error 8003.
    for (int i = 0; i < 16; ++i)
        items()->RequestDraw(ids[0]);
    EXPECT_EQ(items()->RequestDraw(ids[0]), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 8003);
}

TEST_F(TalkItemTest, WalkResolvesColourDownTheTreeAndSkipsTransparentSubtrees) {
    BmTalkItem* root = items()->SearchItem(addScene());
    BmTalkItem* child = items()->SearchItem(addScene());
    ASSERT_EQ(root->AddChild(child->GetId()), 1);
    root->State().SetColour(0x80FF8040u);
    child->State().SetColour(0xFF808080u);
    root->UpdateTree(nullptr);
    // Each channel is the product of parent and child over 255: alpha 80 x FF gives 80, blue FF x
    // 80 gives 80, green 80 x 80 gives 40 and red 40 x 80 gives 20.
    EXPECT_EQ(child->State().finalColour, 0x80804020u);
    EXPECT_EQ(child->State().colourDirty, 0);
    root->State().SetColour(0x00FFFFFFu);
    root->State().SetTranslate({3.0f, 4.0f, 0.0f, 1.0f});
    root->UpdateTree(nullptr);
    // A walk turns back at an item with alpha 0 before it resolves anything, so the change stays
    // pending until the item can be seen again.
    EXPECT_EQ(root->State().colourDirty, 1);  // flags stay while alpha is 0
    root->State().SetColour(0xFFFFFFFFu);
    root->UpdateTree(nullptr);
    EXPECT_EQ(child->State().finalColour, 0xFF808080u);
    EXPECT_EQ(child->State().matrixDirty, 1);
    // Deleting the parent deletes the child with it.
    const uint8_t childId = child->GetId();
    items()->DeleteItem(root->GetId());
    // The id was read while the child still existed; after the delete the pointer to it is no
    // longer valid.
    EXPECT_EQ(items()->FindQuiet(childId), nullptr);
}

TEST_F(TalkItemTest, WhatEachKindBuilds) {
    const uint64_t frameTex = load("frame.htx", textureFile(16, 128), 2);
    // Balloon frames around texts of these sizes.
    struct FrameCase {
        // Tiles are 16 units. The middle takes the text size rounded up to tiles: 40 x 14 gives 3
        // across and 1 down, with a border tile on each side. Each of the 3 columns has down + 2
        // quads of 4 vertices, so 3 x 3 x 4 = 36. The pivot is half of the whole, 16 x 5 / 2 = 40,
        // and the text starts half its own width before it, at 40 - 20 = 20.
        float w, h;
        int across, down, vertices;
        float pivotX, pivotY, textX, textY;
    } const frames[] = {{40, 14, 3, 1, 36, 40, 24, 20, 17},
                        {32, 14, 2, 1, 36, 32, 24, 16, 17},
                        {100, 30, 7, 2, 48, 72, 32, 22, 17}};
    for (const FrameCase& c : frames) {
        BmTalkBalloonFrame f;
        ASSERT_EQ(f.Setup(frameTex, 3, "text"), 1) << c.w;
        ASSERT_EQ(f.Layout(c.w, c.h), 1);
        EXPECT_EQ(f.GetVertexCount(), c.vertices) << c.w;
        EXPECT_EQ(f.GetPivot().x, c.pivotX) << c.w;
        EXPECT_EQ(f.GetPivot().y, c.pivotY) << c.w;
        EXPECT_EQ(f.GetText()->originX, c.textX) << c.w;
        EXPECT_EQ(f.GetText()->originY, c.textY) << c.w;
        const SvTexturedVertex* v = f.GetVertices();
        // Vertices are stored column by column, 4 to a quad: the middle column starts at 4 x rows
        // and the right one at 8 x rows.
        const int rows = c.down + 2;
        // The right column (mirrored) ends 0.1 short of the tiles' width.
        EXPECT_NEAR(v[c.vertices - 1].x, float(16 * (c.across + 2)) - 0.1f, 1e-4) << c.w;
        EXPECT_EQ(v[c.vertices - 1].y, float(16 * rows));
        EXPECT_EQ(v[4 * rows + 1].u, float(c.across));  // the middle tile repeats
        EXPECT_EQ(v[8 * rows].u, 1.0f);                 // mirrored right column
        EXPECT_EQ(v[3].v, 16.0f / 128.0f);
        EXPECT_EQ(v[4 * rows].v, 48.0f / 128.0f);
    }
    {
        BmTalkBalloonFrame f;
        const std::string log = capture([&] { EXPECT_EQ(f.Setup(frameTex, 4, "text"), 0); });
        EXPECT_TRUE(has(log, "[Setup]!failed! type is over")) << log;
        // An empty text is turned down, but the texture id is already kept by then.
        EXPECT_EQ(f.Setup(frameTex, 0, ""), 0);  // no text: no frame
        EXPECT_EQ(f.GetVertexCount(), 0);
        EXPECT_EQ(f.GetTextureId(), frameTex);
    }
    // A 40 x 40 cut: no middle tiles, 3 x 2 quads, handed over as they are.
    BmTalkItem* root = items()->SearchItem(addScene());
    auto* cut = new BmTalkItemCut;
    ASSERT_EQ(root->AddChild(items()->AddItem(cut)), 1);
    ASSERT_EQ(cut->Setup(frameTex, 0, 40, 40), 1);
    cut->SetFlags(BmTalkItem::kShown);
    // A cut's size includes its border and is rounded down to tiles: 40 / 16 is 2, which the two
    // border tiles use up. That leaves 3 columns of 2 quads, 24 vertices, and a pivot at 16.
    EXPECT_EQ(cut->GetVertexCount(), 24);
    EXPECT_EQ(cut->State().pivot.x, 16.0f);
    EXPECT_EQ(cut->State().pivot.y, 16.0f);
    cut->State().SetTranslate({100.0f, 50.0f, 0.0f, 1.0f});
    const auto handed = walkAndDraw(root);
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].vertices.size(), 24u);
    EXPECT_EQ(handed[0].vertices[3].x, 16.0f);
    EXPECT_EQ(handed[0].vertices[3].y, 16.0f);
    EXPECT_EQ(handed[0].world.m[3][0], 100.0f - 16.0f);  // placed by its pivot
    EXPECT_EQ(handed[0].world.m[3][1], 50.0f - 16.0f);
    // Type 1 is refused here, though a balloon frame takes numbers up to 3.
    EXPECT_EQ(cut->Setup(frameTex, 1, 40, 40), 0);

    // Images: strips of at most 256 pixels.
    const uint64_t set = load("set.htx", textureFile(64, 32), 2);
    // An image is a strip with two vertices at each edge, so n pieces need 2 x (n + 1): 600 is 256
    // + 256 + 88, three pieces and 8 vertices, while 257 already needs a second piece. Width 0
    // still keeps one piece of 4.
    struct ImageCase {
        int32_t width;
        int capacity, used;
    } const images[] = {{600, 8, 8}, {0, 4, 4}, {256, 4, 4}, {257, 6, 6}};
    for (const ImageCase& c : images) {
        BmTalkItemImage image;
        ASSERT_EQ(image.Setup(set, 0, 10, 0, c.width, 20), 1);
        EXPECT_EQ(image.GetCapacity(), c.capacity) << c.width;
        EXPECT_EQ(image.GetUsed(), c.used) << c.width;
        const SvTexturedVertex* v = image.GetVertices();
        // Visits the inner edges only. The last edge lies at the image's full width and not at a
        // multiple of 256, so it is checked on its own below.
        for (int k = 1; 2 * k + 1 < c.capacity - 2; ++k) {
            EXPECT_EQ(v[2 * k].x, 10.0f + 256.0f * float(k));
            EXPECT_NEAR(v[2 * k].u, v[0].u + float(k) * 256.0f / 64.0f, 1e-5);
        }
        EXPECT_EQ(v[c.capacity - 1].x, float(10 + c.width));
        EXPECT_EQ(image.State().pivot.x, 10.0f + float(c.width) / 2.0f);
    }
    BmTalkItemImage plain;
    ASSERT_EQ(plain.Setup(0, 0, 0, 0, 600, 20), 1);
    // Without a texture there is no need to split, so even 600 units take one piece.
    EXPECT_EQ(plain.GetCapacity(), 4);
    EXPECT_FALSE(plain.IsTextured());
}

TEST_F(TalkItemTest, NcPicturesByWidthAndTheFifthNc) {
    // Base columns are separate quads here, 4 vertices each, and the two overlays add 8: width 257
    // has two columns, so 8 + 8 = 16, and 600 has three, so 12 + 8 = 20.
    struct Case {
        int width;
        int vertices;
        int used;
    } const cases[] = {{256, 12, 4}, {257, 16, 8}, {600, 20, 12}, {100, 12, 4}};
    for (const Case& c : cases) {
        const uint64_t id = load("nc" + std::to_string(c.width) + ".ncp", pack(c.width));
        BmTalkNcRaw raw;
        // The keep value for width and height makes the picture take its own size from the pack,
        // which the checks below confirm.
        ASSERT_EQ(raw.Setup(id, 0, 0, 0, int32_t(0xF0000000u), int32_t(0xF0000000u)), 1) << c.width;
        EXPECT_EQ(raw.GetVertexCount(), c.vertices) << c.width;
        EXPECT_EQ(raw.GetUsedBaseVertices(), c.used) << c.width;
        EXPECT_EQ(raw.GetWidth(), float(c.width));
        EXPECT_EQ(raw.GetHeight(), 32.0f);
        const SvTexturedVertex* v = raw.GetVertices();
        // The texture's texel width as the graphics library keeps it (a power of two).
        const float tw = BmTalkTextureWidth(raw.GetTexture(), 0);
        ASSERT_GE(tw, float(c.width));
        // Columns run 256 pixels wide from the right edge, u proportional to x.
        for (int i = 0; i < c.used; ++i)
            EXPECT_NEAR(v[i].u, v[i].x / tw, 1e-5) << c.width << " vertex " << i;
        if (c.width == 257) {
            // Columns are counted from the right edge, so what is left over is on the left: 257 is
            // a column of 1 followed by one of 256.
            EXPECT_EQ(v[2].x, 1.0f);  // the left column: one pixel
            EXPECT_EQ(v[4].x, 1.0f);
            EXPECT_EQ(v[6].x, 257.0f);
        }
        // The overlays: part 2 then part 1, with their depths.
        EXPECT_EQ(v[c.vertices - 8].z, 2.5f);
        EXPECT_EQ(v[c.vertices - 4].z, 2.0f);
        EXPECT_EQ(v[c.vertices - 4].x, 2.0f);
        // Part 1's rectangle starts at x = 2 and is 8 wide, so its last vertex is at 10.
        EXPECT_EQ(v[c.vertices - 1].x, 10.0f);
        EXPECT_EQ(raw.GetPivot().x, float(c.width) / 2.0f);
    }
    const uint64_t id = load("five.ncp", pack(64));
    std::vector<uint8_t> made;
    for (int i = 0; i < 5; ++i) {
        // The last code stays until it is cleared, so each round starts from none and shows its
        // own error.
        ErrorDialogClear();
        auto* nc = new BmTalkItemNc;
        made.push_back(items()->AddItem(nc));
        EXPECT_EQ(nc->Setup(id, 0, 0, 0, 64, 32), 1);
        // The fifth picture raises error 8001 but is still set up and kept: the limit of four is
        // reported, not enforced.
        EXPECT_EQ(ErrorDialogLastCode(), i == 4 ? 8001 : 0) << i;
    }
    EXPECT_EQ(BmTalkItemNc::GetLiveCount(), 5);
    EXPECT_NE(items()->SearchItem(made[4]), nullptr);
    for (uint8_t m : made)
        items()->DeleteItem(m);
    EXPECT_EQ(BmTalkItemNc::GetLiveCount(), 0);
}

TEST_F(TalkItemTest, NcStatusAndBlink) {
    const uint64_t id = load("nc.ncp", pack(64));
    BmTalkNcRaw raw;
    ASSERT_EQ(raw.Setup(id, 0, 0, 0, 64, 32), 1);
    EXPECT_EQ(raw.GetSubIndex(1), 0);
    EXPECT_EQ(raw.GetSubIndex(2), 3);
    ErrorDialogClear();
    // The two parts are judged separately: -1 for part 1 raises error 8004 and leaves it alone,
    // while the 1 for part 2 still takes effect.
    raw.SetStatus(-1, 1);
    EXPECT_EQ(ErrorDialogLastCode(), 8004);
    EXPECT_EQ(raw.GetStateIndex(1), 0);  // kept
    EXPECT_EQ(raw.GetStateIndex(2), 1);  // applied
    // Part 2 shows position 3 of state 1: (24 + 1, 12 + 2) from its rect's corner.
    const SvTexturedVertex* v = raw.GetVertices();
    // With a 64 wide picture the base is the first 4 vertices, so vertex 4 is the first one of
    // part 2. Its u comes to 25 / 64 and its v to 14 / 32.
    EXPECT_NEAR(v[4].u, (4.0f + 25.0f - 4.0f) / 64.0f, 1e-5);
    EXPECT_NEAR(v[4].v, (10.0f + 14.0f - 10.0f) / 32.0f, 1e-5);
    raw.SetStatus(1, 2);
    EXPECT_EQ(raw.GetStateIndex(1), 1);
    // State 2 is out of range for part 2, so it stays at 1 while part 1 moves on.
    EXPECT_EQ(raw.GetStateIndex(2), 1);
    // A value that names a position holds the eyes there and stops the automatic blink; 5 is out
    // of range and hands control back to it, starting from position 0.
    raw.SetBlink(2);
    EXPECT_EQ(raw.IsBlinkAutomatic(), 0);
    EXPECT_EQ(raw.GetSubIndex(1), 2);
    raw.SetBlink(5);
    EXPECT_EQ(raw.IsBlinkAutomatic(), 1);
    EXPECT_EQ(raw.GetSubIndex(1), 0);
}

TEST_F(TalkItemTest, PackChecks) {
    // Each case spoils one detail of a good pack and names the message it must give. A wrong check
    // version is the one fault that is logged and still accepted; the rest must fail.
    struct Case {
        const char* what;
        std::function<void(NcpaDesc&)> spoil;
        int result;
        const char* log;
    } const cases[] = {
        {"table version 2", [](NcpaDesc& d) { d.tableVersion = 2; }, 0,
         "[_getChunkHeader]!failed! ncpack version is error"},
        {"check version 2", [](NcpaDesc& d) { d.poses[0].checkVersion = 2; }, 1,
         "[_checkNcPack]!failed! ncpack version is error"},
        {"check tag", [](NcpaDesc& d) { d.poses[0].checkTag = "NCPB"; }, 0,
         "[_checkNcPack]!failed! ncpack tag is error"},
        {"no check", [](NcpaDesc& d) { d.poses[0].check = false; }, 0,
         "[_checkNcPack]!failed! ncpack tag is error"},
        {"no data", [](NcpaDesc& d) { d.poses[0].data = false; }, 0,
         "[_setPartsRect]!failed! ncpack rect is error"},
        {"two rects", [](NcpaDesc& d) { d.poses[0].rects.pop_back(); }, 0,
         "[_setPartsRect]!failed! ncpack rect is error"},
        {"no states", [](NcpaDesc& d) { d.poses[0].states.clear(); }, 0,
         "[_setState]!failed! ncpack state is error"},
        {"three positions", [](NcpaDesc& d) { d.poses[0].stateChildren = 3; }, 0,
         "[_setState]!failed! ncpack state is error"},
        {"pose count", [](NcpaDesc& d) { d.poseCount = 0; }, 0,
         "[_getChunkHeader]!failed! pause over num"},
        {"document outside", [](NcpaDesc& d) { d.documentShift = 0x100000; }, 0,
         "[_setNcPack]!failed! ncpack root is error"},
        {"table outside", [](NcpaDesc& d) { d.tableOffset = 0x7FFFFFF0; }, 0,
         "[_getChunkHeader]!failed! chunk is null"},
    };
    int n = 0;
    for (const Case& c : cases) {
        NcpaDesc d;
        pack(64, &d);
        c.spoil(d);
        Bytes bytes;
        // This offset is written into the finished file at byte 8 because the builder lays the
        // table out at the offset it is given, and this one is close to 2 GB.
        if (d.tableOffset == 0x7FFFFFF0) {
            d.tableOffset = 0;
            bytes = ncpaFile(d);
            putU32(bytes, 8, 0x7FFFFFF0);
        } else {
            bytes = ncpaFile(d);
        }
        // The counter gives each case a file name of its own, so that no case is served an earlier
        // pack loaded under the same name.
        const uint64_t id = load("bad" + std::to_string(n++) + ".ncp", bytes);
        BmTalkNcRaw raw;
        int result = -1;
        const std::string log = capture([&] { result = raw.Setup(id, 0, 0, 0, 64, 32); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(has(log, c.log)) << c.what << ": " << log;
        if (!c.result) {
            // A failed Setup must leave an empty picture: no vertices and no width from the steps
            // that came before the fault.
            EXPECT_EQ(raw.GetVertexCount(), 0) << c.what;
            EXPECT_EQ(raw.GetWidth(), 0.0f) << c.what;
        }
    }
    // A truncated pack is refused, never read past its end.
    NcpaDesc d;
    Bytes whole = pack(64, &d);
    // The cuts fall near the start, in the middle and 40 bytes before the end, so the reader runs
    // out of data at different stages.
    for (size_t cut : {size_t(11), size_t(20), whole.size() / 2, whole.size() - 40}) {
        Bytes part(whole.begin(), whole.begin() + long(cut));
        BmTalkNcRaw raw;
        tarnfix::GuestBuffer image(part);
        // Refused, or read without the texture that did not fit.
        if (raw.ReadPack(image.data(), uint32_t(part.size()), 0)) {
            EXPECT_EQ(raw.GetTexture(), nullptr) << cut;
        }
    }
}

TEST_F(TalkItemTest, IdentityToneMakesNoPaletteCopy) {
    GimImage g;
    g.format = 5;
    g.width = 16;
    g.height = 16;
    g.texels.assign(256, 1);
    g.palette = true;
    g.paletteFormat = 3;
    g.entries.assign(256, 0xFF204080u);
    const uint64_t tex = load("pal.htx", build(htex({htsf(gim(g))})), 2);
    BmTalkItem* root = items()->SearchItem(addScene());
    auto* image = new BmTalkItemImage;
    root->AddChild(items()->AddItem(image));
    ASSERT_EQ(image->Setup(tex, 0, 0, 0, 16, 16), 1);
    image->SetFlags(BmTalkItem::kShown);
    image->State().SetTone(BmTalkTone{});
    root->UpdateTree(nullptr);
    // The default tone changes no colour, so the item goes on using the texture's own palette and
    // no memory is spent on a copy.
    EXPECT_EQ(image->GetPaletteCopy(), nullptr);
    // Another tone makes the copy: red halved, green and blue mixed in by component 4.
    BmTalkTone t;
    t.v[0] = 0.5f;
    image->State().SetTone(t);
    root->UpdateTree(nullptr);
    const SvClutSurface* copy = image->GetPaletteCopy();
    ASSERT_NE(copy, nullptr);
    const uint8_t* e = static_cast<const uint8_t*>(copy->unit->colours);
    // The source entry is 0xFF204080, in memory red 80, green 40, blue 20, alpha FF. Half the red
    // gives 40, and the other channels and alpha stay.
    EXPECT_EQ(e[0], 0x40);
    EXPECT_EQ(e[1], 0x40);
    EXPECT_EQ(e[2], 0x20);
    EXPECT_EQ(e[3], 0xFF);
    t.v[0] = 1.0f;
    t.v[3] = 1.0f;  // grey: every channel takes the sum of the three
    image->State().SetTone(t);
    root->UpdateTree(nullptr);
    // 80 + 40 + 20 is E0. The pointer taken earlier still reads the new values, so the copy is
    // rewritten in place and not made again.
    EXPECT_EQ(e[0], 0xE0);
    EXPECT_EQ(e[2], 0xE0);
    // Back to the identity: the copy is rewritten with the source entries.
    image->State().SetTone(BmTalkTone{});
    root->UpdateTree(nullptr);
    // Once a copy exists it stays in use, so going back to the default tone has to restore its
    // entries.
    EXPECT_EQ(e[0], 0x80);
    EXPECT_EQ(e[1], 0x40);
    EXPECT_EQ(e[2], 0x20);
}

TEST_F(TalkItemTest, SpriteMotionsLoopsAndHiding) {
    const uint64_t data = load("spr.hsp", spriteFile({10, 20}), 19);
    const uint64_t tex = load("spr.htx", textureFile(16, 16), 2);
    struct Case {
        int32_t scene, motion;
        // The data has one scene with motions 0 and 1, so motion 2 and scenes -1 and 1 lie just
        // outside. None of them may leave a sprite object behind.
        const char* log;
    } const bad[] = {{0, 2, "[Setup]!failed! motion is over"},
                     {-1, 0, "[Setup]!failed! scene is over"},
                     {1, 0, "[Setup]!failed! scene is over"}};
    for (const Case& c : bad) {
        BmTalkItemSprite s;
        int r = -1;
        const std::string log = capture([&] { r = s.Setup(data, tex, c.scene, c.motion, 0, 0); });
        EXPECT_EQ(r, 0) << c.scene << "," << c.motion;
        EXPECT_TRUE(has(log, c.log)) << log;
        EXPECT_EQ(s.GetSpriteObject(), nullptr);
    }
    auto* looping = new BmTalkItemSprite;
    items()->AddItem(looping);
    ASSERT_EQ(looping->Setup(data, tex, 0, 0, 1, 0), 1);
    looping->SetFlags(BmTalkItem::kShown);
    SvSpriteObject* o = looping->GetSpriteObject();
    ASSERT_NE(o, nullptr);
    const float end = o->sprite->GetMotionLastFrame(0, 0);
    // Half a frame before the end, so the next step of 1 passes it by 0.5. A looping motion
    // carries that over and goes on at 0.5.
    o->SetFrame(end - 0.5f);
    ASSERT_EQ(looping->Update(), 1);
    EXPECT_NEAR(o->frame, 0.5f, 1e-5);  // frame + 1 - end
    EXPECT_EQ(looping->IsPlaying(), 1);
    auto* once = new BmTalkItemSprite;
    items()->AddItem(once);
    ASSERT_EQ(once->Setup(data, tex, 0, 1, 0, 0), 1);
    once->SetFlags(BmTalkItem::kShown);
    const float end1 = once->GetSpriteObject()->sprite->GetMotionLastFrame(0, 1);
    once->GetSpriteObject()->SetFrame(end1 - 0.5f);
    once->Update();
    EXPECT_EQ(once->IsPlaying(), 0);
    // Without the loop flag the same step stops exactly on the last frame and does not start over.
    EXPECT_EQ(once->GetSpriteObject()->frame, end1);
}

// The hide buttons through a scripted pad: L alone hides balloons and sprites (hide state 1),
// but not a sprite valued 0x80500000; L and R together hide everything (state 2).
TEST_F(TalkItemTest, HideStateFromTheShoulderButtons) {
    const uint64_t data = load("spr.hsp", spriteFile({100}), 19);
    const uint64_t tex = load("spr.htx", textureFile(16, 16), 2);
    auto* talk = new BmTalkSystem(top_);
    ASSERT_EQ(talk->Start(), 1);
    const uint8_t plain = talk->MakeSprite(data, tex, 0, 0, 1, 0);
    const uint8_t kept = talk->MakeSprite(data, tex, 0, 0, 1, 0);
    // The two sprites differ in nothing but this value, so any difference in how they hide comes
    // from it.
    talk->SetItemValue(kept, 0x80500000u);
    for (uint8_t id : {plain, kept})
        talk->ShowItem(id);
    auto* a = static_cast<BmTalkItemSprite*>(items()->SearchItem(plain));
    auto* b = static_cast<BmTalkItemSprite*>(items()->SearchItem(kept));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // -1 is no hide state, so a body that never ran cannot pass the checks at the end.
    int32_t states[3] = {-1, -1, -1};
    float frames[2][2] = {};
    withPad("1-3 L\n4-6 L R\n", [&](const std::function<void()>& padOnly) {
        // The pad is read first and the talk system after it, so Phase1Begin sees the buttons of
        // this same frame.
        const auto padFrame = [&] {
            padOnly();
            talk->Phase1Begin();
        };
        padFrame();
        padFrame();
        // Two frames in, L alone is held.
        states[0] = talk->GetHideState();
        const float fa = a->GetSpriteObject()->frame, fb = b->GetSpriteObject()->frame;
        EXPECT_EQ(a->Update(), 0);
        EXPECT_EQ(b->Update(), 1);
        frames[0][0] = a->GetSpriteObject()->frame - fa;
        frames[0][1] = b->GetSpriteObject()->frame - fb;
        EXPECT_TRUE(a->GetFlags() & BmTalkItem::kHidden);
        EXPECT_FALSE(b->GetFlags() & BmTalkItem::kHidden);
        // Three more frames take the pad into the part of the script where R is held as well.
        for (int i = 0; i < 3; ++i)
            padFrame();
        states[1] = talk->GetHideState();
        // Hiding is switched off while both buttons are still down, so the return to state 0 is
        // not due to their release.
        talk->SetHideEnabled(0);
        padFrame();
        states[2] = talk->GetHideState();
    });
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 2);
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(frames[0][0], 0.0f);  // held still
    EXPECT_GT(frames[0][1], 0.0f);  // goes on
}

// A balloon's text reveals itself; holding right shows it whole, and then it is no longer busy.
TEST_F(TalkItemTest, HoldingRightShowsTheWholeBalloonText) {
    const uint64_t frameTex = load("frame.htx", textureFile(16, 128), 2);
    const tarnfix::GuestBuffer font(tarnfont::buildFontBinary(tarnfont::patternFont({0x8140})));
    ASSERT_NE(VokText::Create(top_, font.data(), uint32_t(font.size())), nullptr);
    static const BmTalkTextHooks typing = {nullptr, [] { return 4.0f; }};
    // The hooks are global, so they are set for this one Setup and removed right after it; the
    // balloon keeps revealing at the interval it got there.
    BmTalkSetTextHooks(&typing);  // the text task's reveal interval
    auto* balloon = new BmTalkItemBalloon;
    items()->AddItem(balloon);
    ASSERT_EQ(balloon->Setup(frameTex, 0, "Some words", 0), 1);
    BmTalkSetTextHooks(nullptr);
    balloon->SetFlags(BmTalkItem::kShown);
    EXPECT_EQ(balloon->GetVoice(), 0);  // no such voice: none kept
    int busy[3] = {-1, -1, -1};
    withPad("3-4 RIGHT\n", [&](const std::function<void()>& padOnly) {
        // No button is down in the first frame, so the Update that follows leaves the text still
        // appearing and the balloon busy.
        padOnly();
        busy[0] = balloon->IsBusy();
        EXPECT_EQ(balloon->Update(), 1);
        busy[1] = balloon->IsBusy();
        // Two more pad frames bring the script to its third, where right is held; the next Update
        // then completes the text.
        padOnly();
        padOnly();
        EXPECT_EQ(balloon->Update(), 1);
        busy[2] = balloon->IsBusy();
    });
    EXPECT_EQ(busy[0], 1);
    EXPECT_EQ(busy[1], 1);
    EXPECT_EQ(busy[2], 0);
    EXPECT_TRUE(balloon->GetFrame()->IsTextComplete());
}

TEST_F(TalkItemTest, ACutClipsAnAttachedImageToItsInside) {
    const uint64_t frameTex = load("frame.htx", textureFile(16, 128), 2);
    const uint64_t set = load("set.htx", textureFile(512, 32), 2);
    BmTalkItem* root = items()->SearchItem(addScene());
    auto* cut = new BmTalkItemCut;
    items()->AddItem(cut);
    // 160 is 10 tiles and 96 is 6; less the border that leaves the 8 x 4 in the middle.
    ASSERT_EQ(cut->Setup(frameTex, 0, 160, 96), 1);  // 8 x 4 middle tiles: pivot (80, 48)
    auto* image = new BmTalkItemImage;
    const uint8_t imageId = items()->AddItem(image);
    ASSERT_EQ(image->Setup(set, 0, 0, 0, 600, 20), 1);  // pivot (300, 10)
    image->SetFlags(BmTalkItem::kShown);
    ASSERT_EQ(root->AddChild(imageId), 1);
    // The root is a scene and has no picture to clip, so attaching it is refused.
    const std::string log = capture([&] { EXPECT_EQ(cut->AttachImage(root->GetId()), 0); });
    EXPECT_TRUE(has(log, "[AttachImage]!failed! item is not attached")) << log;
    ASSERT_EQ(cut->AttachImage(imageId), 1);
    root->UpdateTree(nullptr);
    // The window (5 .. width - 5 around the cut's pivot) in the image's own coordinates.
    const SvTexturedVertex* v = image->GetVertices();
    // The window begins 5 inside the cut, which is 75 left of its pivot, and both pivots lie on
    // the same point. In the image's coordinates that is 300 - 75 = 225.
    EXPECT_EQ(v[0].x, 300.0f - 75.0f);
    EXPECT_EQ(v[0].y, 0.0f);  // the window reaches past the image's top and bottom
    EXPECT_EQ(image->GetUsed(), 4);
    EXPECT_NEAR(v[2].x, 300.0f + 74.9f, 1e-4);  // the cut's right column ends at 159.9
    EXPECT_NEAR(v[2].u, v[2].x / 512.0f, 1e-5);
    // Moved to the right by 200, the window falls on the image's left part.
    image->State().SetTranslate({200.0f, 0.0f, 0.0f, 1.0f});
    root->UpdateTree(nullptr);
    // The vertices are in the image's own coordinates, so moving the image right by 200 moves the
    // window left by 200, from 225 to 25.
    EXPECT_NEAR(v[0].x, 300.0f - 75.0f - 200.0f, 1e-4);
}

TEST_F(TalkItemTest, TheOverlayEnvironmentFromTheMarkerOn) {
    // The marker keeps the default priority of 1000, which puts one item below it and one above.
    const uint8_t low = addScene(), marker = addScene(), high = addScene();
    items()->SearchItem(low)->State().SetPriority(900);
    items()->SearchItem(high)->State().SetPriority(1100);
    items()->SetFlags(BmTalkItemManager::kOverlay);
    // Without a marker every item draws in the 2D environment.
    for (uint8_t id : {low, marker, high})
        EXPECT_EQ(items()->SelectRenderEnv(id), env_) << int(id);
    // The overlay environment is made on first need, so nothing exists yet although the flag is
    // set.
    EXPECT_EQ(items()->GetOverlayEnvIfMade(), nullptr);
    items()->SearchItem(marker)->SetValue(0x80500000u);
    EXPECT_EQ(items()->SelectRenderEnv(low), env_);
    SvEnv* overlay = items()->SelectRenderEnv(high);
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay, env_);
    // Choosing an environment also makes it the current one.
    EXPECT_EQ(SvGetCurrentEnv(), overlay);
    EXPECT_EQ(items()->SelectRenderEnv(marker), overlay);  // from the marker's own priority on
    EXPECT_EQ(overlay->initialAttr.filterMode, 1);
    // Switched off, the overlay goes.
    items()->ClearFlags(BmTalkItemManager::kOverlay);
    // The item that had the overlay a moment ago falls back to the 2D environment, and the overlay
    // is released in the same call or before it.
    EXPECT_EQ(items()->SelectRenderEnv(high), env_);
    EXPECT_EQ(items()->GetOverlayEnvIfMade(), nullptr);
}

}  // namespace
