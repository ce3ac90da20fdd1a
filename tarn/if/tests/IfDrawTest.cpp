#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/if/If.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfOffscreenDrawScope.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTarget.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

class IfDrawTest : public iftest::IfGraphicsTest {
  protected:
    // Draws the tree as the battle does, renders the environment and shows the frame.
    void showBattleDraw(IfParts* top) {
        IfManager::SetSlgActive(1);
        {
            IfDrawScope scope(env_);
            top->Accept(&scope);
        }
        env_->Render(0xFFFFFFFFu, 1);
        SvEndFrame();
        SvFrameFlip();
    }
};

// A shown top part holding a green rectangle of w x h at (x, y), placed.
IfParts* greenRectTree(float x, float y, float w, float h) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* rect = new IfPartsRect(1, nullptr, nullptr, nullptr);
    rect->SetWidth(w);
    rect->SetHeight(h);
    rect->SetColour(0xFF00FF00u);
    rect->SetPosition(x, y, 0);
    rect->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    return top;
}

TEST_F(IfDrawTest, RectanglesAndSpritesQueueInTheEnvironment) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* rect = new IfPartsRect(1, nullptr, nullptr, nullptr);
    rect->SetWidth(20);
    rect->SetHeight(10);
    rect->SetColour(0x80FF0000u);
    rect->SetPosition(5, 6, 0);
    rect->Attach(top, 0, 0);
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(2), 0);
    ASSERT_EQ(sprite.SetNode(0, 0, 1, -1, 0, 0, 8, 8, 0xFFFFFFFFu), 1);
    ASSERT_EQ(sprite.SetNode(0, 1, 2, -1, 4, 0, 0, 0, 0xFFFFFFFFu), 1);  // no size: not drawn
    auto* sprited = new IfPartsSprite(2, nullptr, &sprite, nullptr);
    sprited->Attach(top, 0, 0);
    auto* hidden = new IfPartsRect(3, nullptr, nullptr, nullptr);
    hidden->SetWidth(5);
    hidden->SetHeight(5);
    hidden->SetFlag(kIfNoDraw);
    hidden->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    const int before = env_->entryCount;
    IfDrawPass draw;
    top->Accept(&draw);
    EXPECT_EQ(env_->entryCount - before, 2);  // the rectangle and the sprite's sized node
    EXPECT_FLOAT_EQ(SvEnv::GetMatrix(env_)->m[3][0], 0.0f);  // the sprite drew last, at 0
    delete top;
}

TEST_F(IfDrawTest, BattleDrawGoesThroughTheBatch) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* rect = new IfPartsRect(1, nullptr, nullptr, nullptr);
    rect->SetWidth(20);
    rect->SetHeight(10);
    rect->SetColour(0xFF00FF00u);
    rect->SetPosition(30, 40, 0);
    rect->Attach(top, 0, 0);
    auto* skipped = new IfPartsRect(2, nullptr, nullptr, nullptr);
    skipped->SetWidth(20);
    skipped->SetHeight(10);
    skipped->SetFlag(kIfScopeSkip);
    skipped->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    IfManager::SetSlgActive(1);
    const uint16_t priority = SvEnv::GetWritableAttr(env_)->sortWord;
    {
        IfDrawScope scope(env_);
        EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, uint16_t(priority - 20));
        ASSERT_EQ(SvPrimBatchIsOpen(), 1);
        top->Accept(&scope);
        const SvBatchRecord* rec = SvPrimBatchGetRecord();
        ASSERT_NE(rec, nullptr);
        int packets = 0, vertices = 0;
        const SvDrawPacket* last = nullptr;
        for (const SvBatchPacket* b = rec->first; b; b = b->next)
            for (const SvDrawPacket* p = b->prim.first; p; p = p->next) {
                ++packets;
                vertices += p->vertexCount;
                last = p;
            }
        EXPECT_EQ(vertices, 4);  // one rectangle; the scope skips the other
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->matrix.m[3][0], 30.0f);
        EXPECT_FLOAT_EQ(last->matrix.m[3][1], 40.0f);
        EXPECT_GE(packets, 1);
    }
    EXPECT_EQ(SvPrimBatchIsOpen(), 0);
    EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, priority);
    delete top;
}

