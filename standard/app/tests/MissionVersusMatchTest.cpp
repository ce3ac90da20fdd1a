// The versus match mission alone on the ad hoc link: without a peer the link never opens, so
// the loss is reported (the text dialog after four more frames, no error code being set) and
// the mission goes back to the title hub. The regulation record and the abort paths.
#include "standard/app/MissionVersusMatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ctrl/PadScript.h"
#include "platform/net/Net.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"

namespace {

TEST(MissionVersusMatch, RegulationRecordAndAbort) {
    MissionVersusMatch m;
    uint8_t out[132];
    int32_t side = 7;
    m.GetRegulation(&side, out);
    int32_t first = 0;
    std::memcpy(&first, out, 4);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(side, 0);
    uint8_t record[132];
    for (int i = 0; i < 132; ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    m.SetRegulation(1, record);
    m.GetRegulation(&side, out);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(std::memcmp(out, record, 132), 0);
    m.Abort();  // not linked: no disconnect
    EXPECT_EQ(m.linkState, 0);
    EXPECT_EQ(m.phase, 16);
}

TEST(MissionVersusMatch, ALinkThatNeverOpensShowsTheTextDialogThenTheTitle) {
    FreshPlatform("4");
    host::resetNet();
    // Cross now and then answers the system dialog.
    std::string pad;
    for (int v = 0; v < 20000; v += 12) {
        pad += std::to_string(v) + "-" + std::to_string(v + 2) + " CROSS\n";
    }
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse(pad, error)) << error;
    host::setPadScript(script);
    struct Seen {
        int32_t frame;
        int32_t linkState;
        int32_t setupStep;
    };
    std::vector<Seen> seen;
    int32_t dialogFrame = -1;
    int32_t lossFrame = -1;
    int32_t titleKind = -1;
    RunInApp([&](AppSystem& app) {
        app.Frame();
        gMissionManager->Request(13);
        for (int32_t frame = 0; frame < 1200; ++frame) {
            app.Frame();
            auto* m = dynamic_cast<MissionVersusMatch*>(gMissionManager->GetCurrent());
            if (m == nullptr) {
                if (!seen.empty()) {
                    titleKind = gMissionManager->GetCurrent() != nullptr
                                    ? gMissionManager->GetCurrent()->kind
                                    : -1;
                    break;
                }
                continue;
            }
            if (seen.empty() || seen.back().linkState != m->linkState ||
                seen.back().setupStep != m->setupStep) {
                seen.push_back({frame, m->linkState, m->setupStep});
            }
            if (m->linkState == 3 && lossFrame < 0) {
                lossFrame = frame;
            }
            if (m->linkState == 4 && dialogFrame < 0) {
                dialogFrame = frame;
            }
        }
    });
    ASSERT_FALSE(seen.empty());
    // The name screen, the connection, the lobby, then the link that never opens.
    bool reachedLink = false;
    for (const Seen& s : seen) {
        reachedLink = reachedLink || s.setupStep == 9;
    }
    EXPECT_TRUE(reachedLink);
    ASSERT_GE(lossFrame, 0);
    EXPECT_EQ(dialogFrame - lossFrame, 4);
    EXPECT_EQ(titleKind, 2);
    host::setPadScript(host::PadScript{});
}

}  // namespace
