/*
 * Checks the two error message tables and the report hook. A table answers lookups from its init
 * call until its own term call, with null for a gap or a code past its end. Reports are gathered
 * through a hook that appends to a file-wide list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/sv/SvError.h"

namespace {

std::vector<std::pair<int, int>> g_reports;
// The hook receives no context argument, so what it is given has to be kept in a global.
void record(int severity, int code) {
    g_reports.emplace_back(severity, code);
}

TEST(SvError, EveryCodeIsFoundThroughItsBucketChain) {
    SvInitErrorTables();
    SvInitObjectErrorTable();
    for (int code = 1; code <= 107; ++code) {
        const bool absent = code == 46 || code == 47 || code == 90;
        EXPECT_EQ(SvFindErrorMessage(code) == nullptr, absent) << code;
    }
    EXPECT_EQ(SvFindErrorMessage(108), nullptr);
    EXPECT_EQ(SvFindErrorMessage(109), nullptr);  // the sentinel is not linked
    for (int code = 1; code <= 153; ++code)
        EXPECT_NE(SvFindObjectErrorMessage(code), nullptr) << code;
    EXPECT_EQ(SvFindObjectErrorMessage(154), nullptr);
    EXPECT_STREQ(SvFindErrorMessage(38), "Pointer information data is not found.");
    EXPECT_STREQ(SvFindErrorMessage(41), "Bad chunk resolve information data.");
    EXPECT_STREQ(SvFindObjectErrorMessage(11), "Entry work allocation failed.");
    EXPECT_STREQ(SvFindObjectErrorMessage(137), "Bad primitive vertex count.");
    SvTermErrorTables();
    EXPECT_EQ(SvFindErrorMessage(38), nullptr);
    SvTermObjectErrorTable();
    EXPECT_EQ(SvFindObjectErrorMessage(11), nullptr);
}

TEST(SvError, ReportsReachOnlyAnInstalledHook) {
    SvInitErrorTables();
    g_reports.clear();
    SvReportError(3, 41);  // no hook after start-up: nothing happens
    EXPECT_TRUE(g_reports.empty());
    SvSetErrorHook(record);
    SvReportError(1, 38);
    // Unhook before the assertions: a failing ASSERT returns at once and would leave the hook
    // installed for later tests.
    SvSetErrorHook(nullptr);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], std::make_pair(1, 38));
}

}  // namespace
