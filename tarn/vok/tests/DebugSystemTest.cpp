#include "tarn/vok/DebugSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/yq/YqTag.h"

namespace {

int g_reported = 0;

// Not a tail call, so the return address lies inside this function.
__attribute__((noinline)) void reportFromHere() {
    g_reported += ErrorDialogPrintf(3, "x");
}

class DebugSystemTest : public KdTestBase {};

TEST_F(DebugSystemTest, ReportsCountFromZeroWithCodeAndCallSite) {
    TaskSystem sys;
    Task root(&sys);
    EXPECT_EQ(ErrorDialogPrintf(650, "%d", 5), 0);  // no debug system yet: dropped
    DebugSystemLink();
    KdProcessEntry* entry = KdProcessEntry::Find("DebugSystem");
    ASSERT_NE(entry, nullptr);
    Task* t = entry->Factory()(&root, "DebugSystem", 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(DebugSystem::GetInstance(), t);
    EXPECT_NE(t->GetStatus() & Task::kStatusReady, 0u);
    EXPECT_EQ(t->GetFlags() & (Task::kSkipPhase1 | Task::kSkipDraw | Task::kSkipDerivedA), 0u);

    std::string out = capture([] { EXPECT_EQ(ErrorDialogPrintf(650, "%d", 5), 1); });
    EXPECT_NE(out.find("**** ErrorDialog: ID=0, CODE=650, PC="), std::string::npos) << out;
    EXPECT_NE(out.find(", 5 ****"), std::string::npos) << out;
    out = capture([] { ErrorDialogPrintf(10026, "%d", 7); });
    EXPECT_NE(out.find("ID=1, CODE=10026"), std::string::npos) << out;

    // A 200-character message is cut at 115.
    const std::string longText(200, 'x');
    out = capture([&] { ErrorDialogPrintf(1, "%s", longText.c_str()); });
    EXPECT_NE(out.find(", " + std::string(115, 'x') + " ****"), std::string::npos) << out;
    EXPECT_EQ(out.find(std::string(116, 'x')), std::string::npos);

    delete t;
    EXPECT_EQ(DebugSystem::GetInstance(), nullptr);
    EXPECT_EQ(ErrorDialogPrintf(650, "%d", 5), 0);
}

TEST_F(DebugSystemTest, PcIsTheCallersAddress) {
    TaskSystem sys;
    Task root(&sys);
    DebugSystem ds(&root);
    const std::string out = capture([] { reportFromHere(); });
    const size_t at = out.find("PC=");
    ASSERT_NE(at, std::string::npos);
    const unsigned long pc = std::stoul(out.substr(at + 3), nullptr, 16);
    // Relative to the program image (the same in every run of the binary).
    const uint32_t self = YqCodeAddress(reinterpret_cast<const void*>(&reportFromHere));
    // The call site lies inside the reporting function, close after its start.
    EXPECT_GT(pc, self);
    EXPECT_LT(pc - self, 0x400ul);
}

}  // namespace
