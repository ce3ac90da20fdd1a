#include "standard/human3d/HumanModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/human3d/tests/QueuedLoads.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class HumanModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gImageArchiveHeaders = new ImageArchiveHeaders;
        gImageArchiveHeaders->Init();
        loads_.Add(58, stdfix::playerModelData());
        loads_.Add(59, stdfix::numberArchive().file, stdfix::numberArchive().offsets);
        const stdfix::ImageArchive images = stdfix::imageArchive(64, 64, 238);
        loads_.Add(18, images.file, images.offsets);
        for (int32_t id : {39, 45, 53, 54, 56}) {
            const stdfix::AppearanceArchive a = stdfix::appearanceArchive(id);
            loads_.Add(id, a.file, a.offsets);
        }
    }
    void TearDown() override {
        delete model_;
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        delete gImageArchiveHeaders;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        gImageArchiveHeaders = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    void DeliverQueued() { loads_.Deliver(); }
    // Steps the model, delivering its loads, until it is ready or `steps` run out.
    int32_t Run(int32_t steps) {
        for (int32_t n = 0; n < steps; ++n) {
            if (model_->StepLoad() != 0) {
                return n + 1;
            }
            DeliverQueued();
        }
        return -1;
    }
    CHeap* heap_ = nullptr;
    HumanModel* model_ = nullptr;
    QueuedLoads loads_;
    std::map<int32_t, stdfix::Bytes>& files_ = loads_.files;
    std::map<int32_t, int32_t>& delivered_ = loads_.delivered;
    std::map<int32_t, std::vector<uint32_t>>& at_ = loads_.at;
};

TEST_F(HumanModelTest, ADescriptionWantingNobodyStillLoadsTheSheetsAndTheModelData) {
    model_ = new HumanModel(heap_);
    HumanDescription d = {};
    model_->Setup(&d);
    EXPECT_EQ(model_->State(), 1);
    EXPECT_GT(Run(40), 0);
    EXPECT_EQ(model_->State(), 15);
    EXPECT_EQ(delivered_[59], 2);
    EXPECT_EQ(delivered_[58], 1);
    EXPECT_EQ(delivered_.count(54) + delivered_.count(45) + delivered_.count(53), 0u);
    // The chunk table is built from the model pack: the traded meshes and the skeleton.
    auto entryOf = [this](int32_t i) {
        uint32_t v = 0;
        std::memcpy(&v, guest::toHost(model_->Tables().chunks[i]), 4);
        return v;
    };
    EXPECT_EQ(entryOf(0), 0u);
    EXPECT_EQ(entryOf(60), 60u);
    // The pack's entries lie in order, so a traded pair's chunks come in the other order.
    const uint32_t* c = model_->Tables().chunks;
    EXPECT_GT(c[61], c[62]);
    EXPECT_GT(c[62], c[60]);
    EXPECT_LT(c[61], c[63]);
    EXPECT_GT(c[123], c[124]);
    EXPECT_LT(c[123], c[125]);
    // Nobody is wanted: the referee is answered with 1 and an untouched part set, an outfield
    // player of side A with 0.
    HumanPartSet set = {};
    std::memset(&set, 0xAB, sizeof(set));
    EXPECT_EQ(model_->Update(2, 0, &set, 0, 0, 0, 0), 1);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(&set)[11], 0xABABABABu);
    EXPECT_EQ(model_->Update(0, 0, &set, 0, 0, 0, 0), 0);
}

