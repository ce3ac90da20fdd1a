/*
 * Drives the canvas process through its life in a real task tree, and checks the pure planning
 * functions that it draws with. The fixture writes resource files, creates the process and steps
 * whole frames until loading ends; the tests then call the static entry points and read the
 * results through the canvas object, the light set, the print buffer or the pixels shown. The
 * active flag and the pending-update flag are reached without an object, while the blend, the
 * palette and the data blocks are read from the live canvas. The last group needs no graphics: it
 * feeds filter records to the planner and compares passes, sprite ranges, colours and coordinates
 * with numbers worked out by hand.
 */
#include "tarn/script/text/BmCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/text/BmCanvasFilter.h"
#include "tarn/script/text/CanvasParamEditor.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/CanvasParamBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

// The canvas over a running graphics system (its render targets are views of the device's
// buffers), with a task tree, the resource server and the test's folder.
class BmCanvasTest : public KdGraphicsTest {
  protected:
    // The folder is opened before root+ is assigned, and both are done before the resource server
    // is created, since each step works on what the one before has set up. The step value is set
    // to 1 here because the blend and palette tests count frames.
    void SetUp() override {
        KdGraphicsTest::SetUp();
        // A fatal assertion in the base class returns only from the base's SetUp, so the failure
        // has to be asked for here before anything is built on the graphics system.
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
        SvLinkTextureLayer();
        GraphicsFixture::start();
        system_ = std::make_unique<TaskSystem>();
        root_ = std::make_unique<Task>(system_.get());
        ErrorDialogClear();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(folder_ / "data/resource/system");
        RcsvProcessCreate(root_.get(), "ResourceServer", 0, 0);
        clearColour_ = SvGetClearColor();
    }
    // Takes things down in reverse: the canvas before the parent task it was created under, the
    // tasks before the task system, then the two servers. A test that deletes the canvas itself
    // must set the pointer to null, or it would be deleted twice here.
    void TearDown() override {
        SvSetClearColor(clearColour_);  // a library setting that outlives the graphics system
        delete canvas;
        root_.reset();
        system_.reset();
        ResourceServer::Destroy();
        YqFsDestroyServer();
        KdGraphicsTest::TearDown();
    }
    // Writes the two resources the canvas loads: a 32 x 16 image whose texels all have index 1 in
    // a white palette, and the separate palette file. SetUp doesn't call this, so that a test can
    // leave the files out and see the load fail.
    void writeFrame() {
        GimImage g;
        g.format = 4;
        g.width = 32;
        g.height = 16;
        g.palette = true;
        g.entries.assign(16, 0xFFFFFFFFu);
        g.texels.assign(32 * 16, 1);
        kdtest::writeTestFile(folder_, "data/resource/system/canvas_f00.htx",
                              build(htex({htsf(gim(g))})));
        kdtest::writeTestFile(folder_, "data/resource/system/canvas_f00_plt.hcl",
                              build(hclt({hcsf(gimPalette(3, std::vector<uint32_t>(16, 1)))})));
    }
    // One tick in the order the tests depend on: file work first, then both task phases, the draw
    // and the cleanup. Loading is spread over several of these calls.
    void frame() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunDraw();
        system_->Cleanup();
    }
    // Creates the canvas under the root task and steps until load state 5 or the error bit, for at
    // most 40 frames. It asserts nothing about the outcome, so a test must check ready() or the
    // status itself.
    void start() {
        canvas = static_cast<BmCanvas*>(BmCanvas::Create(root_.get(), "BmCanvas", 0, 0));
        for (int i = 0;
             i < 40 && canvas->LoadState() != 5 && !(canvas->GetStatus() & Task::kStatusError); ++i)
            frame();
    }
    bool ready() const { return canvas->GetStatus() & Task::kStatusReady; }

    std::filesystem::path folder_;
    std::unique_ptr<TaskSystem> system_;
    std::unique_ptr<Task> root_;
    uint32_t clearColour_ = 0;
    BmCanvas* canvas = nullptr;
};

