/*
 * Checks the system parameter calls against host settings given as key=value strings. The
 * fixture's helpers install an option set, reset the parameters and read values back through the
 * guest calls, while a host-side checker judges the same settings and reports an error text. The
 * two sides treat a bad setting differently: the checker refuses it, but a query still succeeds
 * and gives the default. The last test reads and changes the language and button through the
 * impose calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "platform/utility/SystemParam.h"

namespace {

class SystemParam : public ::testing::Test {
  protected:
    // The options outlive a test, so an empty set is put back for whatever runs next.
    void TearDown() override { use({}); }
    // The reset has to follow setOptions, so that later queries answer from the new settings.
    static void use(std::vector<std::string> settings) {
        host::HostOptions o;
        o.settings = std::move(settings);
        host::setOptions(o);
        host::resetSystemParams();
    }
    static int get(int id) {
        // No test expects -99, so a call that returns 0 without writing its result still fails the
        // comparison.
        int v = -99;
        EXPECT_EQ(sceUtilityGetSystemParamInt(id, &v), 0) << id;
        return v;
    }
};

TEST_F(SystemParam, DefaultsAndSettings) {
    use({});
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_LANGUAGE), PSP_SYSTEMPARAM_LANGUAGE_JAPANESE);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_UNKNOWN), PSP_SYSTEMPARAM_BUTTON_CIRCLE);
    // The time zone counts minutes from UTC: 540 is nine hours ahead, and the -300 further down is
    // five hours behind.
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_TIMEZONE), 540);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL), 0);
    char name[128];
    EXPECT_EQ(sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, name, 64), 0);
    EXPECT_STREQ(name, "Player");

    use({"language=english", "confirm_button=cross", "timezone=-300", "adhoc_channel=6",
         "nickname=Kōji"});
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_LANGUAGE), PSP_SYSTEMPARAM_LANGUAGE_ENGLISH);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_UNKNOWN), PSP_SYSTEMPARAM_BUTTON_CROSS);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_TIMEZONE), -300);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL), 6);
    EXPECT_EQ(sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, name, 64), 0);
    EXPECT_STREQ(name, "Kōji");
    // Cut to the buffer, never inside a character ("ō" is two bytes).
    EXPECT_EQ(sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, name, 3), 0);
    // A size of 3 leaves two bytes besides the terminator. "K" takes one, and the two-byte
    // character no longer fits, so it is dropped whole.
    EXPECT_STREQ(name, "K");
    std::string error;
    EXPECT_TRUE(host::checkSystemParamSettings(error)) << error;

    // Plain numbers are taken as well as names. 11 is the highest language, since 12 is refused in
    // the next test.
    use({"language=11", "confirm_button=1"});
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_LANGUAGE), 11);
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_UNKNOWN), 1);
}

TEST_F(SystemParam, BadIdsAndBadSettings) {
    int v = 0;
    char s[8];
    EXPECT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, &v),
              kErrorSystemParamFail);
    EXPECT_EQ(sceUtilityGetSystemParamInt(42, &v), kErrorSystemParamFail);
    EXPECT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_LANGUAGE, nullptr),
              kErrorSystemParamFail);
    EXPECT_EQ(sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_INT_LANGUAGE, s, 8),
              kErrorSystemParamFail);
    EXPECT_EQ(sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, s, 0),
              kErrorSystemParamFail);

    for (const char* bad : {"language=klingon", "language=12", "confirm_button=2",
                            "adhoc_channel=3", "timezone=9999", "date_format=x"}) {
        // One bad setting is installed at a time, so the error text must name exactly that one.
        use({bad});
        std::string error;
        EXPECT_FALSE(host::checkSystemParamSettings(error)) << bad;
        EXPECT_EQ(error, std::string("bad --set ") + bad);
    }
    use({"confirm_button=2"});
    EXPECT_EQ(get(PSP_SYSTEMPARAM_ID_INT_UNKNOWN), 0);  // the default
}

// The ad hoc network's host settings are keys the program takes; a lockstep port is checked.
TEST_F(SystemParam, AdhocSettingsAreTakenAndTheLockstepPortChecked) {
    std::string error;
    EXPECT_TRUE(host::checkSettingKeys({"mac=02:00:00:00:00:01", "adhoc_port_base=31000",
                                        "adhoc_address=127.0.0.1", "adhoc_lockstep=31500"},
                                       error))
        << error;
    // These are the two ends of the port range; the next loop goes one past each end and adds a
    // value that is not a number.
    for (const char* good : {"adhoc_lockstep=1024", "adhoc_lockstep=65535"}) {
        use({good});
        EXPECT_TRUE(host::checkSystemParamSettings(error)) << good;
    }
    for (const char* bad : {"adhoc_lockstep=1023", "adhoc_lockstep=65536", "adhoc_lockstep=x1"}) {
        use({bad});
        EXPECT_FALSE(host::checkSystemParamSettings(error)) << bad;
        EXPECT_EQ(error, std::string("bad --set ") + bad + ": a port 1024..65535");
    }
}

TEST_F(SystemParam, ImposeLanguageMode) {
    use({"language=english", "confirm_button=cross"});
    int lang = -1, button = -1;
    EXPECT_EQ(sceImposeGetLanguageMode(&lang, &button), 0);
    EXPECT_EQ(lang, 1);
    EXPECT_EQ(button, 1);
    EXPECT_EQ(sceImposeSetLanguageMode(0, 0), 0);
    EXPECT_EQ(sceImposeGetLanguageMode(&lang, &button), 0);
    EXPECT_EQ(lang, 0);
    EXPECT_EQ(button, 0);
    // Each refused call has one argument just out of range: languages end at 11 and buttons at 1.
    EXPECT_EQ(sceImposeSetLanguageMode(12, 0), kErrorImposeInvalidValue);
    EXPECT_EQ(sceImposeSetLanguageMode(0, 2), kErrorImposeInvalidValue);
    EXPECT_EQ(sceImposeGetLanguageMode(nullptr, &button), kErrorImposeInvalidValue);
}

}  // namespace
