// The versus match mission alone on the ad hoc link: without a peer the link never opens, so
// the loss is reported (the error dialog of the group's code, or without one the text dialog
// after four more frames) and the mission goes back to the title hub. The regulation record
// and the abort paths.
#include "standard/app/MissionVersusMatch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/PadScript.h"
#include "platform/net/Net.h"
#include "platform/utility/MsgDialog.h"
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

// What the system message dialog was started with (the real dialog runs behind it).
struct ShownDialog {
    int32_t starts = 0;
    uint32_t mode = 0xffffffffu;
    uint32_t errorValue = 0;
};
ShownDialog gShown;

MsgDialogApi RecordingDialogApi() {
    MsgDialogApi api;
    api.initStart = [](void* params) {
        const auto* p = static_cast<const SceUtilityMsgDialogParams*>(params);
        ++gShown.starts;
        gShown.mode = p->mode;
        gShown.errorValue = p->errorValue;
        return sceUtilityMsgDialogInitStart(static_cast<SceUtilityMsgDialogParams*>(params));
    };
    api.update = [](int frames) { return sceUtilityMsgDialogUpdate(frames); };
    api.abort = []() { return sceUtilityMsgDialogAbort(); };
    api.shutdownStart = []() { return sceUtilityMsgDialogShutdownStart(); };
    api.getStatus = []() { return sceUtilityMsgDialogGetStatus(); };
    return api;
}

struct LossRun {
    bool reachedLink = false;  // set-up step 9 (the data connection) seen
    int32_t seenFrame = -1;    // link state 2 (the loss seen)
    int32_t lossFrame = -1;    // link state 3 (reporting it)
    int32_t dialogFrame = -1;  // link state 4
    int32_t titleKind = -1;
};

// The mission alone from request 21 until it leaves, with these host settings.
LossRun RunAlone(const std::vector<std::string>& settings) {
    FreshPlatform("4");
    host::HostOptions o = host::options();
    for (const std::string& s : settings) {
        o.settings.push_back(s);
    }
    host::setOptions(o);
    host::resetNet();
    gShown = ShownDialog{};
    // Cross now and then answers the system dialog.
    std::string pad;
    for (int v = 0; v < 20000; v += 12) {
        pad += std::to_string(v) + "-" + std::to_string(v + 2) + " CROSS\n";
    }
    host::PadScript script;
    std::string error;
    EXPECT_TRUE(script.parse(pad, error)) << error;
    host::setPadScript(script);
    LossRun run;
    RunInApp([&](AppSystem& app) {
        app.Frame();
        TaskManager::SetMsgDialogApi(RecordingDialogApi());
        gMissionManager->Request(13);
        bool started = false;
        for (int32_t frame = 0; frame < 1200; ++frame) {
            app.Frame();
            auto* m = dynamic_cast<MissionVersusMatch*>(gMissionManager->GetCurrent());
            if (m == nullptr) {
                if (started) {
                    run.titleKind = gMissionManager->GetCurrent() != nullptr
                                        ? gMissionManager->GetCurrent()->kind
                                        : -1;
                    break;
                }
                continue;
            }
            started = true;
            run.reachedLink = run.reachedLink || m->setupStep == 9;
            if (m->linkState == 2 && run.seenFrame < 0) {
                run.seenFrame = frame;
            }
            if (m->linkState == 3 && run.lossFrame < 0) {
                run.lossFrame = frame;
            }
            if (m->linkState == 4 && run.dialogFrame < 0) {
                run.dialogFrame = frame;
            }
        }
    });
    host::setPadScript(host::PadScript{});
    TaskManager::SetMsgDialogApi(MsgDialogApi{});
    return run;
}

TEST(MissionVersusMatch, ALinkThatNeverOpensShowsTheTextDialogThenTheTitle) {
    const LossRun run = RunAlone({});
    // The name screen, the connection, the lobby, then the link that never opens.
    EXPECT_TRUE(run.reachedLink);
    ASSERT_GE(run.lossFrame, 0);
    EXPECT_EQ(run.dialogFrame - run.lossFrame, 4);
    EXPECT_EQ(gShown.starts, 1);
    EXPECT_EQ(gShown.mode, 1u);  // text
    EXPECT_EQ(run.titleKind, 2);
}

// With every port of the channel taken the group cannot open: the group-control library
// reports its busy code, and the loss shows that code's error dialog at once.
TEST(MissionVersusMatch, AGroupErrorShowsTheErrorDialogOfItsCode) {
    const uint16_t base = 47300;
    std::vector<int> taken;
    for (int port = base; port < base + 96; ++port) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);  // one already in use stays taken
        taken.push_back(fd);
    }
    const LossRun run = RunAlone({"adhoc_port_base=" + std::to_string(base)});
    for (int fd : taken) {
        close(fd);
    }
    EXPECT_FALSE(run.reachedLink);
    ASSERT_GE(run.seenFrame, 0);
    EXPECT_EQ(run.lossFrame, -1);  // no frames of waiting
    EXPECT_EQ(run.dialogFrame - run.seenFrame, 1);
    EXPECT_EQ(gShown.starts, 1);
    EXPECT_EQ(gShown.mode, 0u);  // error
    EXPECT_EQ(gShown.errorValue, 0x80410B10u);
    EXPECT_EQ(run.titleKind, 2);
}

}  // namespace