// Also checks the active flag on its own: loading alone leaves it at 0, Activate sets it and
// ResetState clears it, all without touching the object.
TEST_F(BmCanvasTest, LoadsItsFrameAndMakesTheEditor) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(*canvas->TagWord(), YqMakeTag("CANV"));
    EXPECT_TRUE(ready());
    EXPECT_EQ(canvas->LoadState(), 5);
    ASSERT_NE(canvas->Editor(), nullptr);
    EXPECT_EQ(*canvas->Editor()->TagWord(), YqMakeTag("CVED"));
    EXPECT_EQ(BmCanvas::IsActive(), 0);
    BmCanvas::Activate();
    EXPECT_EQ(BmCanvas::IsActive(), 1);
    BmCanvas::ResetState();
    EXPECT_EQ(BmCanvas::IsActive(), 0);
}

// No resource files are written, so start() ends on the error bit and not on state 5. The skip
// flag shows that a failed process also stops asking for phase 1.
TEST_F(BmCanvasTest, AMissingFrameFailsTheProcess) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(canvas->GetStatus() & Task::kStatusError);
    EXPECT_FALSE(ready());
    EXPECT_TRUE(canvas->GetFlags() & Task::kSkipPhase1);
}

TEST_F(BmCanvasTest, AreasBlendOverOneSecond) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    // The area records have indices 0 to 7, so 8 is the first one out of range. It is refused with
    // an error code and the current area stays as it was.
    EXPECT_EQ(BmCanvas::SetArea(8), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 805);
    EXPECT_EQ(canvas->CurrentArea(), 0);
    CanvasData& d = canvas->EditCanvas();
    d.areaFilter[2] = d.filter;
    // The use word decides whether an area's own record counts. The record is first copied from
    // the default one and then marked, so only the level differs from the default of 2.0.
    d.areaFilter[2].use = kBmCanvasRecordInUse;
    d.areaFilter[2].level = 10.0f;
    d.areaFilter[5] = d.filter;
    d.areaFilter[5].use = kBmCanvasRecordInUse;
    d.areaFilter[5].level = 0.0f;
    ASSERT_EQ(BmCanvas::SetArea(2), 1);
    for (int i = 0; i < 30; ++i)  // 30 steps of 1/60
        frame();
    EXPECT_NEAR(canvas->BlendFactor(), 0.5f, 1e-4f);
    // The blend runs from level 2.0 to 10.0. Only the open range between them is checked at half
    // time, which leaves the shape of the curve free; a straight blend would give 6.0.
    const float half = canvas->CurrentFilter().level;
    EXPECT_GT(half, 2.0f);
    EXPECT_LT(half, 10.0f);
    // Changing the area in the middle of a blend must not jump. The first frame still shows the
    // half-way level, which then becomes the start of the way down to 0.0.
    ASSERT_EQ(BmCanvas::SetArea(5), 1);
    frame();  // the new blend starts from the half-blended record
    EXPECT_NEAR(canvas->CurrentFilter().level, half, 1e-4f);
    // Seventy more steps of 1/60 are more than the second a blend lasts, so the factor has reached
    // 1 and the level is exactly the target's.
    for (int i = 0; i < 70; ++i)
        frame();
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 0.0f);
    EXPECT_GE(canvas->BlendFactor(), 1.0f);

    // No area record in use: the blend restarts between equal records.
    d.areaFilter[3].level = 7.0f;
    // Area 3 has a level but no use mark. SetArea still accepts it and restarts the factor, and
    // the frame after it still shows the 0.0 that area 5 left.
    ASSERT_EQ(BmCanvas::SetArea(3), 1);
    frame();
    EXPECT_LT(canvas->BlendFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 0.0f);
}