// A rectangle that notes the draw priority and the battle draw mode it is drawn under.
TEST_F(IfDrawTest, BattleDrawKeepsItsScreenPixelsUnderTheEnvironmentsCamera) {
    SvSetClearColor(0xFF402010u);
    SvClearScreen();
    // The battle's environment looks through its camera: a view that moves the world.
    SvMtxIdentity(&env_->view);
    env_->view.m[3][0] = -240.0f;
    env_->view.m[3][1] = -136.0f;
    env_->view.m[3][2] = -100.0f;
    IfParts* top = greenRectTree(30, 40, 20, 10);
    showBattleDraw(top);
    // The rectangle covers (30, 40) to (49, 49) of the screen, as drawn.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 40}, {49, 49}, {40, 45}})
        EXPECT_EQ(shown(x, y) & 0xFFFFFFu, 0x00FF00u) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{29, 40}, {50, 45}, {40, 50}})
        EXPECT_EQ(shown(x, y) & 0xFFFFFFu, 0x402010u) << x << "," << y;
    SvBeginFrame();  // for the tear-down's frame end
    delete top;
}

TEST_F(IfDrawTest, OverlappingBattlePartsDrawInTreeOrderWhateverTheirDepth) {
    // On the battle screen (far plane 30000): a window with a label two levels down (placed
    // at z 30, in front of the near plane) and, after the window, a cover part at z 10 that
    // overlaps both. Each part shows over what was drawn before it.
    SvSetClearColor(0xFF402010u);
    SvClearScreen();
    auto* screen = new SvScreen;
    SvProjection::SetFar(&screen->projection, -30000.0f);
    env_->screen = screen;
    auto rect = [](IfParts* parent, float x, float y, float w, float h, uint32_t colour) {
        auto* r = new IfPartsRect(1, nullptr, nullptr, nullptr);
        r->SetWidth(w);
        r->SetHeight(h);
        r->SetColour(colour);
        r->SetPosition(x, y, 0);
        r->Attach(parent, 0, 0);
        return r;
    };
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    IfParts* window = rect(top, 10, 10, 100, 60, 0xFF800000u);
    auto* group = new IfParts(0, nullptr, 13);
    group->Attach(window, 0, 0);
    IfParts* label = rect(group, 20, 20, 40, 20, 0xFF00FF00u);
    IfParts* cover = rect(top, 50, 20, 30, 30, 0xFF0000FFu);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    EXPECT_FLOAT_EQ(label->GetWorldPosition().z, 30.0f);
    EXPECT_LT(cover->GetWorldPosition().z, 11.0f);
    showBattleDraw(top);
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // Shown pixels hold red in the low byte, as the colours.
    for (const Probe& p :
         {Probe{15, 15, 0x800000u}, Probe{35, 35, 0x00FF00u}, Probe{60, 40, 0x0000FFu},
          Probe{75, 25, 0x0000FFu}, Probe{100, 65, 0x800000u}, Probe{200, 200, 0x402010u}})
        EXPECT_EQ(shown(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.x << "," << p.y;
    SvBeginFrame();  // for the tear-down's frame end
    env_->screen = nullptr;
    screen->Release();
    delete top;
}

class PriorityPart : public IfPartsRect {
  public:
    PriorityPart(IfProduct* owner, std::vector<int>* seen)
        : IfPartsRect(0, owner, nullptr, nullptr), seen_(seen) {}
    void Draw(const SvVector* colour, float alpha) override {
        seen_->push_back(SvEnv::GetWritableAttr(SvGetCurrentEnv())->sortWord);
        IfPartsRect::Draw(colour, alpha);
    }

  private:
    std::vector<int>* seen_;
};

TEST_F(IfDrawTest, WindowsThatDrawTheirOwnChildrenGetASecondBattlePass) {
    auto* manager = new iftest::TestManager(system_->GetRoot(), 0);
    manager->GetRoot()->ClearFlag(kIfHidden);
    std::vector<int> seen;
    for (int32_t id : {4, 9}) {
        IfMessage open(14);
        open.arg = id;
        ASSERT_EQ(manager->OnMessage(nullptr, &open), 1);
        IfParts* root = manager->FindChildById(id);
        ASSERT_NE(root, nullptr);
        auto* rect = new PriorityPart(root->GetOwner(), &seen);
        rect->SetWidth(4);
        rect->SetHeight(4);
        rect->Attach(root, 0, 0);
        root->SetFlag(kIfOwnChildren);
    }
    IfTransformPass place({0, 0, 0, 1}, 0);
    manager->GetRoot()->Accept(&place);
    const int base = SvEnv::GetWritableAttr(env_)->sortWord;
    IfManager::SetSlgActive(1);
    manager->DrawBegin();
    // Only window 4 (ids 2-6) is drawn again, 30 up, inside its own scope (20 down).
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], base + 10);
    EXPECT_TRUE(manager->FindChildById(4)->HasFlag(kIfOwnChildren));  // set again
    EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, base);
    IfManager::SetSlgActive(0);
    seen.clear();
    manager->SetDrawOff(1);
    manager->DrawBegin();
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(manager->GetFlags() & Task::kNoDescendDraw, 0u);
}

