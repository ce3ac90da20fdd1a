/*
 * Drives the pad server with scripted input and checks what a client sees frame by frame, then
 * covers refused calls and the vibration server. The run helper starts a guest thread that waits
 * for the vertical blank, updates the server and records one sample, and the host-side test
 * inspects the samples once the scheduler has finished. Server pointers are global, so creation
 * and destruction order matters: clients and the vibration server need a pad server to exist
 * first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqVibrate.h"
#include "tarn/yq/tests/YqTestSupport.h"

namespace {

// One sample per server update. portX and portY come from the server's port, rawX and heldX from
// the client's axis 1, so values before and after the client's filtering can be compared.
struct Frame {
    uint32_t current, pressed, released, repeat;
    int16_t portX, portY, rawX, heldX;
    bool valid;
};

class YqPadTest : public YqTestBase {
  protected:
    void SetUp() override {
        host::resetPlatform();
        host::startDisplay();
        YqTestBase::SetUp();
    }
    void TearDown() override {
        // A test may end with its pad server still running, as the one for refused calls does; it
        // is destroyed before the base fixture is torn down.
        if (g_pYqPadServer)
            YqPadDestroyServer();
        YqTestBase::TearDown();
    }
    void script(const std::string& text) {
        host::PadScript s;
        std::string error;
        // A failed ASSERT leaves only this helper, so the test body would go on without the
        // script.
        ASSERT_TRUE(s.parse(text, error)) << error;
        host::setPadScript(s);
    }
    // Runs `frames` frames on a guest thread: wait for the vertical blank, update the server,
    // record the client.
    std::vector<Frame> run(int frames, const std::function<void(YqPadClient&)>& setup = {}) {
        std::vector<Frame> out;
        host::startGuestThread("pad", [&] {
            YqPadCreateServer();
            // Built after the server, because a client created without one is marked as failed.
            YqPadClient client(0);
            if (setup)
                setup(client);
            for (int i = 0; i < frames; ++i) {
                sceDisplayWaitVblankStart();
                // Updating the server also refreshes the client, so its state is read afterwards
                // without a client update of its own.
                YqPadUpdate();
                YqPadPort& p = g_pYqPadServer->Port(0);
                out.push_back({client.GetCurrent(), client.GetPressed(), client.GetReleased(),
                               client.GetRepeat(), p.axisX, p.axisY, client.Axis(1).raw,
                               client.Axis(1).held, (p.flags & YqPadPort::kValid) != 0});
            }
            YqPadDestroyServer();
            return 0;
        });
        // The samples are written while the scheduler runs, so out is complete only after this
        // call. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return out;
    }
    // Index of the first sample with the bit set, or -1. Tests search for the press instead of
    // assuming that a script frame number equals a sample index.
    static int firstWith(const std::vector<Frame>& f, uint32_t bit) {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].current & bit)
                return int(i);
        return -1;
    }
};

TEST_F(YqPadTest, HeldButtonRepeatsAfterTheDelayAtTheInterval) {
    script("10-49 CROSS\n");
    auto f = run(70);
    int start = firstWith(f, kYqPadButton10);
    ASSERT_GE(start, 0);
    EXPECT_EQ(f[start].pressed & kYqPadButton10, kYqPadButton10);
    std::vector<int> repeats;
    for (int i = start; i < start + 40; ++i)
        if (f[i].repeat & kYqPadButton10)
            repeats.push_back(i - start + 1);
    // Counted from 1 at the press: the press itself reports, the first repeat follows 27 frames
    // later, and the next ones come after 3, 4 and 4 frames.
    EXPECT_EQ(repeats, (std::vector<int>{1, 28, 31, 35, 39}));
    // Script frames 10 to 49 hold the button for 40 samples, so the release falls on start + 40.
    EXPECT_EQ(f[start + 40].released & kYqPadButton10, kYqPadButton10);
    // Cross and circle give their combined bit.
    EXPECT_TRUE(f[start].current & 0x2000000);
}

TEST_F(YqPadTest, StickAxesDeadZoneThresholdAndHysteresis) {
    script(
        "5 LX=255 LY=0\n"
        "15 LX=0 LY=255\n"
        "25 LX=138 LY=128\n"
        "35 LX=198\n"
        "36 LX=200\n"
        "37 LX=203\n");
    auto f = run(45, [](YqPadClient& c) { c.RequestAnalog(); });
    auto at = [&](int frame) { return f[frame]; };
    // x = sx - 128, y = 128 - sy.
    int i = 0;
    while (i < 45 && f[i].portX != 127)
        ++i;
    ASSERT_LT(i, 45);
    // Flipping Y shifts its range to -127 through 128: LY=0 gives 128 and LY=255 gives -127.
    EXPECT_EQ(at(i).portY, 128);
    EXPECT_TRUE(at(i).current & 0x20000);  // right
    EXPECT_TRUE(at(i).current & 0x4000);   // up
    while (i < 45 && f[i].portX != -128)
        ++i;
    ASSERT_LT(i, 45);
    EXPECT_EQ(at(i).portY, -127);
    EXPECT_TRUE(at(i).current & 0x10000);  // left
    EXPECT_TRUE(at(i).current & 0x8000);   // down
    while (i < 45 && f[i].portX != 10)
        ++i;
    ASSERT_LT(i, 45);
    EXPECT_EQ(at(i).rawX, 0);  // inside the dead zone: the centre
    EXPECT_EQ(at(i).current & 0x30000, 0u);
    while (i < 45 && f[i].portX != 70)
        ++i;
    // LX values 198, 200 and 203 come on successive frames and give 70, 72 and 75, so two more
    // samples must exist.
    ASSERT_LT(i + 2, 45);
    EXPECT_EQ(at(i).heldX, 70);
    EXPECT_TRUE(at(i).current & 0x20000);
    EXPECT_EQ(at(i + 1).rawX, 72);
    EXPECT_EQ(at(i + 1).heldX, 70);  // a change of 2 does not move the held value
    // 75 is 5 away from the held 70, and this time the held value follows.
    EXPECT_EQ(at(i + 2).heldX, 75);
}

TEST_F(YqPadTest, HomeInvalidatesThePortAndTheFirstFrameAfterHasNoPresses) {
    script(
        "50 CROSS\n"
        "60 CROSS HOME\n"
        "63 CROSS\n"
        "81 -\n");
    auto f = run(90);
    int start = firstWith(f, kYqPadButton10);
    ASSERT_GE(start, 0);
    int home = start;
    while (home < 90 && f[home].valid)
        ++home;
    ASSERT_LT(home, 90);
    EXPECT_EQ(f[home].current, 0u);
    int back = home;
    while (back < 90 && !f[back].valid)
        ++back;
    ASSERT_LT(back + 1, 90);
    EXPECT_TRUE(f[back].current & kYqPadButton10);
    // Cross stays down through HOME, so it is current again at once, but a port that has just
    // become valid reports no press. The frame after has none either, because the button was
    // already down.
    EXPECT_EQ(f[back].pressed, 0u);
    EXPECT_EQ(f[back + 1].pressed, 0u);
}

TEST_F(YqPadTest, SwapFlagExchangesCrossAndCircle) {
    script("3-20 CROSS\n");
    // The setup function runs once the server exists and before the first update, so the swap
    // covers the whole run.
    auto f = run(25, [](YqPadClient&) { YqPadSetSwap(1); });
    EXPECT_GE(firstWith(f, kYqPadButton20), 0);
    EXPECT_LT(firstWith(f, kYqPadButton10), 0);
}

TEST_F(YqPadTest, ServersAndClientsRefuseWhatTheyCannotServe) {
    testing::internal::CaptureStdout();
    {
        // The client, the update and the vibration server are tried before a pad server exists,
        // and each has to fail for that reason.
        YqPadClient orphan(0);
        EXPECT_TRUE(orphan.IsFailed());
        EXPECT_EQ(YqPadUpdate(), 0);
        EXPECT_EQ(YqVibrateCreateServer(), 0);
        ASSERT_EQ(YqPadCreateServer(), 1);
        EXPECT_EQ(YqPadCreateServer(), 0);
        YqPadClient wrongPort(1);
        EXPECT_TRUE(wrongPort.IsFailed());
        EXPECT_EQ(wrongPort.Update(), 0);
        EXPECT_EQ(YqKeyboardUpdate(), 0);
        EXPECT_EQ(YqKeyboardCreateServer(), 1);
        EXPECT_EQ(YqKeyboardCreateServer(), 0);
        EXPECT_EQ(YqKeyboardDestroyServer(), 1);
        EXPECT_EQ(YqMouseDestroyServer(), 0);
        EXPECT_EQ(_VibrateControlerGet(1), nullptr);
    }
    std::string log = testing::internal::GetCapturedStdout();
    // The messages are searched in the joined output, so their order is not checked. The two pad
    // server lines that differ in their first letter are separate messages.
    for (const char* line :
         {"Pad server does not exist.", "pad server does not exist.",
          "[YqVibrate] Pad server is not found. cannot init vibrate server.",
          "pad server already exists.", "Illegal port number.", "keyboard server does not exist.",
          "Keybord Server already exist.", "mouse server does not exist.",
          "[YqVibrate] _VibrateControlerGet() arg range error."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(g_pYqVibrateServer, nullptr);
}

TEST_F(YqPadTest, VibrationPresetsPlayRepeatAndAreTakenOver) {
    script("0 -\n");
    // Declared before heap, so the memory outlives the heap built in it.
    PartitionBlock block(0x10000);
    std::optional<YqHeap> heap;
    heap.emplace(block.data(), block.size(), 16);
    YqSetDefaultHeap(&*heap);
    host::startGuestThread("vib", [] {
        YqPadCreateServer();
        YqPadUpdate();
        EXPECT_EQ(YqVibrateCreateServer(), 1);
        EXPECT_EQ(g_pYqVibrateServer->AddPreset(8, 3), 1);
        YqVibrateClient a, b;
        a.Play(8, 2);
        int frames = 0;
        YqVibrateUpdate();
        EXPECT_TRUE(a.flags & YqVibrateClient::kActive);
        // The limit of 50 ends the loop even if the client never finishes.
        while ((a.flags & YqVibrateClient::kActive) && frames < 50) {
            YqVibrateUpdate();
            ++frames;
        }
        EXPECT_TRUE(a.flags & YqVibrateClient::kFinished);
        EXPECT_EQ(a.repeatsDone, 2);
        EXPECT_GE(frames, 5);
        a.Play(8, 1);
        YqVibrateUpdate();
        // b starts the same preset while a is still playing; after two updates a is marked as
        // taken over and b is the active one.
        b.Play(8, 1);
        YqVibrateUpdate();
        YqVibrateUpdate();
        EXPECT_TRUE(a.flags & YqVibrateClient::kTakenOver);
        EXPECT_TRUE(b.flags & YqVibrateClient::kActive);
        testing::internal::CaptureStdout();
        EXPECT_EQ(_VibrateControlerGet(0)->Play(99), -1);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Preset ID 99 is not found."),
                  std::string::npos);
        // The vibration server can only be created on top of a pad server, so it is taken down
        // first.
        YqVibrateDestroyServer();
        YqPadDestroyServer();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

}  // namespace