// A good block must take effect at once, and a bad one must report its code and text. The canvas
// block and the render block each have their own entry point, tag and error text.
TEST_F(BmCanvasTest, BlocksAreTakenWholeOrRefused) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    CanvasV1Desc v1;
    v1.level = 3;
    GuestBuffer good(canvasParamFile("TCCP", canvasV1Payload(v1)));
    EXPECT_EQ(BmCanvas::SetCanvasData(good.as<SvChunkHeader>(), good.size()), 1);
    // All three values are read without a frame in between: new data goes straight into the
    // current filter with the factor at 1, so a loaded block is not blended in.
    EXPECT_FLOAT_EQ(canvas->Canvas().filter.level, 3.0f);
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 3.0f);
    EXPECT_EQ(canvas->BlendFactor(), 1.0f);

    Bytes three = canvasV1Payload(v1);
    // The first word of the payload is the version, so this makes a block of full length with an
    // unknown version. The other bad block keeps its version but is cut to 40 bytes.
    putU32(three, 0, 3);
    Bytes cut = canvasV1Payload(v1);
    cut.resize(40);
    for (const Bytes& payload : {three, cut}) {
        GuestBuffer bad(canvasParamFile("TCCP", payload));
        // Cleared on each round, so that the code and text checked below come from this payload
        // and not from the one before.
        ErrorDialogClear();
        EXPECT_EQ(BmCanvas::SetCanvasData(bad.as<SvChunkHeader>(), bad.size()), 0);
        EXPECT_EQ(ErrorDialogLastCode(), 804);
        EXPECT_STREQ(ErrorDialogLastText(), "BAD CANVAS DATA");
        EXPECT_FLOAT_EQ(canvas->Canvas().filter.level, 3.0f);
    }
    RenderV1Desc r;
    GuestBuffer render(canvasParamFile("TCRP", renderV1Payload(r)));
    // The render data applied at the start leaves an update pending. One frame uses it up, so the
    // flag seen after SetRenderData can only come from that call.
    frame();
    EXPECT_FALSE(BmCanvas::IsRenderUpdatePending());
    EXPECT_EQ(BmCanvas::SetRenderData(render.as<SvChunkHeader>(), render.size()), 1);
    EXPECT_TRUE(BmCanvas::IsRenderUpdatePending());
    EXPECT_FLOAT_EQ(canvas->CurrentFog().farDistance, 900.0f);
    // The addresses are compared, not the values: for an index of -1 or an unused area the caller
    // gets the default record itself.
    EXPECT_EQ(BmCanvas::GetLightRecord(-1), &canvas->Render().light);
    EXPECT_EQ(BmCanvas::GetLightRecord(4), &canvas->Render().light);  // not in use
    // The payload is a valid render block, but under the canvas tag. It must be refused for the
    // tag alone.
    GuestBuffer wrong(canvasParamFile("TCCP", renderV1Payload(r)));
    EXPECT_EQ(BmCanvas::SetRenderData(wrong.as<SvChunkHeader>(), wrong.size()), 0);
    EXPECT_STREQ(ErrorDialogLastText(), "BAD RENDER DATA");
}

// The light set is created before the canvas starts, so it is there when the canvas first applies
// its light. At the end the canvas is deleted before the light set.
TEST_F(BmCanvasTest, TheDefaultLightGoesToTheLightSet) {
    writeFrame();
    auto* lights = new BmLightServer(root_.get(), 0, 0);
    ASSERT_NO_FATAL_FAILURE(start());
    // Ambient 0xffa5b7be, key white, back 0xff4c4a49; red first, each byte / 255.
    EXPECT_FLOAT_EQ(lights->ambient.colour[0], 0xbe / 255.0f);
    EXPECT_FLOAT_EQ(lights->ambient.colour[2], 0xa5 / 255.0f);
    EXPECT_FLOAT_EQ(lights->directional[0].colour[1], 1.0f);
    EXPECT_FLOAT_EQ(lights->directional[1].colour[0], 0x49 / 255.0f);
    const float* d = canvas->Render().light.direction;
    // The back light has no direction of its own: it shines exactly opposite to the key light.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lights->directional[0].direction[i], d[i]);
        EXPECT_FLOAT_EQ(lights->directional[1].direction[i], -d[i]);
    }
    EXPECT_FALSE(BmCanvas::IsRenderUpdatePending());
    BmCanvas::RequestApplyAll();
    EXPECT_TRUE(BmCanvas::IsRenderUpdatePending());
    // Overwrites one channel by hand so that the next frame has something to repair. The value
    // coming back shows that RequestApplyAll leads to a real write to the light set.
    lights->ambient.colour[0] = 0.0f;
    frame();
    EXPECT_FLOAT_EQ(lights->ambient.colour[0], 0xbe / 255.0f);
    delete canvas;
    canvas = nullptr;
    delete lights;
}

