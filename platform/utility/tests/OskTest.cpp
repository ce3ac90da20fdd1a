/*
 * Runs the on-screen keyboard dialog on scripted input and checks the text, result and status
 * sequence it hands back to the guest. The fixture feeds one script to both the pad and the
 * keyboard, and turns the zero-terminated guest output into a string that can be compared. Each
 * typed case starts from a fresh machine, builds its blocks in guest memory, starts the dialog and
 * lets pump() carry it through to shutdown.
 */
#include <string>

#include "platform/ctrl/PadScript.h"
#include "platform/utility/Osk.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

class Osk : public utiltest::UtilityTest {
  protected:
    // The keyboard reads the same script as the pad.
    void type(const std::string& text) {
        pad(text);
        host::PadScript s;
        std::string error;
        ASSERT_TRUE(s.parse(text, error)) << error;
        host::setKeyboardScript(s);
    }
    // The text ends at the first zero unit, so the buffer must hold one; an empty field gives an
    // empty string.
    static std::u16string units(const uint16_t* p) {
        std::u16string s;
        while (*p != 0)
            s.push_back(static_cast<char16_t>(*p++));
        return s;
    }
};

// Typed text from the script comes back within the field's sets and limit.
TEST_F(Osk, ReturnsTypedTextWithinItsLimit) {
    struct Case {
        const char* name;
        const char* script;
        int inputType, limit;
        const char16_t* expected;
        int result;
    };
    // With a limit of 8, "Tarou Yamada" keeps five letters, the space and "Ya". Input type 12
    // drops the space, the digits and the "!" from "Kōji 12!". Result 2 stands for entered text,
    // even an empty one, 1 for a cancel and 0 for a confirm with nothing typed.
    const Case cases[] = {
        {"typed and entered", "3 TEXT \"Tarou Yamada\"\n6 START\n", 0, 8, u"Tarou Ya", 2},
        {"entered with confirm", "3 TEXT \"Ken\"\n6 CIRCLE\n", 0, 20, u"Ken", 2},
        {"Latin letters only", "3 TEXT \"Kōji 12!\"\n6 START\n", 12, 20, u"Kōji", 2},
        {"kana and kanji only", "3 TEXT \"たなか太郎ABC\"\n6 START\n", 0xD000, 20, u"たなか太郎",
         2},
        {"typed empty", "3 TEXT \"\"\n6 START\n", 0, 20, u"", 2},
        {"untouched", "6 START\n", 0, 20, u"Init", 0},
        {"cancelled keeps the initial text", "3 TEXT \"abc\"\n6 CROSS\n", 0, 20, u"Init", 1},
        {"the last text counts", "3 TEXT \"one\"\n4 TEXT \"two\"\n6 START\n", 0, 20, u"two", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        type(c.script);
        auto* params = guestAlloc<SceUtilityOskParams>(sizeof(SceUtilityOskParams));
        auto* field = guestAlloc<SceUtilityOskData>(sizeof(SceUtilityOskData));
        auto* desc = guestAlloc<uint16_t>(64 * 2);
        auto* init = guestAlloc<uint16_t>(128 * 2);
        // Sizes are in bytes: 129 units of two bytes, one unit more than the outtextlength of 128
        // set below.
        auto* out = guestAlloc<uint16_t>(129 * 2);
        const std::u16string d = u"名前", i = u"Init";
        std::copy(d.begin(), d.end(), desc);
        std::copy(i.begin(), i.end(), init);
        params->base.size = 64;
        params->datacount = 1;
        params->data = guest::GuestPtr<SceUtilityOskData>(field);
        field->unk_00 = 1;
        field->language = 1;
        field->inputtype = c.inputType;
        field->lines = 1;
        field->unk_24 = 1;
        field->desc = guest::GuestPtr<uint16_t>(desc);
        field->intext = guest::GuestPtr<uint16_t>(init);
        field->outtextlength = 128;
        field->outtext = guest::GuestPtr<uint16_t>(out);
        field->outtextlimit = c.limit;
        ASSERT_EQ(sceUtilityOskInitStart(params), 0);
        EXPECT_EQ(pump({sceUtilityOskGetStatus, sceUtilityOskUpdate, sceUtilityOskShutdownStart}),
                  (std::vector<int>{1, 2, 3, 4, 0}));
        EXPECT_EQ(field->result, c.result);
        EXPECT_EQ(units(out), std::u16string(c.expected));
    }
}

TEST_F(Osk, RefusesBadBlocks) {
    auto* params = guestAlloc<SceUtilityOskParams>(sizeof(SceUtilityOskParams));
    auto* field = guestAlloc<SceUtilityOskData>(sizeof(SceUtilityOskData));
    params->base.size = 60;
    EXPECT_EQ(sceUtilityOskInitStart(params), static_cast<int>(0x80110004));
    params->base.size = 64;
    params->datacount = 1;
    EXPECT_EQ(sceUtilityOskInitStart(params), static_cast<int>(0x80110003));  // no field
    params->data = guest::GuestPtr<SceUtilityOskData>(field);
    field->outtextlength = 16;
    field->outtext = guest::GuestPtr<uint16_t>::fromAddress(0x200);  // outside guest memory
    EXPECT_EQ(sceUtilityOskInitStart(params), static_cast<int>(0x80110003));
    // A buffer length that runs past the end of guest memory.
    field->outtext = guest::GuestPtr<uint16_t>(guestAlloc<uint16_t>(32));
    // At two bytes a unit this is 0xFFFFFFFE bytes, so a valid start address alone must not be
    // enough to pass.
    field->outtextlength = 0x7FFFFFFF;
    EXPECT_EQ(sceUtilityOskInitStart(params), static_cast<int>(0x80110003));
    // The status is still 0 after the four refusals: a refused start leaves no dialog running.
    EXPECT_EQ(sceUtilityOskGetStatus(), 0);
}

}  // namespace