TEST_F(HumanModelTest, EditedSidesLoadClampedDesignsAndSponsors) {
    TeamAppearance* a = static_cast<TeamAppearance*>(MemAllocAligned(sizeof(TeamAppearance), 16));
    std::memset(a, 0, sizeof(*a));
    a->uniformSource = 0;
    a->sponsor = 0x10000 + 500;             // low 16 bits 500: past the 292 logos
    a->kits[0].outfield.shirtDesign = 200;  // past the 140 designs
    a->kits[0].outfield.shortsDesign = 5;
    a->kits[0].outfield.socksDesign = 19;
    a->kits[0].style1 = 3;
    model_ = new HumanModel(heap_);
    HumanDescription d = {};
    d.appearance[0] = guest::toGuest(a);
    d.outfieldWanted[0] = 1;
    d.useKitChoice = 1;
    model_->Setup(&d);
    EXPECT_GT(Run(60), 0);
    EXPECT_EQ(delivered_[54], 3);
    EXPECT_EQ(delivered_[45], 1);
    EXPECT_EQ(model_->Licensed(0), 0);
    // The edited members read: design 200 -> entry 0, shorts 65, socks 139; sponsor entry 0.
    const std::vector<uint32_t> designs = stdfix::appearanceArchive(54).offsets;
    EXPECT_EQ(at_[54], (std::vector<uint32_t>{designs[0], designs[65], designs[139]}));
    EXPECT_EQ(at_[45], (std::vector<uint32_t>{0}));
    HumanPartSet set = {};
    ASSERT_EQ(model_->Update(0, 20, &set, 1, 0, 0, 0), 1);
    const uint32_t* w = reinterpret_cast<const uint32_t*>(&set);
    EXPECT_NE(w[87], 0u);  // emblem patch of kit style 3: T[30]
    EXPECT_EQ(w[87], model_->Tables().chunks[30]);
    EXPECT_EQ(w[93], model_->Tables().chunks[66]);
    EXPECT_EQ(w[18], model_->Tables().slot[0][0][0]);  // slot 20 reads slot 0
    EXPECT_NE(w[18], 0u);
    MemFree(a);
}

}  // namespace