TEST_F(BmCanvasTest, TheOverlayPaletteStepsOnlyWithAFrameMode) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    BmCanvas::Activate();
    for (int i = 0; i < 20; ++i)  // frame mode 0: no animation
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 0);
    canvas->EditCanvas().frameMode = 1;  // frame step 4: a palette every four blanks
    // With a step of 4 the index moves after frames 4 and 8; the ninth frame leaves it at 2.
    for (int i = 0; i < 9; ++i)
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
    // 64 more frames are 16 steps, one full round of the palettes: 73 frames in all give 18 steps,
    // and 18 modulo 16 is 2 again.
    for (int i = 0; i < 64; ++i)  // wraps after 16 palettes
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
    BmCanvas::ResetState();  // inactive: the animation holds
    // Eight frames would be two more steps if the animation still ran, so an unchanged index shows
    // that it is held.
    for (int i = 0; i < 8; ++i)
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
}

// The settings of the GE cases: no blur passes, the downsample at full brightness.
void takeFilter(float blur, int32_t filterOn) {
    // Sets the live canvas through a version-1 block, so everything not named here takes the
    // descriptor's value. The ASSERT at the end returns only from this function, which is why
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    CanvasV1Desc v1;
    v1.bloomPower = 0.0f;
    v1.bloomRate = 1.0f;
    v1.blur = blur;
    v1.power = 1.0f;
    v1.bloomBright = 0.5f;
    v1.filterOn = filterOn;
    GuestBuffer chunk(canvasParamFile("TCCP", canvasV1Payload(v1)));
    ASSERT_EQ(BmCanvas::SetCanvasData(chunk.as<SvChunkHeader>(), chunk.size()), 1);
}

// The cases must run in this order, because the glow buffer carries over from one frame to the
// next. Case one leaves a glow of 0x40 and shows 0x40 + 0x1F = 0x5F. Case two keeps that glow over
// a scene of 0x80, giving 0x9F. Case three replaces it with 0x80, adding about 0x3F for 0xBF. Case
// four adds nothing.
TEST_F(BmCanvasTest, TheGlowIsAddedOntoTheFrameOnTheGe) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(ready());
    ASSERT_NE(canvas->Target(3), nullptr);
    struct Case {
        uint32_t scene;  // the frame's grey
        float blur;
        int32_t filterOn;
        uint32_t shown;  // the grey shown: scene + glow x grey(0.5)
    } const cases[] = {
        {0x40, 0.0f, 1, 0x5F},  // the glow buffer takes the downsample
        {0x80, 1.0f, 1, 0x9F},  // blur 1: the glow buffer keeps the last frame's glow
        {0x80, 0.0f, 1, 0xBF},  // blur 0: replaced
        {0x80, 0.0f, 0, 0x80},  // filter off: the glow is kept but not added
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(takeFilter(c.blur, c.filterOn));
        // The scene is just the clear colour: the multiplication copies the grey into all three
        // channels, so 0x40 becomes 0x404040 under an opaque alpha.
        SvSetClearColor(0xFF000000u | c.scene * 0x010101u);
        GraphicsFixture::frame([&] { canvas->RunFilter(); });
        // The centre and two opposite corners are read, so a strip that is missing or misplaced at
        // an edge of the 480 x 272 frame shows up as well.
        for (const auto& at : {std::pair{240, 136}, std::pair{3, 3}, std::pair{476, 268}}) {
            const uint32_t p = shown(at.first, at.second);
            for (int ch = 0; ch < 3; ++ch)
                // Each of the four modulations on the way may lose a step.
                EXPECT_NEAR(double((p >> (8 * ch)) & 0xFF), double(c.shown), 4.0)
                    << std::hex << c.scene << " " << c.blur << " " << at.first;
        }
    }
}

