#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/io/Io.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/text/BmCanvasData.h"
#include "tarn/script/text/CanvasParamEditor.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/CanvasParamBuilder.h"

using namespace tarnfix;

namespace {

template <class T>
Bytes bytesOf(const T& block) {
    const auto* p = reinterpret_cast<const uint8_t*>(&block);
    return Bytes(p, p + sizeof block);
}

bool readCanvas(const Bytes& file, CanvasData* out) {
    GuestBuffer b(file);
    return BmCanvasReadCanvas(b.as<SvChunkHeader>(), file.size(), out);
}

bool readRender(const Bytes& file, RenderData* out) {
    GuestBuffer b(file);
    return BmCanvasReadRender(b.as<SvChunkHeader>(), file.size(), out);
}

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
    EXPECT_NEAR(r.light.direction[0] * r.light.direction[0] +
                    r.light.direction[1] * r.light.direction[1] +
                    r.light.direction[2] * r.light.direction[2],
                1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.areaLight[3].position[1], -25.0f);
    EXPECT_EQ(r.areaLight[3].key, 0u);
    EXPECT_FLOAT_EQ(r.lod[8], 9.0f);
}

TEST(CanvasData, VersionOneBlocksAreConverted) {
    CanvasV1Desc v1;
    v1.level = 3;
    v1.power = 0.5f;
    v1.frameMode = 1;
    CanvasData c;
    ASSERT_TRUE(readCanvas(canvasParamFile("TCCP", canvasV1Payload(v1)), &c));
    EXPECT_EQ(c.version, 2);
    EXPECT_EQ(c.frameMode, 1);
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
    EXPECT_EQ(r.areaFog[2].colour, 0xff102030u);
    EXPECT_FLOAT_EQ(r.lod[4], 50.0f);
}

TEST(CanvasData, RefusedBlocksLeaveTheLiveOne) {
    CanvasData live;
    BmCanvasDefaultCanvas(&live);
    CanvasData v2 = live;
    v2.frameMode = 2;
    Bytes three = bytesOf(v2);
    putU32(three, 0, 3);
    Bytes shortV2 = bytesOf(v2);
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
        CanvasData out = live;
        EXPECT_FALSE(readCanvas(c.file, &out)) << c.what;
        EXPECT_EQ(std::memcmp(&out, &live, sizeof out), 0) << c.what;
    }
    CanvasData out = live;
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
    const FogRecord f = BmCanvasLerpFog(a, b, 0.5f);
    EXPECT_EQ(f.colour, 0x7F7F18FFu);  // byte by byte, truncated
    EXPECT_FLOAT_EQ(f.nearDistance, 20.0f);
}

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
    EXPECT_EQ(Bytes(file, file + 528), canvasParamFile("TCCP", bytesOf(c)));
}

class CanvasParamEditorTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        ErrorDialogClear();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        std::filesystem::create_directories(root_ / "ms");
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
    Bytes stickFile(const std::string& name) {
        std::ifstream in(root_ / "ms" / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void putStickFile(const std::string& name, const Bytes& b) {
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
    std::memcpy(editor->digits, digits, sizeof digits);
    canvas.frameMode = 1;
    ASSERT_EQ(editor->SaveCanvas(), 1);
    ASSERT_EQ(editor->SaveRender(), 1);
    EXPECT_EQ(YqFsFindDevice("cpedit+"), nullptr);  // bound only while saving
    const Bytes file = stickFile("TNC_0012.PAC");
    ASSERT_EQ(file.size(), 528u);
    EXPECT_EQ(file, canvasParamFile("TCCP", bytesOf(canvas)));
    EXPECT_EQ(stickFile("TNR_0012.PAR").size(), 1152u);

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
    putStickFile("TNC_0012.PAC", stickFile("TNR_0012.PAR"));
    EXPECT_EQ(editor->LoadCanvas(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 802);
    EXPECT_STREQ(ErrorDialogLastText(), "TNC_0012.PAC");
    EXPECT_EQ(std::memcmp(&canvas, &before, sizeof canvas), 0);
    editor->digits[0] = 5;
    ErrorDialogClear();
    EXPECT_EQ(editor->LoadRender(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 802);
    EXPECT_EQ(YqFsFindDevice("cpedit+"), nullptr);
}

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
