#include "standard/human3d/PersonAppearance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/AppearanceFixtures.h"

namespace {

class PersonAppearanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        fileBuffer_ = static_cast<uint8_t*>(MemAllocAligned(65536, 16));
        variantBuffer_ = static_cast<uint8_t*>(MemAllocAligned(8192, 16));
        inflated_ = static_cast<uint8_t*>(MemAllocAligned(65536, 16));
        std::memset(&sim_state().own.edit_player, 0, sizeof(EditPlayerRecord));
    }
    void TearDown() override {
        PersonAppearance::SetHeadVariantTable(2, nullptr, 0);
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        MemFree(fileBuffer_);
        MemFree(variantBuffer_);
        MemFree(inflated_);
        MemPopHeap();
        GetMemoryManager().Term();
    }
    PersonAppearanceRequest Request(int32_t kind, int32_t id) const {
        PersonAppearanceRequest r;
        r.kind = kind;
        r.id = id;
        r.inflateDest = inflated_;
        r.fileBuffer = fileBuffer_;
        r.headVariantBuffer = variantBuffer_;
        r.inflateSize = 65536;
        return r;
    }
    // Hands a file object the bytes a load would have put in its buffer.
    static void Deliver(FileBase* file, uint8_t* buffer, const stdfix::Bytes& bytes) {
        ASSERT_NE(file, nullptr);
        std::memcpy(buffer, bytes.data(), bytes.size());
        file->SetData(buffer, static_cast<int32_t>(bytes.size()));
    }
    CHeap* heap_ = nullptr;
    uint8_t* fileBuffer_ = nullptr;
    uint8_t* variantBuffer_ = nullptr;
    uint8_t* inflated_ = nullptr;
};

TEST_F(PersonAppearanceTest, EachKindLoadsItsArchiveMember) {
    struct Case {
        int32_t kind, id, file, member, variant;
    };
    // Kind 11 id 4 names a fifth member of the four-member archive: the first is read.
    const Case cases[] = {
        {2, 650, 44, 663, -1},  {2, 620, 41, 620, -1}, {2, 700, 41, 678, -1}, {2, 621, 35, 7, -1},
        {2, 622, 35, 8, -1},    {7, 1, 35, 2, -1},     {7, 0, 35, 15, -1},    {7, 2, 35, 15, -1},
        {11, 5, 52, 0, -1},     {11, 4, 52, 0, -1},    {0, 3, 35, 13, -1},    {0, 6, 35, 10, -1},
        {1, 14282, 35, 8, -1},  {1, 123, 44, 123, -1}, {1, 14320, 44, 0, -1}, {3, 400, 47, 305, -1},
        {16, 300, 40, 237, -1}, {14, 0, 35, 6, 9},     {4, 0, 35, 1, -1},     {6, 0, 35, 0, -1},
        {15, 0, 35, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        PersonAppearance p;
        FileBase* file = p.Request(Request(c.kind, c.id));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(p.MainFileId(), c.file);
        EXPECT_EQ(p.MainMember(), c.member);
        EXPECT_EQ(p.HeadVariantMember(), c.variant);
        // The file object reads that member of that archive.
        char path[kFileIdPathSize];
        FilePathById(path, c.file);
        EXPECT_STREQ(file->GetPath(), path);
        const stdfix::AppearanceArchive a = stdfix::appearanceArchive(c.file);
        EXPECT_EQ(static_cast<FileFromArchive*>(file)->memberOffset, a.offsets[c.member]);
        p.Release();
    }
}

TEST_F(PersonAppearanceTest, ASecondRequestLoadsNothingAndStaffIdsRemap) {
    PersonAppearance p;
    ASSERT_NE(p.Request(Request(3, 1)), nullptr);
    EXPECT_EQ(p.Request(Request(2, 650)), nullptr);
    EXPECT_EQ(p.MainFileId(), 47);
    EXPECT_EQ(PersonAppearance::RemapStaffId(623), 477);
    EXPECT_EQ(PersonAppearance::RemapStaffId(678), 375);
    EXPECT_EQ(PersonAppearance::RemapStaffId(622), 0);
    EXPECT_EQ(PersonAppearance::RemapStaffId(679), 0);
    p.SetSecondQueue(1);
    EXPECT_EQ(p.GetLoadFlags(), 16u);
}

TEST_F(PersonAppearanceTest, HeadVariantTablesChooseTheVariant) {
    std::vector<uint8_t> table(679, 255);
    table[620] = 7;
    table[678] = 6;
    PersonAppearance::SetHeadVariantTable(2, table.data(), 679);
    struct Case {
        int32_t id, variant;
    };
    for (const Case& c : {Case{620, 7}, Case{700, 6}, Case{619, -1}}) {
        PersonAppearance p;
        ASSERT_NE(p.Request(Request(2, c.id)), nullptr);
        EXPECT_EQ(p.HeadVariantMember(), c.variant) << c.id;
    }
}

TEST_F(PersonAppearanceTest, BuildsTheHeadFromTheInflatedMember) {
    PersonAppearance p;
    FileBase* file = p.Request(Request(3, 12));
    EXPECT_EQ(p.Build(), 0);  // still loading
    stdfix::PersonHeadDesc d;
    d.headWidth = 1.25f;
    d.shade = 5;
    d.tone = 20;  // out of range: 0
    Deliver(file, fileBuffer_, stdfix::personHeadMember(d));
    EXPECT_EQ(p.Build(), 1);
    EXPECT_FLOAT_EQ(p.HeadWidth(), 1.25f);
    EXPECT_EQ(p.ShadeIndex(), 5);
    EXPECT_EQ(p.ToneIndex(), 0);
    ASSERT_NE(p.FaceTextures(), nullptr);
    ASSERT_NE(p.HairTextures(), nullptr);
    // The stock face is a picture (skin, hair, brows, eyes, nose, lips), not one colour: its
    // 32 x 32 indexes into 16-bit colours.
    const WqTexture* face = TextureTableTexture(p.FaceTextures(), 0);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->width, 32);
    ASSERT_TRUE(guest::isValid(face->pixels, 1024) && guest::isValid(face->palette, 512));
    const auto* index = guest::toHost<uint8_t>(face->pixels);
    const auto* colours = guest::toHost<uint8_t>(face->palette);
    std::set<uint16_t> shown;
    for (int i = 0; i < 32 * 32; ++i) {
        uint16_t c;
        std::memcpy(&c, colours + 2 * index[i], 2);
        shown.insert(c);
    }
    EXPECT_GE(shown.size(), 5u);
    EXPECT_EQ(gTextureManager->Count(), 2);
    EXPECT_EQ(p.Build(), 1);  // once
    EXPECT_EQ(gTextureManager->Count(), 2);
    p.Release();
    EXPECT_EQ(gTextureManager->Count(), 0);
    EXPECT_EQ(p.FaceTextures(), nullptr);
}