TEST_F(BmCanvasTest, TheFilterRunsLastInTheSceneEnvironmentAndOnlyForALiveCanvas) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(takeFilter(0.0f, 1));
    SvEnv* env = new SvEnv(8);
    // Without an environment there is nothing to queue into; the call reports 0 and the test goes
    // on with the same canvas.
    EXPECT_EQ(canvas->QueueFilter(nullptr), 0);
    SvSetClearColor(0xFF404040u);
    // An ASSERT inside this lambda leaves only the lambda, not the test. The frame is still
    // finished and the checks after it still run.
    GraphicsFixture::frame([&] {
        ASSERT_EQ(canvas->QueueFilter(env), 1);
        ASSERT_EQ(env->entryCount, 1);
        // The highest possible key puts the filter behind everything else in its pass. It has to
        // be last because its source is the finished frame.
        EXPECT_EQ(env->entries[0].groupKey, 0xFFFFFFFFu);
        EXPECT_EQ(env->entries[0].flags & kSvPassBits, 0x80000u);  // the translucent pass
        env->Render(0x7FFFFFFFu, 0);                               // a far pass: not there
        env->Render(0xFFFFFFFFu, 0);
        env->FrameReset();
    });
    // 0x5F is the result of exactly one run. A second run would take the already brightened frame
    // as its source and end well above the tolerance.
    EXPECT_NEAR(double(shown(240, 136) & 0xFF), double(0x5F), 4.0);
    // A callback left in a list after its canvas ended does nothing.
    GraphicsFixture::frame([&] {
        // The entry is queued while the canvas lives and rendered after it is deleted. The list
        // still holds the callback, so the callback itself has to notice that its canvas is gone.
        ASSERT_EQ(canvas->QueueFilter(env), 1);
        delete canvas;
        canvas = nullptr;
        env->Render(0xFFFFFFFFu, 0);
        env->FrameReset();
    });
    // Compared without a tolerance: if no filter ran, no modulation touched the clear colour.
    EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x404040u);
    env->Release();
}

// The editor works only while the active pad slot is its own, and prints in the debug draw, not in
// the normal one. The pad server must exist before the pad manager, and is destroyed after it.
TEST_F(BmCanvasTest, TheEditorPrintsItsPageWhileThePadIsItsOwn) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    CanvasParamEditor* editor = canvas->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(YqPadCreateServer(), 1);
    auto* pads = new BmPadManager();
    ASSERT_EQ(pads->Init(9), 1);
    pads->SetActiveSlot(CanvasParamEditor::kPadSlot);
    BmCanvas::Activate();
    root_->GetSystem()->RunDebugUpdate();
    ASSERT_TRUE(editor->IsActive());
    EXPECT_EQ(editor->GetActiveCopy(), 1);  // the canvas's flag
    EXPECT_EQ(BmCanvas::IsActive(), 1);     // written back
    // The print count adds up over calls, so only the difference belongs to the editor. The same
    // number is used below to find its first vertex.
    const int before = SvGetPrintCount();
    root_->GetSystem()->RunDebugDraw();
    // Every item of the canvas page, the file label: one sprite per character.
    const int printed = SvGetPrintCount() - before;
    // The blanks in the label count too, as each character gets a sprite. The four digits of the
    // file number are items of their own and are counted by the loop below.
    int expected = int(std::strlen("FILE = TNC_    .PAC"));
    char text[64];
    for (int row = 0; row < CanvasParamEditor::RowCount(0); ++row)
        for (int col = 0; col < CanvasParamEditor::ColumnCount(0, row); ++col) {
            editor->ItemText(0, row, col, text, sizeof text);
            expected += int(std::strlen(text));
        }
    // As many as the print buffer takes (the test set-up's holds 256 characters).
    EXPECT_EQ(printed, std::min(expected, SvGetPrintState().maxChars - before));
    // The first item is "SYSTEM = ON" under the cursor, at (8, 16).
    const auto* v = reinterpret_cast<const SvTexturedVertex*>(SvGetPrintVertices()) + 2 * before;
    EXPECT_EQ(v[0].x, 8.0f);
    EXPECT_EQ(v[0].y, 16.0f);
    EXPECT_EQ(v[0].colour, CanvasParamEditor::kCursorEnabled);
    pads->SetActiveSlot(0);
    root_->GetSystem()->RunDebugUpdate();
    EXPECT_FALSE(editor->IsActive());
    const int idle = SvGetPrintCount();
    root_->GetSystem()->RunDebugDraw();  // inactive: nothing printed
    EXPECT_EQ(SvGetPrintCount(), idle);
    delete pads;
    YqPadDestroyServer();
}