// A part that shows entry 0 of its texture set over its whole size.
class TexturedPart : public IfParts {
  public:
    TexturedPart(SvTextureSurface* const* set) : IfParts(6, nullptr, kIfKindSprite), set_(set) {}
    void Draw(const SvVector*, float) override {
        SvTexturedVertex v[4];
        DrawTexturedRect(v, set_, 0, 0xFFFFFFFFu, GetWidth(), GetHeight());
    }

  private:
    SvTextureSurface* const* set_;
};

TEST_F(IfDrawTest, OffscreenPartsDrawIntoACanvasTheFrameShows) {
    SvSetClearColor(0xFF402010u);
    SvClearScreen();
    SvTextureSurface* canvas = SvTextureSurfaceCreate(128, 64, int32_t(0xF6000002u), nullptr);
    ASSERT_NE(canvas, nullptr);
    const SvTexLevel& level = canvas->image->desc.levels[0];
    auto* canvasPixels = reinterpret_cast<uint32_t*>(level.pixels.get());
    for (int i = 0; i < level.bufferWidth * 64; ++i)
        canvasPixels[i] = 0xFF808080u;
    // The canvas environment looks straight at the canvas: orthographic, its top-left corner
    // at the origin, the parts in front.
    auto* canvasScreen = new SvScreen();
    SvProjection::SetType(&canvasScreen->projection, 1);
    auto* canvasEnv = new SvEnv(64);
    canvasEnv->screen = canvasScreen;
    SvMtxIdentity(&canvasEnv->view);
    canvasEnv->view.m[3][0] = -240.0f;
    canvasEnv->view.m[3][1] = -136.0f;
    canvasEnv->view.m[3][2] = -100.0f;

    // Off screen: a green rectangle at (10, 10) of the canvas.
    IfParts* top = greenRectTree(10, 10, 40, 20);
    IfTransformPass place({0, 0, 0, 1}, 0);
    {
        IfOffscreenDrawScope scope(canvasEnv, canvas);
        EXPECT_EQ(IfManager::IsSlgActive(), 1);
        top->Accept(&scope);
    }
    EXPECT_EQ(IfManager::IsSlgActive(), 0);
    EXPECT_EQ(SvTargetIsEnabled(), 0);
    SvEndFrame();
    SvFinishFrame();  // the GE has run the list
    const auto canvasAt = [&](int x, int y) {
        return canvasPixels[y * level.bufferWidth + x] & 0xFFFFFFu;
    };
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {49, 29}, {20, 20}})
        EXPECT_EQ(canvasAt(x, y), 0x00FF00u) << x << "," << y;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{9, 10}, {50, 29}, {20, 30}, {100, 40}})
        EXPECT_EQ(canvasAt(x, y), 0x808080u) << x << "," << y;

    // On screen: the canvas shown at (200, 100), nothing of the rectangle at (20, 20).
    SvBeginFrame();
    SvClearScreen();
    SvTextureSurface* set[1] = {canvas};
    auto* shower = new TexturedPart(set);
    shower->ClearFlag(kIfHidden);
    shower->SetWidth(128);
    shower->SetHeight(64);
    shower->SetSourceRect(0, 0, 128, 64);
    shower->SetPosition(200, 100, 0);
    shower->Accept(&place);
    {
        IfDrawScope scope(env_);
        shower->Accept(&scope);
    }
    env_->Render(0xFFFFFFFFu, 1);
    SvEndFrame();
    SvFrameFlip();
    EXPECT_EQ(shown(20, 20) & 0xFFFFFFu, 0x402010u);
    EXPECT_EQ(shown(220, 120) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shown(300, 150) & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(shown(340, 120) & 0xFFFFFFu, 0x402010u);
    std::vector<uint8_t> rgba(480 * 272 * 4);
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t p = shown(x, y) | 0xFF000000u;
            std::memcpy(&rgba[size_t(y * 480 + x) * 4], &p, 4);
        }
    std::filesystem::create_directories(TEST_TMP_ROOT);
    const std::string path = std::string(TEST_TMP_ROOT) + "/offscreen_canvas.png";
    ASSERT_TRUE(host::writePng(path, rgba.data(), 480, 272));
    SvBeginFrame();  // for the tear-down's frame end
    delete shower;
    delete top;
    canvasEnv->Release();
    canvasScreen->Release();
    delete canvas;
}

}  // namespace