TEST_F(PersonAppearanceTest, DataThatDoNotInflateBuildNoHead) {
    PersonAppearance p;
    FileBase* file = p.Request(Request(16, 3));
    Deliver(file, fileBuffer_, stdfix::Bytes(64, 0x5A));
    EXPECT_EQ(p.Build(), 1);
    EXPECT_EQ(p.FaceTextures(), nullptr);
    EXPECT_EQ(gTextureManager->Count(), 0);
}

TEST_F(PersonAppearanceTest, EditPlayersTakeTheirFaceSettingAndHeadSetting) {
    struct Case {
        uint16_t setting;
        uint8_t head;
        int32_t member, variant;
    };
    const Case cases[] = {
        {40, 0, 40, -1}, {126, 1, 126, 0}, {127, 9, 0, 8}, {0xffff, 10, 0, 10}, {3, 11, 3, 0},
    };
    auto* record = reinterpret_cast<uint8_t*>(&sim_state().own.edit_player);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " head " << int(c.head));
        std::memcpy(record + 204, &c.setting, 2);
        record[212] = c.head;
        PersonAppearance p;
        ASSERT_NE(p.Request(Request(1, 0xffff)), nullptr);
        EXPECT_EQ(p.IsEditPlayer(), 1);
        EXPECT_EQ(p.MainFileId(), 37);
        EXPECT_EQ(p.MainMember(), c.member);
        EXPECT_EQ(p.HeadVariantMember(), c.variant);
    }
}

TEST_F(PersonAppearanceTest, AnEditPlayerBuildsItsHairAndHeadVariant) {
    auto* record = reinterpret_cast<uint8_t*>(&sim_state().own.edit_player);
    const int32_t tone = 9;
    std::memcpy(record + 208, &tone, 4);
    record[212] = 2;  // member 1 of file 36
    record[213] = 8;  // out of range: 0
    PersonAppearance p;
    FileBase* hair = p.Request(Request(1, 0xffff));
    ASSERT_EQ(p.HeadVariantMember(), 1);
    Deliver(hair, fileBuffer_, stdfix::headPiece(3));
    EXPECT_EQ(p.Build(), 0);  // the head variant is still loading
    FileBase* variant = gFileManager->FindById(36);
    Deliver(variant, variantBuffer_, stdfix::headPiece(4));
    EXPECT_EQ(p.Build(), 1);
    EXPECT_EQ(p.ToneIndex(), 9);
    EXPECT_EQ(p.ShadeIndex(), 0);
    EXPECT_NE(p.HairTextures(), nullptr);
    EXPECT_NE(p.HeadVariantTextures(), nullptr);
    EXPECT_EQ(p.FaceTextures(), nullptr);  // no face manager: no face image
}

TEST_F(PersonAppearanceTest, FaceImagePlayersCopyTheirImageAndLoadNothing) {
    const stdfix::Bytes member = stdfix::personHeadMember(stdfix::PersonHeadDesc{});
    ASSERT_LE(member.size(), sizeof(sim_state().edit_face));
    std::memset(sim_state().edit_face, 0, sizeof(sim_state().edit_face));
    std::memcpy(sim_state().edit_face, member.data(), member.size());
    PersonAppearance p;
    EXPECT_EQ(p.Request(Request(1, 55535)), nullptr);
    EXPECT_EQ(p.IsFaceImagePlayer(), 1);
    EXPECT_EQ(std::memcmp(fileBuffer_, member.data(), member.size()), 0);
    EXPECT_EQ(p.Build(), 1);
    EXPECT_NE(p.FaceTextures(), nullptr);
}

}  // namespace

namespace {

TEST_F(PersonAppearanceTest, TheHairTakesTheLargePaletteOfItsTone) {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    struct Case {
        int32_t kind, id;
        bool toned;
    };
    for (const Case& c : {Case{3, 5, true}, Case{2, 621, false}, Case{0, 1, false}}) {
        PersonAppearance p;
        FileBase* file = p.Request(Request(c.kind, c.id));
        stdfix::PersonHeadDesc d;
        d.tone = 6;
        Deliver(file, fileBuffer_, stdfix::personHeadMember(d));
        ASSERT_EQ(p.Build(), 1);
        const WqTexture* hair = TextureTableTexture(p.HairTextures(), 0);
        ASSERT_NE(hair, nullptr);
        // Large slot n is palette 25 + n of the 3D library.
        EXPECT_EQ(hair->clutSlot == 25 + 6, c.toned) << c.kind << " " << c.id;
    }
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
}

}  // namespace
