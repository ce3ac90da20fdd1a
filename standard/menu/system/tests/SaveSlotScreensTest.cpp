#include <cstring>
#include <string>
#include <vector>

#include "standard/menu/system/SaveImageCheck.h"
#include "standard/menu/system/SaveRecordListScreen.h"
#include "standard/menu/system/SaveSlotListScreen.h"
#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_edit.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

// A 32 x 32 emblem image of 32-bit colours, 4,128 bytes as the emblem editor makes it.
std::vector<uint8_t> EmblemImage() {
    const stdfix::Bytes b = stdfix::textureImage(32, 32, 3, 0x8000, 0x40);
    return std::vector<uint8_t>(b.begin(), b.end());
}

void PutName(uint16_t* out, const std::u16string& text) {
    for (size_t i = 0; i < text.size() && i < 16; ++i) {
        out[i] = text[i];
    }
}

class SaveSlotScreensTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        RegisterPack(stdfix::kSavePack, stdfix::savePack());
        std::memset(headers_, 0, sizeof headers_);
    }
    SaveSlotListScreen* Slots(int32_t type) {
        auto* s = AddScreen<SaveSlotListScreen>();
        s->SetRequestType(type);
        Start(*s);
        return s;
    }
    // A zeroed file image in guest memory, as the save-load task keeps it.
    uint8_t* GuestImage(size_t bytes) {
        HeapScope scope(heap_);
        auto* p = static_cast<uint8_t*>(MemAllocAligned(bytes, 64));
        std::memset(p, 0, bytes);
        images_.push_back(p);
        return p;
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            while (owner_->nodes.first != nullptr) {
                owner_->DestroyNodeObject(owner_->nodes.first->Get<TaskNode>());
            }
            for (uint8_t* p : images_) {
                MemFree(p);
            }
        }
        SystemScreenTest::TearDown();
    }
    MainSlotHeader headers_[16];
    std::vector<uint8_t*> images_;
};

TEST_F(SaveSlotScreensTest, EmptySlotsShowTheirNumberInTwoDigits) {
    SaveSlotListScreen* s = Slots(0);
    s->SetMainHeaders(headers_);
    const struct {
        int32_t row, tens, units;
    } cases[] = {{0, 0, 1}, {8, 0, 9}, {9, 1, 0}, {15, 1, 6}};
    for (const auto& c : cases) {
        int32_t tens = -2, units = -2;
        s->RowDigits(c.row, &tens, &units);
        EXPECT_EQ(tens, c.tens) << c.row;
        EXPECT_EQ(units, c.units) << c.row;
        EXPECT_FALSE(s->RowInUse(c.row));
        EXPECT_EQ(s->RowEmblemTexture(c.row), -1);
    }
    EXPECT_EQ(s->GetRowCount(), 16);
    EXPECT_EQ(s->control.GetEntryCount(), 16);
    EXPECT_FALSE(s->HasAnyData());
}

// A used slot shows its club and manager names cut at 16 units, the date and the funds; once
// any header was in use the list keeps saying it has data, even after all slots empty.
TEST_F(SaveSlotScreensTest, UsedSlotsShowNamesCutAtSixteenUnitsAndKeepTheDataFlag) {
    SaveSlotListScreen* s = Slots(1);
    const std::vector<uint8_t> emblem = EmblemImage();
    MainSlotHeader& h = headers_[3];
    h.used = 1;
    PutName(h.title, u"ABCDEFGHIJKLMNOP");  // all 16 units, no terminator
    PutName(h.second, u"Manager");
    h.dateWord = 2;
    h.dateBytes[0] = 4;
    h.dateBytes[1] = 1;
    h.dateBytes[2] = 1;
    h.summary = 1234;
    std::memcpy(h.emblem, emblem.data(), emblem.size());
    s->SetMainHeaders(headers_);
    ASSERT_TRUE(s->RowInUse(3));
    ASSERT_NE(s->RowText(3, 0), nullptr);
    EXPECT_EQ(std::u16string(s->RowText(3, 0)), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::u16string(s->RowText(3, 1)), u"Manager");
    EXPECT_NE(s->RowText(3, 2), nullptr);
    EXPECT_NE(s->RowText(3, 3), nullptr);
    EXPECT_GE(s->RowEmblemTexture(3), 0);
    EXPECT_TRUE(s->HasAnyData());
    std::memset(headers_, 0, sizeof headers_);
    s->SetMainHeaders(headers_);
    EXPECT_FALSE(s->RowInUse(3));
    EXPECT_EQ(s->RowEmblemTexture(3), -1);  // the old emblem was released
    EXPECT_TRUE(s->HasAnyData());
    EXPECT_EQ(s->control.GetEntryCount(), 16);  // rebuilt, not appended
}

// An emblem whose header does not describe an image that fits its 4,128 bytes is never
// registered: the slot shows no picture.
TEST_F(SaveSlotScreensTest, AForgedEmblemHeaderShowsNoPicture) {
    const std::vector<uint8_t> good = EmblemImage();
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
    };
    const Case cases[] = {
        {"magic", 0, 0x5858},   {"kind", 24, 0x0003},  {"width", 28, 0x0400},
        {"height", 30, 0x0200}, {"zero width", 28, 0}, {"inline kind", 24, 0x8603},
    };
    SaveSlotListScreen* s = Slots(0);
    for (const Case& c : cases) {
        std::memset(headers_, 0, sizeof headers_);
        headers_[0].used = 1;
        std::memcpy(headers_[0].emblem, good.data(), good.size());
        std::memcpy(headers_[0].emblem + c.at, &c.value, 2);
        EXPECT_FALSE(SaveImageFits(headers_[0].emblem, kSaveEmblemImageBytes)) << c.what;
        s->SetMainHeaders(headers_);
        EXPECT_TRUE(s->RowInUse(0)) << c.what;
        EXPECT_EQ(s->RowEmblemTexture(0), -1) << c.what;
    }
    EXPECT_TRUE(SaveImageFits(good.data(), kSaveEmblemImageBytes));
}

