/*
 * Checks the text builders for money, counts, round names and stage names, and the palette colour
 * lookup. The fixture brings up the memory manager and a file manager that holds a sample text
 * pack, because the formatters take their unit words from it. Tables of cases then call a
 * formatter with a buffer, its size and a value, and compare the whole string. Expected names are
 * mostly put together from the same message tables, so those cases check which entries are chosen
 * and in what order, not their wording. The palette test needs none of this and runs without the
 * fixture.
 */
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
        // The root heap used below comes from the memory manager, so Init has to run before the
        // file manager and the file are created.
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
            // The inner block ends the heap scope before Term runs, so the scope is not closed on
            // a memory manager that has already shut down.
            HeapScope scope(MemRootHeap(kHeapInstance));
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
        }
        GetMemoryManager().Term();
    }
    // The file is set up from a pointer into these bytes, so they are a member and stay in place
    // for the whole test.
    stdfix::Bytes pack_;
    FileBase* file_ = nullptr;
};

}  // namespace

// Digits are grouped by ten thousand and the lower group keeps its zeros: 10000 money is 1, O,
// 0000, then MC. Below 10000 the group word is left out, as in 500MC. The signed forms write a
// plus for positive values but no sign for 0.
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
    // 4000000000 does not fit in int32_t, so this formatter takes an unsigned value and can't
    // share the case table. 4000000000 / 10000 gives 400000 before the M and 0000 after it.
    FormatLargeCount12(out, 32, 4000000000u);
    EXPECT_EQ(std::u16string(out), u"400000M0000p");
    // Word 32 is not in the sample table: the table's blank answer alone.
    FormatMoneyOrNone(out, 32, 0);
    EXPECT_EQ(std::u16string(out), std::u16string(SysMsgTable4Text(32)));
}

TEST_F(TextFormatTest, AShortBufferIsCutAndTerminated) {
    // The last unit is a guard outside the size passed in. With size 5 there is room for four
    // characters and the terminator, so -1O2345MC becomes -1O2.
    char16_t out[6] = {1, 1, 1, 1, 1, 0x7777};
    FormatMoney(out, 5, -12345);
    EXPECT_EQ(std::u16string(out), u"-1O2");
    EXPECT_EQ(out[5], 0x7777);
    // The signed count passes through its 10-unit work buffer: a longer count is cut there.
    char16_t wide[32];
    // Ten units hold nine characters and the terminator, so the sign and eight digits remain and
    // the unit word is lost, although wide has room for 32.
    FormatSignedCount12(wide, 32, -1234567890);
    EXPECT_EQ(std::u16string(wide), u"-12345678");
    // With room for one unit, the terminator takes it and no digit is written.
    char16_t one[1] = {0x7777};
    FormatInt(one, 1, 99);
    EXPECT_EQ(one[0], 0);
    // A null buffer of size 0 must be accepted without a write; there is no result to compare, so
    // getting past the call is the check.
    FormatInt(nullptr, 0, 1);
}

TEST_F(TextFormatTest, RoundAndStageNames) {
    // Wrapping the text in a string makes the comparisons go by content and not by pointer.
    auto text = [](const char16_t* t) { return std::u16string(t); };
    const std::u16string t18_1 = text(SysMsgTable18Text(1));
    const std::u16string t16_73 = text(SysMsgTable16Text(73));
    const std::u16string w13 = text(SysMsgTable4Text(13));
    // For kind 4, rounds 3, 6 and 9 give word 42 followed by 4, 8 and 16. Kinds 0 and 3 fall back
    // to the round number and word 13 when the round has no name of its own.
    const struct {
        int32_t kind, round, count;
        std::u16string expected;
    } rounds[] = {
        {1, 1, 4, text(SysMsgTable18Text(12))},
        {1, 2, 4, text(SysMsgTable18Text(11))},
        {3, 3, 4, t18_1 + t16_73},
        {3, 2, 4, u"2" + w13},  // the count text stays
        {4, 1, 1, u"1" + text(SysMsgTable18Text(5)) + t16_73},
        {4, 2, 5, text(SysMsgTable18Text(9))},
        {4, 3, 5, text(SysMsgTable4Text(42)) + u"4"},
        {4, 6, 5, text(SysMsgTable4Text(42)) + u"8"},
        {4, 9, 5, text(SysMsgTable4Text(42)) + u"16"},
        {0, 1, 3, text(SysMsgTable18Text(4))},
        {0, 7, 9, u"7" + w13},
    };
    for (const auto& r : rounds) {
        char16_t out[64];
        FormatRoundName(out, 64, r.kind, r.round, r.count);
        EXPECT_EQ(std::u16string(out), r.expected) << r.kind << "/" << r.round;
    }
    const std::u16string w16 = text(SysMsgTable4Text(16));
    const std::u16string w17 = text(SysMsgTable4Text(17));
    // In kind 2, stage 1 and stage 5 of 5 have words of their own, while stage 3 is numbered
    // between words 16 and 17.
    const struct {
        int32_t kind, stage, count;
        std::u16string expected;
    } stages[] = {
        {3, 2, 5, w16 + u"2" + w17},
        {4, 5, 5, text(SysMsgTable18Text(8))},
        {4, 4, 5, text(SysMsgTable18Text(7))},
        {4, 2, 5, u"2" + text(SysMsgTable4Text(21))},
        {2, 1, 5, text(SysMsgTable16Text(100))},
        {2, 5, 5, text(SysMsgTable16Text(101))},
        {2, 3, 5, w16 + u"3" + w17},
    };
    for (const auto& st : stages) {
        char16_t out[64];
        FormatStageName(out, 64, st.kind, st.stage, st.count);
        EXPECT_EQ(std::u16string(out), st.expected) << st.kind << "/" << st.stage;
    }
    // Without a season archive the competition's kind reads 0.
    char16_t out[64];
    FormatCompetitionRound(out, 64, 2, 1, 3);
    // The part after the prefix equals the row for kind 0, round 1, count 3 in the rounds table
    // above.
    EXPECT_EQ(std::u16string(out), u"T12-2 " + text(SysMsgTable18Text(4)));
    FormatCompetitionStage(out, 64, 1, 4, 2, 5, 1);
    EXPECT_EQ(std::u16string(out),
              u"T12-1 2" + text(SysMsgTable4Text(21)) + text(SysMsgTable33Text(1)));
    FormatCompetitionStage(out, 64, 1, 4, 2, 5, 2);
    EXPECT_EQ(std::u16string(out), u"T12-1 2" + text(SysMsgTable4Text(21)));
    // Kind 7 yields no stage name, and then the extra word from table 33 is left out too, although
    // the last argument is 1 again.
    FormatCompetitionStage(out, 64, 1, 7, 2, 5, 1);
    EXPECT_EQ(std::u16string(out), u"T12-1 ");
}

// Components run from 0 to 255 even though they are floats. Indices 83, 200 and -1 all answer
// opaque black, so a caller gets a usable colour for them.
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
