// The versus match mission on two handhelds in two processes over loopback (the test starts its
// own binary again as the peer), with scripted screens in place of the versus menus: name
// entry, lobby (invite or accept), regulation, club choice, result and continue. Both sides
// must agree on the side order, the seeds, the match set-up and squads after the second
// exchange, and the result; the continue choice 0 plays the same clubs again without the
// set-up screens, and the quit choice returns to the title hub.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/PadScript.h"
#include "platform/net/Net.h"
#include "platform/sdk/Md5.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusMatch.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/app/TaskManager.h"
#include "standard/app/VersusExchange.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/MenuCtrl.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

extern char** environ;

namespace {

struct Script {
    bool lead = false;
    bool badClub = false;  // the lead picks club 238
    int32_t continues = 0;
    int32_t opened[8] = {};  // 0 name, 1 lobby, 2 regulation, 3 club, 4 result, 5 continue
};
Script gScript;

MissionVersusMatch* Mission() {
    return gMissionManager != nullptr
               ? dynamic_cast<MissionVersusMatch*>(gMissionManager->GetCurrent())
               : nullptr;
}

// A screen that runs `step` each frame until it answers true, then closes.
class ScriptedCtrl : public MenuCtrl {
  public:
    ScriptedCtrl(TaskBase* owner, CHeap* heap, int32_t which)
        : MenuCtrl(owner, heap), which_(which) {}
    void Start() override {
        started_ = true;
        ++gScript.opened[which_];
    }
    int32_t Update() override {
        if (!started_) {
            return 1;
        }
        if (!Step() && ++frames_ < 3000) {
            return 2;
        }
        PopAndCloseScreens();
        return 3;
    }

  private:
    bool Step() {
        CTaskAdhoc* link = CTaskAdhoc::Find();
        MissionVersusMatch* m = Mission();
        switch (which_) {
            case 1: {
                AdhocPeerRecord rec[16];
                if (peer_ < 0 && gScript.lead && link->GetPeers(rec) > 0) {
                    peer_ = rec[0].id;
                    link->Invite(peer_);
                } else if (peer_ < 0 && !gScript.lead && link->GetRequestingPeer(rec) == 1) {
                    peer_ = rec[0].id;
                    link->Accept(peer_);
                }
                if (peer_ >= 0 && link->GetPeerStatus(peer_) <= 1) {
                    link->SetPartner(peer_);
                    return true;
                }
                return false;
            }
            case 2: {
                // The side as the side exchange settled it; B 1, C 2, D 1, E 2.
                uint8_t record[132] = {};
                const int32_t words[5] = {0, 1, 2, 1, 2};
                std::memcpy(record, words, sizeof words);
                int32_t side = 0;
                m->GetRegulation(&side, nullptr);
                m->SetRegulation(side, record);
                return true;
            }
            case 3: {
                VersusBlock* block = sim_vsmatch_block();
                VersusSideImage& own = block->sides[block->own_side];
                sim_build_versus_image(own);
                // Both bring their built club (the own-club alias); the lead's bad choice is 238.
                own.club_record.club_id = gScript.lead && gScript.badClub ? 238 : kSimOwnClubAlias;
                return true;
            }
            case 5:
                m->SetContinueChoice(gScript.continues++ == 0 ? 0 : 3);
                return true;
            default:
                return true;
        }
    }

    int32_t which_;
    int32_t frames_ = 0;
    int32_t peer_ = -1;
    bool started_ = false;
};

template <int N>
class Ctrl : public ScriptedCtrl {
  public:
    Ctrl(TaskBase* owner, CHeap* heap) : ScriptedCtrl(owner, heap, N) {}
};

using Digest = std::array<uint8_t, 16>;

std::string Hex(const void* data, size_t size) {
    Digest d{};
    sceMd5Digest(static_cast<const uint8_t*>(data), static_cast<uint32_t>(size), d.data());
    std::string s;
    char b[3];
    for (uint8_t x : d) {
        std::snprintf(b, sizeof b, "%02x", x);
        s += b;
    }
    return s;
}

bool Blank(const uint8_t* data, size_t size) {
    if (data == nullptr) {
        return true;
    }
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            return false;
        }
    }
    return true;
}