// The expected weights follow 1 - (tap / radius)^2, scaled by the pass strength and by 255, then
// truncated. For radius 2, tap -1 gives 0.75 x 255 = 191; for radius 2.5, tap -2 gives 0.36 x 255
// = 91; at strength 0.2 the centre tap gives 51. Radius 0 has no taps, and a large radius stops at
// 32, the size of the array.
TEST(BmCanvasFilter, BlurTapWeights) {
    uint8_t w[32];
    ASSERT_EQ(BmCanvasBlurTaps(2.0f, 1.0f, w), 4);  // taps -2..1
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 191);
    EXPECT_EQ(w[2], 255);
    EXPECT_EQ(w[3], 191);
    ASSERT_EQ(BmCanvasBlurTaps(2.5f, 1.0f, w), 4);
    EXPECT_EQ(w[0], uint8_t(0.36f * 255.0f));
    ASSERT_EQ(BmCanvasBlurTaps(2.0f, 0.2f, w), 4);  // a partial pass
    EXPECT_EQ(w[2], 51);
    EXPECT_EQ(BmCanvasBlurTaps(0.0f, 1.0f, w), 0);
    EXPECT_EQ(BmCanvasBlurTaps(40.0f, 1.0f, w), 32);
}

}  // namespace

namespace {

// The part of a pass that can be compared as a table. Where its sprites start is left out, as the
// tests check the sprites themselves by index.
struct PassShape {
    CanvasSurface target, texture;
    CanvasBlend blend;
    int32_t count;
};

// Copies only the first passCount entries; those after them do not belong to the current plan,
// which matters when one plan object is filled several times.
std::vector<PassShape> shapes(const CanvasFilterPlan& p) {
    std::vector<PassShape> out;
    for (int32_t i = 0; i < p.passCount; ++i)
        out.push_back(
            {p.passes[i].target, p.passes[i].texture, p.passes[i].blend, p.passes[i].count});
    return out;
}

CanvasData defaults() {
    CanvasData c{};
    BmCanvasDefaultCanvas(&c);
    return c;
}

// The glow goes round in a fixed order: clear both work surfaces, shrink the frame into A, blur A
// into B vertically and B back into A horizontally, blend A into the glow surface, and add the
// glow onto the frame.
TEST(BmCanvasFilter, PlanOfTheGlowPasses) {
    CanvasData c = defaults();
    FilterRecord f = c.filter;
    f.level = 2.0f;
    f.bloomPower = 1.0f;
    f.bloomRate = 0.5f;
    f.blur = 0.25f;
    f.power = 0.5f;
    f.bloomBright = 0.5f;
    auto plan = std::make_unique<CanvasFilterPlan>();
    BmCanvasPlanFilter(f, c, plan.get());
    const std::vector<PassShape> s = shapes(*plan);
    ASSERT_EQ(s.size(), 7u);
    const PassShape expected[] = {
        {kCanvasSurfaceWorkA, kCanvasSurfaceNone, kCanvasBlendNone, 1},
        {kCanvasSurfaceWorkB, kCanvasSurfaceNone, kCanvasBlendNone, 1},
        {kCanvasSurfaceWorkA, kCanvasSurfaceFrame, kCanvasBlendNone, 4},
        {kCanvasSurfaceWorkB, kCanvasSurfaceWorkA, kCanvasBlendAdd, 8},  // taps -2..1, two halves
        {kCanvasSurfaceWorkA, kCanvasSurfaceWorkB, kCanvasBlendAdd, 8},
        {kCanvasSurfaceGlow, kCanvasSurfaceWorkA, kCanvasBlendAlpha, 1},
        {kCanvasSurfaceFrame, kCanvasSurfaceGlow, kCanvasBlendAddAlpha, 4},  // filter on
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(s[i].target, expected[i].target) << i;
        EXPECT_EQ(s[i].texture, expected[i].texture) << i;
        EXPECT_EQ(s[i].blend, expected[i].blend) << i;
        EXPECT_EQ(s[i].count, expected[i].count) << i;
    }
    // The index of the first pass that targets the frame: passes 0 to 5 draw only into the work
    // and glow surfaces.
    EXPECT_EQ(plan->firstFramePass, 6);
    // The sprites lie one after another in pass order, so the counts above give the offsets:
    // clears at 0 and 1, strips at 2 to 5, vertical taps at 6 to 13, horizontal taps at 14 to 21,
    // the glow at 22, and the final strips at 23 to 26.
    const CanvasSprite* q = plan->sprites;
    EXPECT_EQ(q[0].colour, 0xFF000000u);  // the clears: opaque black
    EXPECT_EQ(q[0].x1, 128.0f);
    EXPECT_EQ(q[0].y1, 64.0f);
    // The downsample: strips of 120 x 272 shrunk to 32 x 64, grey of the bloom rate.
    for (int k = 0; k < 4; ++k) {
        const CanvasSprite& d = q[2 + k];
        EXPECT_EQ(d.u0, 120.0f * float(k));
        EXPECT_EQ(d.u1, 120.0f * float(k + 1));
        EXPECT_EQ(d.v1, 272.0f);
        EXPECT_EQ(d.x0, 32.0f * float(k));
        EXPECT_EQ(d.x1, 32.0f * float(k + 1));
        EXPECT_EQ(d.y1, 64.0f);
        EXPECT_EQ(d.colour, 0xFF7F7F7Fu);
    }
    // Vertical taps -2..1 (weights 0, 191, 255, 191), each as two 64-wide halves.
    const uint8_t weights[] = {0, 191, 255, 191};
    for (int t = 0; t < 4; ++t)
        for (int h = 0; h < 2; ++h) {
            const CanvasSprite& v = q[6 + 2 * t + h];
            // The weight is the grey of the sprite, and additive blending sums the taps. Each tap
            // shifts the drawn image, not the texture: y0 runs from -2 to 1 here, and x0 does the
            // same in the horizontal pass.
            EXPECT_EQ(v.colour, 0xFF000000u | weights[t] * 0x010101u) << t;
            EXPECT_EQ(v.u0, 64.0f * float(h));
            EXPECT_EQ(v.u1 - v.u0, 64.0f);
            EXPECT_EQ(v.x0, 64.0f * float(h));
            EXPECT_EQ(v.y0, float(t - 2));
            const CanvasSprite& w = q[14 + 2 * t + h];  // horizontal
            EXPECT_EQ(w.x0, 64.0f * float(h) + float(t - 2));
            EXPECT_EQ(w.y0, 0.0f);
        }
    // Persistence keeps a quarter: alpha (1 - 0.25); the glow added at grey(0.25).
    EXPECT_EQ(q[22].colour, 0xBFFFFFFFu);
    // The grey is power times bloomBright: 0.5 x 0.5 x 255 = 63.75, truncated to 0x3F. Each strip
    // stretches 32 texels of the glow back to 120 pixels.
    EXPECT_EQ(q[23].colour, 0xFF3F3F3Fu);
    EXPECT_EQ(q[23].u1, 32.0f);
    EXPECT_EQ(q[23].x1, 120.0f);
    EXPECT_EQ(q[26].x1, 480.0f);
}

// The whole part of the bloom power gives full blur sets and the rest one weaker set: 2.5 makes
// three sets, so 3 x 4 taps x 2 halves = 24 sprites for each direction. At power 0.2 the first
// weight is 0.36 x 0.2 x 255 = 18. A power of 0 drops both blur passes.
TEST(BmCanvasFilter, BloomPowerBlurShareAndTheFrameModes) {
    struct Case {
        float bloomPower, blur;
        int32_t filterOn, frameMode;
        int32_t blurSprites;  // per direction: 4 taps x 2 halves a set
        uint32_t firstWeight;
        uint32_t keep;  // the persistence's alpha byte
        int passes;
        CanvasBlend overlay;
    } const cases[] = {
        {0.0f, 0.0f, 1, 0, 0, 0, 255, 5, kCanvasBlendNone},        // no blur: downsample alone
        {0.2f, 1.0f, 1, 0, 8, 18, 0, 7, kCanvasBlendNone},         // one set at 0.2; never kept
        {2.5f, 0.5f, 0, 1, 24, 91, 127, 7, kCanvasBlendAddAlpha},  // 2 sets + a half; add
        {1.0f, 0.0f, 0, 2, 8, 91, 255, 7, kCanvasBlendAlpha},      // ratio
        {20.0f, 0.0f, 1, 0, 64, 91, 255, 7, kCanvasBlendNone},     // at most 8 sets
    };
    auto plan = std::make_unique<CanvasFilterPlan>();
    for (const Case& c : cases) {
        CanvasData d = defaults();
        d.filterOn = c.filterOn;
        d.frameMode = c.frameMode;
        FilterRecord f = d.filter;
        f.level = 2.5f;  // taps -2..1, the first weight 0.36 of a whole set
        f.bloomPower = c.bloomPower;
        f.blur = c.blur;
        BmCanvasPlanFilter(f, d, plan.get());
        const std::vector<PassShape> s = shapes(*plan);
        ASSERT_EQ(int(s.size()), c.passes) << c.bloomPower;
        // The index of the glow pass. It follows the two clears and the downsample directly, or
        // comes two places later when there are blur passes.
        size_t next = 3;
        if (c.blurSprites) {
            EXPECT_EQ(s[3].count, c.blurSprites) << c.bloomPower;
            EXPECT_EQ(s[4].count, c.blurSprites);
            EXPECT_EQ(plan->sprites[plan->passes[3].first].colour & 0xFF, c.firstWeight);
            next = 5;
        }
        EXPECT_EQ(s[next].target, kCanvasSurfaceGlow);
        EXPECT_EQ(plan->sprites[plan->passes[next].first].colour >> 24, c.keep) << c.bloomPower;
        const bool glowAdded = c.filterOn != 0;
        EXPECT_EQ(plan->firstFramePass, int32_t(next + 1));
        if (c.frameMode) {
            EXPECT_EQ(s.back().texture, kCanvasSurfaceOverlay);
            EXPECT_EQ(s.back().blend, c.overlay);
            EXPECT_EQ(plan->sprites[plan->passes[s.size() - 1].first].u1, 64.0f);
        }
        // Counts the passes a second way: everything up to the glow pass, then one for the filter
        // and one for the overlay, each only if switched on.
        EXPECT_EQ(int(s.size()), int(next) + 1 + (glowAdded ? 1 : 0) + (c.frameMode ? 1 : 0));
    }
    // The worst pass: radius 16, power 8, overlay on: about a thousand sprites.
    CanvasData d = defaults();
    d.frameMode = 1;
    FilterRecord f = d.filter;
    f.level = 16.0f;
    f.bloomPower = 8.0f;
    BmCanvasPlanFilter(f, d, plan.get());
    // Two clears, four strips, then two directions of 8 sets x 32 taps x 2 halves, which is 1024,
    // one glow sprite, four final strips and four overlay sprites: 1039. The plan's sprite storage
    // must hold at least that many.
    EXPECT_EQ(plan->spriteCount, 2 + 4 + 2 * 8 * 32 * 2 + 1 + 4 + 4);
}

}  // namespace