namespace {

TEST_F(HumanModelTest, NumbersGivenLaterWaitAndASheetEntryLargerThanItsSlotIsRefused) {
    // Sheet 0 of file 59: entry 7 a 2096-byte number image, entry 10 one of 3000 bytes.
    std::vector<stdfix::PackEntry> entries(11);
    for (auto& e : entries) {
        e.data = stdfix::Bytes(16, 0);
    }
    entries[7].data = stdfix::Bytes(2096, 0x77);
    entries[10].data = stdfix::Bytes(3000, 0x55);
    const stdfix::Bytes sheet = stdfix::buildPack(entries, false, 16);
    ASSERT_LE(sheet.size(), stdfix::numberArchive().offsets[1]);
    std::memcpy(files_[59].data(), sheet.data(), sheet.size());

    model_ = new HumanModel(heap_);
    HumanDescription d = {};
    d.numbersLater = 1;
    model_->Setup(&d);
    EXPECT_EQ(model_->State(), 3);
    EXPECT_EQ(Run(30), -1);
    EXPECT_EQ(model_->State(), 11);
    EXPECT_EQ(model_->Update(2, 0, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(model_->ReleaseNumberBuffer(), 1);  // no numbers yet

    auto* buffer = static_cast<uint8_t*>(MemAllocAligned(2 * HumanModel::kNumberSheetBytes, 16));
    uint8_t numbers[40] = {};
    numbers[0] = 7;
    numbers[1] = 10;
    const uint32_t at = guest::toGuest(buffer);
    std::memcpy(numbers + 36, &at, 4);
    model_->SetShirtNumbers(numbers);
    EXPECT_EQ(model_->ReleaseNumberBuffer(), 0);  // still needed
    model_->StepLoad();
    EXPECT_EQ(model_->State(), 12);
    DeliverQueued();
    model_->StepLoad();
    DeliverQueued();
    model_->StepLoad();
    EXPECT_EQ(model_->State(), 14);
    EXPECT_EQ(model_->StepLoad(), 1);
    EXPECT_EQ(model_->State(), 15);
    EXPECT_EQ(model_->ReleaseNumberBuffer(), 1);
    EXPECT_EQ(model_->WorkSlot(HumanModel::kSheetA), nullptr);
    const uint8_t* slot0 = model_->WorkSlot(HumanModel::kNumbers);
    const uint8_t* slot1 = model_->WorkSlot(HumanModel::kNumbers + 1);
    EXPECT_EQ(slot0[0], 0x77);
    EXPECT_EQ(slot0[2095], 0x77);
    EXPECT_EQ(slot1[0], 0);  // refused
    MemFree(buffer);
}

}  // namespace

namespace {

// The average of two 5-6-5 colours: each field a fraction of its maximum, averaged, times the
// maximum, truncated.
uint16_t Mixed(uint16_t x, uint16_t y) {
    uint16_t out = 0;
    const int32_t shifts[3] = {11, 5, 0};
    const int32_t maxima[3] = {31, 63, 31};
    for (int32_t k = 0; k < 3; ++k) {
        const double a = ((x >> shifts[k]) & maxima[k]) / double(maxima[k]);
        const double b = ((y >> shifts[k]) & maxima[k]) / double(maxima[k]);
        out = static_cast<uint16_t>(out |
                                    (static_cast<int32_t>((a + b) / 2 * maxima[k]) << shifts[k]));
    }
    return out;
}

TEST_F(HumanModelTest, EditedUniformsGetColourRampsAndLicensedOnesDoNot) {
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();  // registers its areas with the 3D library
    auto* a = static_cast<TeamAppearance*>(MemAllocAligned(2 * sizeof(TeamAppearance), 16));
    std::memset(a, 0, 2 * sizeof(TeamAppearance));
    a[0].kits[0].outfield.shirtColours[0] = 1;
    a[0].kits[0].outfield.shirtColours[1] = 2;
    a[0].kits[0].outfield.shirtColours[2] = 90;  // read as 83
    a[1].uniformSource = 1;                      // licensed
    model_ = new HumanModel(heap_);
    HumanDescription d = {};
    d.appearance[0] = guest::toGuest(&a[0]);
    d.appearance[1] = guest::toGuest(&a[1]);
    d.outfieldWanted[0] = d.outfieldWanted[1] = 1;
    model_->Setup(&d);
    EXPECT_GT(Run(60), 0);
    // The ramps of colour indexes 1, 2 and 83: palette pack entries 111, 112 and 193.
    const stdfix::Bytes data = stdfix::playerModelData();
    const uint32_t palettes = 32 + stdfix::getU32(data, 20);
    auto rampColour = [&](uint32_t entry, uint32_t i) {
        // The palette pack's data start after its header and offsets, aligned to 16.
        const uint32_t start =
            palettes + ((16 + 4 * stdfix::getU32(data, palettes) + 15) / 16 * 16);
        const uint32_t e = start + stdfix::getU32(data, palettes + 16 + 4 * entry);
        return static_cast<uint16_t>(data[e + 16 + 2 * i] | data[e + 17 + 2 * i] << 8);
    };
    const uint8_t* shirt = gPaletteSlots->GetLarge(74);
    ASSERT_NE(shirt, nullptr);
    auto slotColour = [](const uint8_t* slot, int32_t i) {
        return static_cast<uint16_t>(slot[2 * i] | slot[2 * i + 1] << 8);
    };
    for (uint32_t i : {0u, 5u, 31u}) {
        const uint16_t ca = rampColour(111, i);
        const uint16_t cb = rampColour(112, i);
        const uint16_t cc = rampColour(193, i);
        EXPECT_EQ(slotColour(shirt, static_cast<int32_t>(i)), ca) << i;
        EXPECT_EQ(slotColour(shirt, 32 + static_cast<int32_t>(i)), Mixed(ca, cb)) << i;
        EXPECT_EQ(slotColour(shirt, 64 + static_cast<int32_t>(i)), cb) << i;
        EXPECT_EQ(slotColour(shirt, 160 + static_cast<int32_t>(i)), Mixed(cc, ca)) << i;
    }
    // Side B is licensed: its ramp slot keeps the default palette (entry 110).
    const uint8_t* licensed = gPaletteSlots->GetLarge(75);
    ASSERT_NE(licensed, nullptr);
    EXPECT_EQ(slotColour(licensed, 0), rampColour(110, 0));
    EXPECT_EQ(slotColour(licensed, 1), rampColour(110, 1));
    // The uniform editor turns side B's shirt colour 1 to 200 (read as 83): side B is edited
    // now and its shirt ramp starts with ramp 83.
    model_->SetUniformColour(1, 0, 0, 200);
    EXPECT_EQ(model_->Licensed(1), 0);
    EXPECT_EQ(model_->Appearance(1).kits[0].outfield.shirtColours[0], 83);
    EXPECT_EQ(slotColour(gPaletteSlots->GetLarge(75), 0), rampColour(193, 0));
    delete model_;
    model_ = nullptr;
    delete gPaletteSlots;
    gPaletteSlots = nullptr;
    MemFree(a);
}

}  // namespace

namespace {

// The image address of entry i of a texture table word.
uint32_t TableImage(uint32_t table, uint32_t i) {
    const auto* t = guest::toHost<const TextureTable>(table);
    WqTexture w;
    std::memcpy(&w, &t->entries[i], sizeof w);
    return w.data;
}

TEST_F(HumanModelTest, TheUniformEditorSetsStylesAndReplacesTextures) {
    TeamAppearance* a = static_cast<TeamAppearance*>(MemAllocAligned(sizeof(TeamAppearance), 16));
    std::memset(a, 0, sizeof(*a));
    a->uniformSource = 1;  // licensed
    model_ = new HumanModel(heap_);
    HumanDescription d = {};
    d.appearance[0] = guest::toGuest(a);
    d.club[0] = 0;
    d.outfieldWanted[0] = 1;
    d.keeperWanted[0] = 1;
    d.useKitChoice = 1;
    model_->Setup(&d);
    ASSERT_GT(Run(80), 0);
    ASSERT_EQ(model_->Licensed(0), 1);
    HumanPartSet set = {};
    const uint32_t* w = reinterpret_cast<const uint32_t*>(&set);

    // Body style 5 of both outfits: the body chunk T[6]; kit style word 2 = 2: shorts T[63].
    model_->SetPartStyle(0, 2, 5);
    model_->SetKitStyle(0, 2, 2);
    EXPECT_EQ(model_->Appearance(0).kits[0].keeper.bodyStyle, 5);
    EXPECT_EQ(model_->Appearance(0).kits[0].style2, 2);
    ASSERT_EQ(model_->Update(0, 3, &set, 0, 0, 0, 0), 1);
    EXPECT_EQ(w[11], model_->Tables().chunks[6]);
    EXPECT_EQ(w[19], model_->Tables().chunks[63]);
    model_->SetPartStyle(0, 0, 4);
    EXPECT_EQ(model_->Appearance(0).kits[0].outfield.partStyle1, 4);
    model_->SetPartStyle(0, 3, 9);  // no such style: nothing
    model_->SetKitStyle(0, 3, 9);

    // A caller's texture replaces the shirt: every slot's shirt table and X[2], X[4].
    const stdfix::Bytes image = stdfix::textureImage(32, 32, 3, 0x8000, 7);
    uint8_t* pixels = static_cast<uint8_t*>(MemAllocAligned(image.size(), 16));
    std::memcpy(pixels, image.data(), image.size());
    Texture* texture = new Texture;
    const int32_t id =
        gTextureManager->Register(texture, pixels, static_cast<uint32_t>(image.size()), 5, 1, 0, 0);
    ASSERT_GE(id, 0);
    void* scratch = MemAllocAligned(TextureTableBytes(1), 16);
    TextureTable* own = TextureManager::CreateTable(scratch, 1);
    gTextureManager->CopyTextureObject(own, 0, id);
    const uint32_t mine = TableImage(guest::toGuest(own), 0);
    const HumanPartTables& t = model_->Tables();
    const uint32_t shortsBefore = TableImage(t.slot[0][4][1], 0);
    model_->ReplaceUniformTexture(0, 0, id);
    EXPECT_EQ(model_->Licensed(0), 0);
    for (int32_t s : {0, 9, 17}) {
        EXPECT_EQ(TableImage(t.slot[0][s][0], 0), mine) << s;
    }
    EXPECT_EQ(TableImage(t.side[0][2], 0), mine);
    EXPECT_EQ(TableImage(t.side[0][4], 0), mine);
    EXPECT_EQ(TableImage(t.slot[0][4][1], 0), shortsBefore);  // the shorts are untouched
    model_->ReplaceUniformTexture(0, 2, id);
    EXPECT_EQ(TableImage(t.side[0][3], 0), mine);
    // The numbers: the second texture of the shirt and shorts tables, the number tables' only.
    model_->ReplaceNumberTexture(0, id);
    EXPECT_EQ(TableImage(t.slot[0][5][1], 1), mine);
    EXPECT_EQ(TableImage(t.slot[0][5][2], 0), mine);
    EXPECT_EQ(TableImage(t.slot[0][5][5], 0), mine);
    // An id that is not registered changes nothing.
    model_->ReplaceUniformTexture(0, 1, 9999);
    EXPECT_EQ(TableImage(t.slot[0][4][1], 0), shortsBefore);
    gTextureManager->Unregister(id);
    delete texture;
    MemFree(scratch);
    MemFree(pixels);
    MemFree(a);
}

}  // namespace