// Both clubs' rebuilt images: each built club's large emblem drawn from its design into its
// side's slot, and a face in both face slots.
std::string ImagesLine() {
    const uint32_t size = EditEmblemManager::GetEmblemImageSize();
    std::string line = "images";
    for (int32_t slot = 0; slot < 2; ++slot) {
        const uint8_t* large = gEditEmblemManager->GetEmblemImage(slot);
        line += " " + Hex(large, size);
        line += Blank(large + 32, size - 32) ? " blank" : " drawn";
        line += gEditFaceManager->GetFaceImage(slot) != nullptr ? " face" : " noface";
    }
    return line;
}

struct Report {
    int32_t ownSide = -1;
    std::vector<std::string> lines;  // per match: seeds draw, set-up, squads, result
    int32_t titleKind = -1;
};

Report RunSide(const uint8_t* mac, const std::string& portBase, bool lead, bool badClub) {
    Report report;
    FreshPlatform("4");
    // The images of both clubs: the emblem parts and the face file.
    const std::string disc = (AppRoot() / "disc").string();
    EXPECT_TRUE(stdfix::writeDiscFileById(disc, 22, stdfix::sampleEmblemPartFile()));
    for (const auto& [id, data] : stdfix::installSetFiles()) {
        if (id == 32) {
            EXPECT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    host::HostOptions o = host::options();
    char text[40];
    std::snprintf(text, sizeof text, "mac=%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    o.settings.push_back(text);
    o.settings.push_back("adhoc_port_base=" + portBase);
    host::setOptions(o);
    host::resetNet();
    gScript = Script{};
    gScript.lead = lead;
    gScript.badClub = badClub;
    // Cross now and then answers a system dialog (the loss seen when the other side quits).
    std::string pad;
    for (int v = 0; v < 40000; v += 12) {
        pad += std::to_string(v) + "-" + std::to_string(v + 2) + " CROSS\n";
    }
    host::PadScript padScript;
    std::string error;
    EXPECT_TRUE(padScript.parse(pad, error)) << error;
    host::setPadScript(padScript);
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        RegisterMenuController<Ctrl<0>>("MenuCtrl_NetInputName");
        RegisterMenuController<Ctrl<1>>("MenuCtrl_NetAdhocLobby");
        RegisterMenuController<Ctrl<2>>("MenuCtrl_NetAdhocRegulation");
        RegisterMenuController<Ctrl<3>>("MenuCtrl_SettingSave");
        RegisterMenuController<Ctrl<4>>("MenuCtrl_MatchResult");
        RegisterMenuController<Ctrl<5>>("MenuCtrl_NetContinue");
        BuildSeasonStartState();
        app.Frame();
        gMissionManager->Request(13);
        int32_t lastPhase = -1;
        bool started = false;
        for (int frame = 0; frame < 6000; ++frame) {
            app.Frame();
            MissionVersusMatch* m = Mission();
            if (m == nullptr) {
                if (started) {
                    report.titleKind = gMissionManager->GetCurrent() != nullptr
                                           ? gMissionManager->GetCurrent()->kind
                                           : -1;
                    break;
                }
                continue;
            }
            started = true;
            if (m->phase != lastPhase) {
                VersusBlock* block = sim_vsmatch_block();
                if (m->phase == 3) {
                    report.ownSide = block->own_side;
                    // Streams 0..6 seeded alike: a draw of each.
                    uint32_t draws[7];
                    for (int s = 0; s < 7; ++s) {
                        draws[s] = RandomStreams::Next(s);
                    }
                    report.lines.push_back("draws " + Hex(draws, sizeof draws));
                    report.lines.push_back(ImagesLine());
                }
                if (m->phase == 7) {
                    MatchDayHeader setup = *sim_match_day_header();
                    // The side numbers are each machine's own view: the rest is shared.
                    std::memset(setup.side_codes, 0, 8);
                    report.lines.push_back("setup " + Hex(&setup, sizeof setup));
                    report.lines.push_back("squads " +
                                           Hex(sim_match_squads(), 2 * sizeof(SquadRecord)));
                }
                if (m->phase == 14) {
                    report.lines.push_back("result " + Hex(sim_match_result_block(), 64));
                }
                lastPhase = m->phase;
            }
        }
    });
    host::resetNet();
    host::setPadScript(host::PadScript{});
    return report;
}

const uint8_t kMacA[6] = {0x02, 0, 0, 0, 0, 0x1A};
const uint8_t kMacB[6] = {0x02, 0, 0, 0, 0, 0x1B};

void WriteReport(const std::string& path, const Report& r) {
    std::ofstream f(path);
    f << r.ownSide << "\n" << r.titleKind << "\n";
    for (const std::string& l : r.lines) {
        f << l << "\n";
    }
}

Report ReadReport(const std::string& path) {
    Report r;
    std::ifstream f(path);
    f >> r.ownSide >> r.titleKind;
    std::string line;
    std::getline(f, line);
    while (std::getline(f, line)) {
        r.lines.push_back(line);
    }
    return r;
}

int Reap(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 12000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        const timespec step{0, 10000000};
        nanosleep(&step, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

pid_t SpawnPeer(const std::string& portBase, const std::string& reportPath, bool badClub) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.push_back("VERSUS_PEER_PORT_BASE=" + portBase);
    env.push_back("VERSUS_PEER_REPORT=" + reportPath);
    env.push_back(std::string("VERSUS_PEER_BAD_CLUB=") + (badClub ? "1" : "0"));
    std::vector<char*> envp;
    for (std::string& s : env) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=VersusMatchTwoProcess.PeerSide";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

std::string PortBase() {
    return std::to_string(20000 + (getpid() % 300) * 128);
}

TEST(VersusMatchTwoProcess, BothSidesPlayTheSameMatchTwice) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath, false);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, false);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    EXPECT_EQ(own.ownSide, 0);  // equal choices: the lower MAC takes side 0
    EXPECT_EQ(peer.ownSide, 1);
    EXPECT_EQ(own.lines.size(), 10u);  // two matches
    EXPECT_EQ(own.lines, peer.lines);
    ASSERT_GE(own.lines.size(), 2u);
    EXPECT_EQ(own.lines[1].find("blank"), std::string::npos) << own.lines[1];
    EXPECT_EQ(own.lines[1].find("noface"), std::string::npos) << own.lines[1];
    EXPECT_EQ(gScript.opened[0], 1);  // name, lobby and club choice once for both matches
    EXPECT_EQ(gScript.opened[1], 1);
    EXPECT_EQ(gScript.opened[3], 1);
    EXPECT_EQ(gScript.opened[4], 2);
    EXPECT_EQ(gScript.opened[5], 2);
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

// Club 238 after the club choice: that side goes back to the title hub; the other, waiting at
// the first barrier, sees the link go and follows after its dialog.
TEST(VersusMatchTwoProcess, AnInvalidClubEndsTheVersusFlow) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath, true);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, true);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    EXPECT_TRUE(own.lines.empty());
    EXPECT_TRUE(peer.lines.empty());
    EXPECT_EQ(gScript.opened[3], 1);
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

TEST(VersusMatchTwoProcess, PeerSide) {
    const char* portBase = std::getenv("VERSUS_PEER_PORT_BASE");
    const char* path = std::getenv("VERSUS_PEER_REPORT");
    if (portBase == nullptr || path == nullptr) {
        GTEST_SKIP() << "the peer process of VersusMatchTwoProcess.BothSidesPlayTheSameMatchTwice";
    }
    const char* bad = std::getenv("VERSUS_PEER_BAD_CLUB");
    const Report r = RunSide(kMacB, portBase, false, bad != nullptr && bad[0] == '1');
    WriteReport(path, r);
}

}  // namespace
