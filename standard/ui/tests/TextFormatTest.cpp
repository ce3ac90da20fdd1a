#include <gtest/gtest.h>

#include <string>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The sample static text pack handed to the file manager as file 434 (unit words 3 "C",
// 4 "M", 5 "O", 12 "p").
class TextFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        pack_ = stdfix::staticTextPack();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
        file_ = new FileBase;
        char path[kFileIdPathSize];
        FilePathById(path, kStaticTextFile);
        file_->InitFromMemory(path, pack_.data(), MemRootHeap(kHeapInstance), 0,
                              static_cast<int32_t>(pack_.size()));
        gFileManager->AddFile(nullptr, file_);
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
        }
        GetMemoryManager().Term();
    }
    stdfix::Bytes pack_;
    FileBase* file_ = nullptr;
};

}  // namespace

TEST_F(TextFormatTest, MoneyAndSignedCounts) {
    using Formatter = void (*)(char16_t*, size_t, int32_t);
    const struct {
        Formatter format;
        int32_t value;
        const char16_t* text;
    } cases[] = {
        {FormatMoney, 12345, u"1O2345MC"},
        {FormatMoney, 10000, u"1O0000MC"},
        {FormatMoney, -12345, u"-1O2345MC"},
        {FormatMoney, 500, u"500MC"},
        {FormatMoneyOrNone, 500, u"500MC"},
        {FormatCurrency, 123456, u"12M3456C"},
        {FormatCurrency, -5, u"-5C"},
        {FormatSignedLargeCount12, -12345, u"-1M2345p"},
        {FormatSignedLargeCount12, 12345, u"+1M2345p"},
        {FormatSignedLargeCount12, 0, u"0p"},
        {FormatSignedCount12, 7, u"+7p"},
        {FormatSignedCount12, -7, u"-7p"},
        {FormatCountUnit12, 42, u"42p"},
        {FormatInt, -3, u"-3"},
    };
    for (const auto& c : cases) {
        char16_t out[32];
        c.format(out, 32, c.value);
        EXPECT_EQ(std::u16string(out), c.text) << c.value;
    }
    char16_t out[32];
    FormatLargeCount12(out, 32, 4000000000u);
    EXPECT_EQ(std::u16string(out), u"400000M0000p");
    // Word 32 is not in the sample table: the table's blank answer alone.
    FormatMoneyOrNone(out, 32, 0);
    EXPECT_EQ(std::u16string(out), std::u16string(SysMsgTable4Text(32)));
}

TEST_F(TextFormatTest, AShortBufferIsCutAndTerminated) {
    char16_t out[6] = {1, 1, 1, 1, 1, 0x7777};
    FormatMoney(out, 5, -12345);
    EXPECT_EQ(std::u16string(out), u"-1O2");
    EXPECT_EQ(out[5], 0x7777);
    // The signed count passes through its 10-unit work buffer: a longer count is cut there.
    char16_t wide[32];
    FormatSignedCount12(wide, 32, -1234567890);
    EXPECT_EQ(std::u16string(wide), u"-12345678");
    char16_t one[1] = {0x7777};
    FormatInt(one, 1, 99);
    EXPECT_EQ(one[0], 0);
    FormatInt(nullptr, 0, 1);
}

TEST(TextFormat, PaletteColours) {
    const struct {
        int32_t index;
        float rgba[4];
    } cases[] = {
        {0, {255, 191, 191, 255}}, {74, {191, 0, 90, 255}}, {83, {0, 0, 0, 255}},
        {200, {0, 0, 0, 255}},     {-1, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        float out[4];
        GetPaletteColor(out, c.index);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(out[k], c.rgba[k]) << c.index << " " << k;
        }
    }
    EXPECT_EQ(PaletteColorWord(77), 0xffffffffu);
}
