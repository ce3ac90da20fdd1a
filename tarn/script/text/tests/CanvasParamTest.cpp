/*
 * Checks the canvas and render parameter blocks as data, as files, and as something edited by
 * hand. The first group builds files in memory and reads them into blocks, covering the defaults,
 * the older version, refused input and the blends. The second works the editor on two blocks owned
 * by the fixture: input words move a cursor and change items, and saving and loading go through a
 * folder mapped as the stick device. Cursor, area, step and snapshots persist in the editor
 * between calls, so many checks depend on the order of the inputs before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/io/Io.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/text/BmCanvasData.h"
#include "tarn/script/text/CanvasParamEditor.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/CanvasParamBuilder.h"

using namespace tarnfix;

namespace {

// Takes the block's memory as it stands. That is enough for a file payload because a version-2
// block is stored exactly as it lies in memory, so changing a field's size or order changes the
// file format.
template <class T>
Bytes bytesOf(const T& block) {
    const auto* p = reinterpret_cast<const uint8_t*>(&block);
    return Bytes(p, p + sizeof block);
}

// Passes the real size of the file next to the header, so the reader can compare the size the
// header claims with the bytes that exist.
bool readCanvas(const Bytes& file, CanvasData* out) {
    GuestBuffer b(file);
    return BmCanvasReadCanvas(b.as<SvChunkHeader>(), file.size(), out);
}

bool readRender(const Bytes& file, RenderData* out) {
    GuestBuffer b(file);
    return BmCanvasReadRender(b.as<SvChunkHeader>(), file.size(), out);
}

// Neither block is cleared first, so a value read below must have been written by the default
// function. The level-of-detail table is handed in by the caller and copied as it is.
TEST(CanvasData, DefaultsOfBothBlocks) {
    CanvasData c;
    BmCanvasDefaultCanvas(&c);
    EXPECT_EQ(c.version, 2);
    EXPECT_EQ(c.frameMode, 0);
    EXPECT_FLOAT_EQ(c.framePower, 0.8f);
    EXPECT_FLOAT_EQ(c.frameStep, 4.0f);
    EXPECT_EQ(c.filterOn, 1);
    EXPECT_FLOAT_EQ(c.filter.level, 2.0f);
    EXPECT_FLOAT_EQ(c.filter.blur, 0.175f);
    EXPECT_FLOAT_EQ(c.filter.bloomBright, 0.55f);
    EXPECT_EQ(c.areaFilter[7].use, 0u);
    RenderData r;
    const float lod[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    BmCanvasDefaultRender(&r, lod);
    EXPECT_FLOAT_EQ(r.fog.nearDistance, 70.0f);
    EXPECT_FLOAT_EQ(r.fog.farDistance, 1120.0f);
    EXPECT_EQ(r.fog.colour, 0xffab8d53u);
    EXPECT_FLOAT_EQ(r.light.position[0], 28.5f);
    EXPECT_EQ(r.light.back, 0xff4c4a49u);
    // The squared length is 1, so the default direction is a unit vector.
    EXPECT_NEAR(r.light.direction[0] * r.light.direction[0] +
                    r.light.direction[1] * r.light.direction[1] +
                    r.light.direction[2] * r.light.direction[2],
                1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.areaLight[3].position[1], -25.0f);
    // The default area lights have a position but no colours; colours are set only in the default
    // record.
    EXPECT_EQ(r.areaLight[3].key, 0u);
    EXPECT_FLOAT_EQ(r.lod[8], 9.0f);
}

// A version-1 file has one record where version 2 has a default and eight areas. The reader copies
// that one into all of them but leaves the use words at 0, so the areas hold usable values without
// taking effect. The version reads 2 afterwards, so code behind the reader sees only one layout.
TEST(CanvasData, VersionOneBlocksAreConverted) {
    CanvasV1Desc v1;
    v1.level = 3;
    v1.power = 0.5f;
    v1.frameMode = 1;
    CanvasData c;
    ASSERT_TRUE(readCanvas(canvasParamFile("TCCP", canvasV1Payload(v1)), &c));
    EXPECT_EQ(c.version, 2);
    EXPECT_EQ(c.frameMode, 1);
    // The old format stores the level as a whole number; it comes out as a float.
    EXPECT_FLOAT_EQ(c.filter.level, 3.0f);
    EXPECT_FLOAT_EQ(c.filter.power, 0.5f);
    for (const FilterRecord& a : c.areaFilter) {
        EXPECT_FLOAT_EQ(a.level, 3.0f);
        EXPECT_FLOAT_EQ(a.bloomBright, 0.55f);
        EXPECT_EQ(a.use, 0u);
    }
    RenderV1Desc rv;
    RenderData r;
    ASSERT_TRUE(readRender(canvasParamFile("TCRP", renderV1Payload(rv)), &r));
    EXPECT_EQ(r.fogOn, 1);
    EXPECT_EQ(r.light.ambient, 0xff808080u);
    EXPECT_FLOAT_EQ(r.light.position[1], -10.0f);
    EXPECT_FLOAT_EQ(r.areaLight[5].direction[1], -1.0f);
    EXPECT_EQ(r.areaLight[5].ambient, 0u);  // colours only in the default record
    EXPECT_FLOAT_EQ(r.areaFog[2].farDistance, 900.0f);
    // Fog differs from light here: the area records take the fog colour as well, while the area
    // lights get their position and direction without colours.
    EXPECT_EQ(r.areaFog[2].colour, 0xff102030u);
    EXPECT_FLOAT_EQ(r.lod[4], 50.0f);
}

// Each bad file fails for a different reason, and the target must then be the same byte for byte.
// The reader therefore has to check everything before it writes its first byte.
TEST(CanvasData, RefusedBlocksLeaveTheLiveOne) {
    CanvasData live;
    BmCanvasDefaultCanvas(&live);
    CanvasData v2 = live;
    // Makes the file's block differ from the live one, so a copy made before the refusal would
    // show in the comparison.
    v2.frameMode = 2;
    Bytes three = bytesOf(v2);
    putU32(three, 0, 3);
    Bytes shortV2 = bytesOf(v2);
    // Cut before the file is built, so the header tells the truth about 400 bytes. The size is
    // still refused, as a version-2 block has 464.
    shortV2.resize(400);
    Bytes shortV1 = canvasV1Payload({});
    shortV1.resize(60);
    Bytes past = canvasParamFile("TCCP", bytesOf(v2));
    past.resize(200);  // the chunk claims 464 bytes the file does not hold
    RenderData render;
    BmCanvasDefaultRender(&render);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"version 3", canvasParamFile("TCCP", three)},
        {"short version 2", canvasParamFile("TCCP", shortV2)},
        {"short version 1", canvasParamFile("TCCP", shortV1)},
        {"render tag", canvasParamFile("TCRP", bytesOf(render))},
        {"empty", canvasParamFile("TCCP", {})},
        {"past the file", past},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that damage done by one bad file can't hide or cause a
        // failure in the next.
        CanvasData out = live;
        EXPECT_FALSE(readCanvas(c.file, &out)) << c.what;
        EXPECT_EQ(std::memcmp(&out, &live, sizeof out), 0) << c.what;
    }
    CanvasData out = live;
    // The same block, whole and under the right tag, is accepted. The refusals above therefore
    // come from what was changed in each file.
    ASSERT_TRUE(readCanvas(canvasParamFile("TCCP", bytesOf(v2)), &out));
    EXPECT_EQ(out.frameMode, 2);
    RenderData r = render;
    Bytes shortRender = renderV1Payload({});
    shortRender.resize(112);
    EXPECT_FALSE(readRender(canvasParamFile("TCRP", shortRender), &r));
    EXPECT_EQ(std::memcmp(&r, &render, sizeof r), 0);
}

TEST(CanvasData, AreaRecordsAndBlends) {
    CanvasData c;
    BmCanvasDefaultCanvas(&c);
    c.areaFilter[2] = c.filter;
    c.areaFilter[2].use = kBmCanvasRecordInUse;
    c.areaFilter[2].level = 6.0f;
    c.areaFilter[5].level = 9.0f;  // not in use
    // The selection returns a reference into the block, so addresses are compared. An area that is
    // not in use and the index -1 both lead to the default record; the 9.0 in area 5 is never
    // picked.
    EXPECT_EQ(&BmCanvasSelectFilter(c, 2), &c.areaFilter[2]);
    EXPECT_EQ(&BmCanvasSelectFilter(c, 5), &c.filter);
    EXPECT_EQ(&BmCanvasSelectFilter(c, -1), &c.filter);
    const FilterRecord half = BmCanvasLerpFilter(c.filter, c.areaFilter[2], 0.5f);
    EXPECT_FLOAT_EQ(half.level, 4.0f);
    EXPECT_EQ(half.use, kBmCanvasRecordInUse);
    FogRecord a{}, b{};
    a.colour = 0x00FF10FFu;
    b.colour = 0xFF0020FFu;
    a.nearDistance = 10.0f;
    b.nearDistance = 30.0f;
    // Each colour byte is blended by itself: 0x00 and 0xFF give 127.5, cut to 0x7F, and 0x10 and
    // 0x20 give 0x18. Blending the word as one number would carry from one channel into the next.
    const FogRecord f = BmCanvasLerpFog(a, b, 0.5f);
    EXPECT_EQ(f.colour, 0x7F7F18FFu);  // byte by byte, truncated
    EXPECT_FLOAT_EQ(f.nearDistance, 20.0f);
}

// The four digits go into the name in order, and the flag picks the render prefix and ending. The
// file is a 32-byte header, the 464 bytes of the block from offset 32, and an end chunk from 496
// to 528.
TEST(CanvasParamFile, NamesAndBytes) {
    char name[16];
    const int32_t a[4] = {0, 0, 1, 2}, b[4] = {9, 9, 9, 9};
    CanvasParamFileName(name, sizeof name, false, a);
    EXPECT_STREQ(name, "TNC_0012.PAC");
    CanvasParamFileName(name, sizeof name, true, b);
    EXPECT_STREQ(name, "TNR_9999.PAR");
    CanvasData c;
    BmCanvasDefaultCanvas(&c);
    uint8_t file[528];
    CanvasParamFileBytes(file, false, &c);
    EXPECT_EQ(std::memcmp(file, "TCCP", 4), 0);
    EXPECT_EQ(getU32(Bytes(file, file + 528), 4), 464u);
    EXPECT_EQ(getU32(Bytes(file, file + 528), 12), 0x10000000u);
    EXPECT_EQ(std::memcmp(file + 32, &c, 464), 0);
    EXPECT_EQ(std::memcmp(file + 496, "EOFC", 4), 0);
    // The editor's writer and the test's own builder must agree on every byte, the header and the
    // end chunk included. The other tests may therefore use the builder for their input.
    EXPECT_EQ(Bytes(file, file + 528), canvasParamFile("TCCP", bytesOf(c)));
}

// The editor gets pointers to the fixture's two blocks and edits them in place, so a test reads
// the result directly from canvas and render. Both are members and outlive the task tree, which
// TearDown ends first.
class CanvasParamEditorTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        ErrorDialogClear();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        std::filesystem::create_directories(root_ / "ms");
        // The stick device is a plain folder on the host, which lets the tests look at the files
        // and replace them without going through the editor.
        ASSERT_TRUE(host::mapDevice("ms0:", (root_ / "ms").string()));
        BmCanvasDefaultCanvas(&canvas);
        BmCanvasDefaultRender(&render);
        system_ = std::make_unique<TaskSystem>();
        parent_ = std::make_unique<Task>(system_.get());
        editor = new CanvasParamEditor(parent_.get(), &canvas, &render);
    }
    void TearDown() override {
        parent_.reset();
        system_.reset();
        YqFsDestroyServer();
        KdTestBase::TearDown();
    }
    // A file that can't be opened gives an empty result, not an error, so a missing file shows up
    // in the size check.
    Bytes stickFile(const std::string& name) {
        std::ifstream in(root_ / "ms" / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void putStickFile(const std::string& name, const Bytes& b) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the editor is asked to load it.
        std::ofstream(root_ / "ms" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

    std::filesystem::path root_;
    std::unique_ptr<TaskSystem> system_;
    std::unique_ptr<Task> parent_;
    CanvasParamEditor* editor = nullptr;
    CanvasData canvas{};
    RenderData render{};
};

TEST_F(CanvasParamEditorTest, SavesAndLoadsThroughTheStickDevice) {
    EXPECT_EQ(*editor->TagWord(), YqMakeTag("CVED"));
    const int32_t digits[4] = {0, 0, 1, 2};
    // The digits are the only thing that names the file. Both save calls use the same ones and
    // still don't collide, because prefix and ending differ.
    std::memcpy(editor->digits, digits, sizeof digits);
    canvas.frameMode = 1;
    ASSERT_EQ(editor->SaveCanvas(), 1);
    ASSERT_EQ(editor->SaveRender(), 1);
    EXPECT_EQ(YqFsFindDevice("cpedit+"), nullptr);  // bound only while saving
    const Bytes file = stickFile("TNC_0012.PAC");
    ASSERT_EQ(file.size(), 528u);
    EXPECT_EQ(file, canvasParamFile("TCCP", bytesOf(canvas)));
    EXPECT_EQ(stickFile("TNR_0012.PAR").size(), 1152u);

    // Changed after saving, so that the 1 read back below can only come from the file.
    canvas.frameMode = 0;
    ASSERT_EQ(editor->LoadCanvas(), 1);
    EXPECT_EQ(canvas.frameMode, 1);
    EXPECT_EQ(YqFsFindDevice("cpedit+"), nullptr);

    // A version-1 file with level 3.
    CanvasV1Desc v1;
    v1.level = 3;
    putStickFile("TNC_0012.PAC", canvasParamFile("TCCP", canvasV1Payload(v1)));
    ASSERT_EQ(editor->LoadCanvas(), 1);
    EXPECT_FLOAT_EQ(canvas.filter.level, 3.0f);
    for (const FilterRecord& a : canvas.areaFilter)
        EXPECT_FLOAT_EQ(a.level, 3.0f);

    // A render file under a canvas name, and a missing file: 802, the block as it was.
    const CanvasData before = canvas;
    // The tag check is what refuses this file: its name is right, but the content is a render
    // block. The dialog names the file, and the block is compared byte for byte with the copy
    // taken before.
    putStickFile("TNC_0012.PAC", stickFile("TNR_0012.PAR"));
    EXPECT_EQ(editor->LoadCanvas(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 802);
    EXPECT_STREQ(ErrorDialogLastText(), "TNC_0012.PAC");
    EXPECT_EQ(std::memcmp(&canvas, &before, sizeof canvas), 0);
    // The name now points to a file number 5012 that was never written. The dialog is cleared
    // first, so that the 802 belongs to this second failure.
    editor->digits[0] = 5;
    ErrorDialogClear();
    EXPECT_EQ(editor->LoadRender(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 802);
    EXPECT_EQ(YqFsFindDevice("cpedit+"), nullptr);
}

// Snapshot 0 holds the canvas block and snapshot 1 the render block. Restoring one leaves the
// other alone: the fog colour is still 1 after the first restore and returns only with the second.
TEST_F(CanvasParamEditorTest, SnapshotsAndTheAccelerateStep) {
    editor->RestoreSnapshot(0);  // none yet: nothing
    EXPECT_EQ(canvas.filterOn, 1);
    editor->TakeSnapshot(0);
    editor->TakeSnapshot(1);
    canvas.filterOn = 0;
    canvas.filter.level = 9.0f;
    render.fog.colour = 1;
    editor->RestoreSnapshot(0);
    EXPECT_EQ(canvas.filterOn, 1);
    EXPECT_FLOAT_EQ(canvas.filter.level, 2.0f);
    EXPECT_EQ(render.fog.colour, 1u);
    editor->RestoreSnapshot(1);
    EXPECT_EQ(render.fog.colour, 0xffab8d53u);

    // The step grows with the time the button is held: 8 after 120 calls, and no higher than 128
    // however long it goes on. Letting go once drops it straight to 1.
    for (int i = 0; i < 120; ++i)
        editor->Accelerate(true, 1.0f);
    EXPECT_EQ(editor->GetStep(), 8);
    for (int i = 0; i < 10000; ++i)
        editor->Accelerate(true, 1.0f);
    EXPECT_EQ(editor->GetStep(), 128);
    editor->Accelerate(false, 1.0f);
    EXPECT_EQ(editor->GetStep(), 1);
}

}  // namespace

namespace {

// Builds the input of one frame. Held is the state of the buttons, pressed is new in this frame,
// and repeat also comes again while a button stays down. Items differ in which of the three they
// read, so the tests set them separately.
CanvasEditInput pad(uint32_t held, uint32_t pressed = 0, uint32_t repeat = 0) {
    CanvasEditInput in;
    in.held = held;
    in.pressed = pressed;
    in.repeat = repeat;
    return in;
}

// Moves the cursor to a row and column of the current page with repeat presses.
void moveTo(CanvasParamEditor* e, int32_t row, int32_t column) {
    // Only steps forward and relies on the wrap to reach a smaller row. The row and column must
    // exist on the current page, or the loops never end. The row comes first, because the number
    // of columns depends on it.
    while (e->GetRow() != row)
        e->Input(pad(0, 0, 0x2), 1.0f);
    while (e->GetColumn() != column)
        e->Input(pad(0, 0, 0x8), 1.0f);
}

TEST_F(CanvasParamEditorTest, TheCursorWrapsRowsAndColumnsOfEachPage) {
    EXPECT_EQ(CanvasParamEditor::RowCount(0), 13);
    EXPECT_EQ(CanvasParamEditor::RowCount(1), 15);
    // Page 0 has 13 rows, so the last two entries of its line are zero and are not read; the loop
    // below stops at RowCount.
    const int8_t columns[2][15] = {{1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 4, 1, 1},
                                   {1, 2, 3, 2, 2, 3, 3, 3, 1, 3, 3, 3, 4, 1, 1}};
    for (int page = 0; page < 2; ++page)
        for (int row = 0; row < CanvasParamEditor::RowCount(page); ++row)
            EXPECT_EQ(CanvasParamEditor::ColumnCount(page, row), columns[page][row]) << row;
    moveTo(editor, 12, 0);
    editor->Input(pad(0, 0, 0x2), 1.0f);  // past the last row: row 0
    EXPECT_EQ(editor->GetRow(), 0);
    editor->Input(pad(0, 0, 0x1), 1.0f);  // below row 0: the last
    EXPECT_EQ(editor->GetRow(), 12);
    moveTo(editor, 10, 3);
    editor->Input(pad(0, 0, 0x8), 1.0f);  // the file digits: four columns
    EXPECT_EQ(editor->GetColumn(), 0);
    editor->Input(pad(0, 0x400), 1.0f);  // the render page, cursor home
    EXPECT_EQ(editor->GetPage(), 1);
    EXPECT_EQ(editor->GetRow(), 0);
    editor->Input(pad(0, 0, 0x1), 1.0f);
    EXPECT_EQ(editor->GetRow(), 14);
    // Input is ignored while 0x800 is held without the accelerate button.
    editor->Input(pad(0x800, 0x400, 0x2), 1.0f);
    EXPECT_EQ(editor->GetPage(), 1);
    EXPECT_EQ(editor->GetRow(), 14);
}

// The cases are one session, not separate tests, so their order matters. The area starts at the
// default, -1, and three repeats take it to 2; from then on the level, the use mark and the fog
// colour belong to area 2. That is why the level is 2.1 in one case and 0.05 in a later one.
TEST_F(CanvasParamEditorTest, ItemsChangeByTheirWordStepAndRange) {
    canvas.areaFilter[2].use = 0;
    struct Case {
        int32_t page, row, column;
        CanvasEditInput in;
        int frames;
        std::function<double()> value;
        double expected;
    } const cases[] = {
        // Toggles and the frame mode take the pressed word.
        {0, 0, 0, pad(0x20, 0x20), 1, [&] { return double(editor->GetActiveCopy()); }, 1},
        {0, 2, 0, pad(0x10, 0x10), 3, [&] { return double(canvas.filterOn); }, 0},
        {0, 1, 0, pad(0x20, 0x20), 5, [&] { return double(canvas.frameMode); }, 2},
        {0, 1, 0, pad(0x20, 0), 5, [&] { return double(canvas.frameMode); }, 2},
        // Floats run while held: 4 frames of 0.025 from 2.0; the range holds.
        {0, 4, 0, pad(0x20), 4, [&] { return double(canvas.filter.level); }, 2.1},
        {0, 9, 0, pad(0x10), 40, [&] { return double(canvas.filter.blur); }, 0.0},
        // The accelerate button multiplies by the step (4 at first).
        {0, 6, 0, pad(0x2020), 1, [&] { return double(canvas.filter.bloomPower); }, 0.24},
        // The area and the digits take the repeat word; a digit stays at 0.
        {0, 3, 0, pad(0x20, 0, 0x20), 3, [&] { return double(editor->GetArea()); }, 2},
        {0, 3, 1, pad(0x20, 0x20), 1, [&] { return double(canvas.areaFilter[2].use >> 31); }, 1},
        {0, 4, 0, pad(0x20), 2, [&] { return double(canvas.areaFilter[2].level); }, 0.05},
        {0, 10, 1, pad(0x10, 0, 0x10), 2, [&] { return double(editor->digits[1]); }, 0},
        {0, 10, 2, pad(0x20, 0, 0x20), 12, [&] { return double(editor->digits[2]); }, 9},
        // The render page: colour channels by step, the level-of-detail table.
        {1, 2, 1, pad(0x10), 3, [&] { return double((render.areaFog[2].colour >> 8) & 0xFF); }, 0},
        {1, 10, 2, pad(0x20), 4, [&] { return double(render.lod[5]); }, 101},
    };
    // Set before the loop, while the value functions read the blocks only when called. The green
    // byte of 2 goes down three times and must stop at 0 without borrowing from the byte above it.
    // The table entry of 100 rises by 0.25 a frame to 101.
    render.areaFog[2].colour = 0x00000200u;
    render.lod[5] = 100.0f;
    for (const Case& c : cases) {
        // There are two pages, so one press always reaches the other. Changing the page also sends
        // the cursor home, which is why moveTo comes after it.
        if (editor->GetPage() != c.page)
            editor->Input(pad(0, 0x400), 1.0f);
        moveTo(editor, c.row, c.column);
        for (int i = 0; i < c.frames; ++i)
            editor->Input(c.in, 1.0f);
        EXPECT_NEAR(c.value(), c.expected, 1e-4) << c.page << " " << c.row << " " << c.column;
    }
}

TEST_F(CanvasParamEditorTest, SnapshotsAndTheLightStick) {
    // 0x80 takes the snapshot of the page on show and 0x100 restores it; the change to filterOn in
    // between must be undone.
    editor->Input(pad(0, 0x80), 1.0f);  // snapshot of the canvas page
    canvas.filterOn = 0;
    editor->Input(pad(0, 0x100), 1.0f);
    EXPECT_EQ(canvas.filterOn, 1);
    editor->Input(pad(0, 0x400), 1.0f);
    moveTo(editor, 5, 0);
    CanvasEditInput in;
    in.stickX = 1.0f;
    in.stickY = -1.0f;
    // Starts half a unit below the limit: a full stick moves one unit a frame, so 100.5 has to be
    // cut to 100. A stick of -1 in y moves the third coordinate up by one.
    render.light.position[0] = 99.5f;
    render.light.position[2] = 0.0f;
    editor->Input(in, 1.0f);
    EXPECT_FLOAT_EQ(render.light.position[0], 100.0f);  // kept within 100
    EXPECT_FLOAT_EQ(render.light.position[2], 1.0f);
    const float* p = render.light.position;
    const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // With the default area selected, moving the light writes all eight area records too. Their
    // direction is the new position divided by its length, so position and direction can't drift
    // apart.
    for (int a = 0; a < 8; ++a) {
        EXPECT_FLOAT_EQ(render.areaLight[a].position[0], 100.0f);
        EXPECT_FLOAT_EQ(render.areaLight[a].direction[0], 100.0f / n);
    }
}

// SYSTEM is off at first, which greys out the canvas items but not the file digits, the save line
// or the render page. The cursor begins on the first item, which therefore has the cursor's
// colour.
TEST_F(CanvasParamEditorTest, PrintedTextsAndColours) {
    char text[64];
    struct Case {
        int32_t page, row, column;
        const char* text;
        uint32_t colour;
    } const cases[] = {
        {0, 0, 0, "SYSTEM = OFF", CanvasParamEditor::kCursorEnabled},
        {0, 1, 0, "FRAME  = OFF", CanvasParamEditor::kDisabled},  // SYSTEM off
        {0, 2, 1, "DITHER = ON", CanvasParamEditor::kDisabled},
        {0, 3, 0, "FILTER AREA = DEFAULT", CanvasParamEditor::kDisabled},
        {0, 4, 0, "  LEVEL      = 2.000", CanvasParamEditor::kDisabled},
        {0, 10, 2, "0", CanvasParamEditor::kEnabled},
        {0, 11, 0, "  SAVE CANVAS PARAM", CanvasParamEditor::kEnabled},
        {1, 0, 0, "FOG = ON", CanvasParamEditor::kEnabled},
        {1, 2, 0, "  R:083", CanvasParamEditor::kEnabled},  // default fog colour 0xffab8d53
        {1, 9, 1, "  [2] 0.00", CanvasParamEditor::kEnabled},
        {1, 14, 0, "  LOAD RENDER PARAM", CanvasParamEditor::kEnabled},
    };
    // The text for index 1 reads [2]: the numbers on screen count from 1, the table from 0.
    render.lod[1] = 0.0f;
    for (const Case& c : cases) {
        editor->ItemText(c.page, c.row, c.column, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(editor->ItemColour(c.page, c.row, c.column), c.colour) << c.text;
    }
    // With SYSTEM on the frame mode is enabled; the cursor on a disabled item has its colour.
    editor->SetActiveCopy(1);
    // Two conditions apply to this row: SYSTEM enables the frame mode itself, but the item next to
    // it also needs a frame mode other than 0.
    EXPECT_EQ(editor->ItemColour(0, 1, 0), CanvasParamEditor::kEnabled);
    EXPECT_EQ(editor->ItemColour(0, 1, 1), CanvasParamEditor::kDisabled);  // frame mode 0
    editor->SetActiveCopy(0);
    moveTo(editor, 1, 0);
    EXPECT_EQ(editor->ItemColour(0, 1, 0), CanvasParamEditor::kCursorDisabled);
    // The area belongs to the editor, not to a page, so the value set here appears in the light
    // row of the render page as well.
    editor->SetArea(3);
    editor->ItemText(1, 4, 0, text, sizeof text);
    EXPECT_STREQ(text, "LIGHT AREA = 3");
}

}  // namespace

namespace {

// The editor looks at the pad's active slot in each debug update, and nowhere else, so a change of
// slot is seen only after the next one. With its own slot active it also takes over the canvas's
// flag, which is why the 1 set by hand becomes 0 here.
TEST_F(CanvasParamEditorTest, ActiveWhileThePadIsRoutedToItsSlot) {
    ASSERT_EQ(YqPadCreateServer(), 1);
    auto* pads = new BmPadManager();
    ASSERT_EQ(pads->Init(9), 1);
    pads->SetActiveSlot(0);
    editor->DebugUpdateBegin();
    EXPECT_FALSE(editor->IsActive());
    pads->SetActiveSlot(CanvasParamEditor::kPadSlot);
    editor->SetActiveCopy(1);   // the canvas's flag is taken each active frame
    system_->RunDebugUpdate();  // the debug walk reaches the editor's update slot
    EXPECT_TRUE(editor->IsActive());
    EXPECT_EQ(editor->GetActiveCopy(), 0);  // no canvas process: inactive
    pads->SetActiveSlot(0);
    editor->DebugUpdateBegin();
    EXPECT_FALSE(editor->IsActive());
    // The pad manager goes before the pad server it was set up on.
    delete pads;
    YqPadDestroyServer();
}

}  // namespace