TEST_F(IfDrawTest, CanvasPartRendersItsChildrenIntoItsTargetAndShowsIt) {
    SvSetClearColor(0xFF402010u);
    SvClearScreen();
    // The display's own screen, which its environment applies again after the canvas.
    auto* displayScreen = new SvScreen();
    env_->screen = displayScreen;
    auto* canvas = new IfPartsCanvasSprite(1, nullptr, nullptr, nullptr);
    canvas->ClearFlag(kIfHidden);
    canvas->SetWidth(64);
    canvas->SetHeight(32);
    canvas->SetColour(0xFFFFFFFFu);
    canvas->SetPosition(100, 50, 0);
    canvas->SetupCanvas(64, 32);
    ASSERT_NE(canvas->GetCanvasTexture(), nullptr);
    auto* rect = new IfPartsRect(2, nullptr, nullptr, nullptr);
    rect->SetWidth(8);
    rect->SetHeight(8);
    rect->SetColour(0xFF00FF00u);
    rect->SetPosition(4, 4, 0);
    rect->Attach(canvas, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    canvas->Accept(&place);
    EXPECT_FLOAT_EQ(rect->GetWorldPosition().x, 4.0f);  // from the canvas origin
    canvas->RequestRedraw();
    {
        IfDrawScope scope(env_);
        canvas->Accept(&scope);
        EXPECT_EQ(SvGetCurrentEnv(), env_);
    }
    EXPECT_FALSE(canvas->IsRedrawPending());
    EXPECT_EQ(SvTargetIsEnabled(), 0);
    EXPECT_EQ(IfManager::IsSlgActive(), 0);
    EXPECT_TRUE(canvas->HasFlag(kIfOwnChildren));
    EXPECT_FALSE(canvas->HasFlag(kIfNoDraw));
    env_->Render(0xFFFFFFFFu, 1);
    SvEndFrame();
    SvFrameFlip();
    // In the canvas the rectangle stands at (4, 4) from its centre.
    const SvTexImage* image = canvas->GetCanvasTexture()->images[0];
    const SvTexLevel& level = image->desc.levels[0];
    // A 16-bit canvas (5-6-5): green is 0x07E0.
    const auto* pixels = reinterpret_cast<const uint16_t*>(level.pixels.get());
    const auto canvasAt = [&](int x, int y) { return pixels[y * level.bufferWidth + x]; };
    EXPECT_EQ(canvasAt(36, 20), 0x07E0u);
    EXPECT_EQ(canvasAt(43, 27), 0x07E0u);
    EXPECT_NE(canvasAt(44, 20), 0x07E0u);
    EXPECT_NE(canvasAt(4, 4), 0x07E0u);
    // On screen only the canvas quad shows it, at the part's place.
    EXPECT_EQ(shown(100 + 38, 50 + 22) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shown(4 + 2, 4 + 2) & 0xFFFFFFu, 0x402010u);
    EXPECT_EQ(shown(100 + 70, 50 + 10) & 0xFFFFFFu, 0x402010u);
    SvBeginFrame();  // for the tear-down's frame end
    delete canvas;
    env_->screen = nullptr;
    displayScreen->Release();
}