// Versus team headers map into the rows: a team made for versus play shows three texts (no
// date), a team taken from a season the date and funds.
TEST_F(SaveSlotScreensTest, VersusTeamsShowTheirForeignCountOrTheirDate) {
    SaveSlotListScreen* s = Slots(8);
    VersusSlotHeader teams[16];
    std::memset(teams, 0, sizeof teams);
    teams[0].used = 1;
    teams[0].flag = 1;
    teams[0].byteValue = 3;
    PutName(teams[0].title, u"Made");
    teams[1].used = 1;
    teams[1].year = 4;
    teams[1].funds = 77;
    PutName(teams[1].title, u"Season");
    s->SetVersusHeaders(teams);
    EXPECT_EQ(std::u16string(s->RowText(0, 0)), u"Made");
    EXPECT_NE(s->RowText(0, 2), nullptr);
    EXPECT_EQ(s->RowText(0, 3), nullptr);  // three boxes only
    EXPECT_EQ(std::u16string(s->RowText(1, 0)), u"Season");
    EXPECT_NE(s->RowText(1, 3), nullptr);
    EXPECT_EQ(s->RowRecord(1)->dateWord, 4);
    EXPECT_EQ(s->RowRecord(1)->summary, 77);
    EXPECT_TRUE(s->HasAnyData());
}

// A record counts only with a valid player id: 0 and 14320 are empty, 1 and 14319 are
// players, and so are the edit players' ids. Empty records show their number.
TEST_F(SaveSlotScreensTest, RecordsCountOnlyWithAValidPlayerId) {
    const struct {
        int32_t id;
        bool used;
    } cases[] = {{0, false},  {14320, false}, {1, true},     {14319, true},
                 {-5, false}, {0xfffd, true}, {55532, true}, {55531, false}};
    uint8_t* image = GuestImage(50 * SaveRecordListScreen::kEditStride);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::memcpy(&image[i * SaveRecordListScreen::kEditStride], &cases[i].id, 4);
    }
    auto* s = AddScreen<SaveRecordListScreen>();
    Start(*s);
    s->SetEditPlayers(image);
    EXPECT_TRUE(s->BuildRows());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s->RowInUse(static_cast<int32_t>(i)), cases[i].used) << cases[i].id;
    }
    int32_t tens = -1, units = -1;
    s->RowDigits(13, &tens, &units);
    EXPECT_EQ(tens, 1);
    EXPECT_EQ(units, 4);
    EXPECT_TRUE(s->HasAnyData());
    EXPECT_EQ(s->control.GetEntryCount(), 50);
    // Only empty records: no data.
    uint8_t* empty = GuestImage(50 * SaveRecordListScreen::kVersusStride);
    auto* v = AddScreen<SaveRecordListScreen>();
    Start(*v);
    v->SetVersusPlayers(empty);
    v->BuildRows();
    EXPECT_FALSE(v->HasAnyData());
}

// An edit player's name is cut at 18 units; a good photo is registered, a forged one is not.
TEST_F(SaveSlotScreensTest, RecordNamesAreCutAtEighteenUnitsAndForgedPhotosRefused) {
    uint8_t* image = GuestImage(50 * SaveRecordListScreen::kEditStride);
    const stdfix::Bytes photo = stdfix::textureImage(64, 64, 3, 0x8000, 0x11);
    ASSERT_LE(photo.size(), kSavePhotoImageBytes);
    for (int32_t i = 0; i < 2; ++i) {
        uint8_t* r = &image[static_cast<size_t>(i) * SaveRecordListScreen::kEditStride];
        const int32_t id = 0xfffe;
        std::memcpy(r, &id, 4);
        EditPlayerRecord master{};
        for (int32_t k = 0; k < kSimEditNameUnits; ++k) {
            master.name[k] = static_cast<uint16_t>(u'A' + k);  // 18 units, no terminator
        }
        master.age = 21;
        std::memcpy(r + sizeof(SquadMember), &master, sizeof master);
        std::memcpy(r + 704, photo.data(), photo.size());
    }
    const uint16_t forged = 0x0800;  // width 2048
    std::memcpy(&image[SaveRecordListScreen::kEditStride + 704 + 28], &forged, 2);
    auto* s = AddScreen<SaveRecordListScreen>();
    Start(*s);
    s->SetEditPlayers(image);
    s->BuildRows();
    ASSERT_NE(s->RowText(0, 0), nullptr);
    EXPECT_EQ(std::u16string(s->RowText(0, 0)), u"ABCDEFGHIJKLMNOPQR");
    EXPECT_GE(s->RowPhotoTexture(0), 0);
    EXPECT_TRUE(s->RowInUse(1));
    EXPECT_EQ(s->RowPhotoTexture(1), -1);
}

}  // namespace
