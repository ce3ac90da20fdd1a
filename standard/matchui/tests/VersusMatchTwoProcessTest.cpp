// The versus match mission on two handhelds in two processes over loopback (the test starts its
// own binary again as the peer), with scripted screens in place of the versus menus: name
// entry, lobby (invite or accept), regulation, result and continue. The club choice is the real
// save menu reading a versus team from the stick, written there by tools/versussave. Both sides
// must agree on the side order, the seeds, the match set-up and squads after the second
// exchange, and the result; the continue choice 0 plays the same clubs again without the
// set-up screens, and the quit choice returns to the title hub.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/net/Net.h"
#include "platform/net/tests/NetTestHelpers.h"
#include "platform/sdk/Md5.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusMatch.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/VersusExchange.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/MatchSceneSource.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/menu/system/MenuCtrl_NetAdhocLobby.h"
#include "standard/menu/system/MenuCtrl_NetAdhocRegulation.h"
#include "standard/menu/system/MenuCtrl_NetContinue.h"
#include "standard/menu/system/MenuCtrl_SettingSave.h"
#include "standard/menu/system/NetLobbyScreens.h"
#include "standard/menu/system/NetRegulationScreens.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSceneHooks.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/MenuCtrl.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"
#include "tools/stdfixtures/VersusSetupFixtures.h"
#include "tools/versussave/VersusSave.h"

namespace {

struct Script {
    bool lead = false;
    // The lead's club choice: 0 reads its versus team, 1 cancels it (club 0 stays), 2 reads a
    // damaged team of club 238 (a stand-in: the game's save refuses to write that club).
    int32_t badClub = 0;
    bool realMenus = false;  // the real lobby, regulation and continue menus, driven by the pad
    // With the real menus: the other side's program stops at its first invitation question (1)
    // or when the rules have reached it (2).
    int32_t peerStops = 0;
    int32_t continues = 0;
    // 0 name, 1 lobby, 2 regulation, 3 club, 4 result, 5 continue, 6 pre-match menu
    int32_t opened[8] = {};
};
Script gScript;
// The match watched (with its overlays, one engine step an update and the in-match exchanges)
// rather than played through at once.
bool gWatched = false;
// This side's updates with the match task playing (state 2).
int32_t gPlayingUpdates = 0;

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
            case 0:
                if (gScript.realMenus) {
                    // The name the name entry keeps in the versus profile.
                    const char16_t* name = gScript.lead ? u"Alpha" : u"Bravo";
                    SystemSaveRecord* profile = SaveSystemRecord();
                    std::memset(profile->text, 0, sizeof profile->text);
                    for (int i = 0; name[i] != 0; ++i) {
                        profile->text[i] = name[i];
                    }
                }
                return true;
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
            case 2:
                // The rules as the regulation stores them: extra time 2, foreign slots 1, scene
                // skip 1, match speed 2 (set-up values B 1, C 2, D 1, E 2).
                sim_vsmatch_set_value_a(2);
                sim_vsmatch_set_value_b(1);
                sim_vsmatch_set_record_a(1);
                sim_vsmatch_set_record_b(2);
                return true;
            case 3: {
                VersusBlock* block = sim_vsmatch_block();
                VersusSideImage& own = block->sides[block->own_side];
                sim_build_versus_image(own);
                own.club_record.club_id = 238;
                return true;
            }
            case 6: {
                // Before the match the lead's player picks its other line-up set: the change
                // must reach the other side with the second exchange.
                if (gScript.lead) {
                    SquadRecord& own = sim_match_squads()[sim_vsmatch_block()->own_side];
                    own.active_lineup = 1 - own.active_lineup;
                }
                return true;
            }
            case 5:
                // A watched match is played once.
                m->SetContinueChoice(gScript.continues++ == 0 && !gWatched ? 0 : 3);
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

// ---- The pad of the real set-up menus ----

// The pad bit of a logical button (the order of the input manager's buttons).
uint32_t PadBit(int32_t button) {
    const uint32_t bits[12] = {PSP_CTRL_CROSS,    PSP_CTRL_CIRCLE,   PSP_CTRL_SQUARE,
                               PSP_CTRL_TRIANGLE, PSP_CTRL_UP,       PSP_CTRL_DOWN,
                               PSP_CTRL_LEFT,     PSP_CTRL_RIGHT,    PSP_CTRL_START,
                               PSP_CTRL_SELECT,   PSP_CTRL_LTRIGGER, PSP_CTRL_RTRIGGER};
    return button >= 0 && button < 12 ? bits[button] : 0;
}

std::string Utf8(const char16_t* t) {
    std::string s;
    for (int i = 0; t != nullptr && t[i] != 0; ++i) {
        s.push_back(t[i] < 0x80 ? static_cast<char>(t[i]) : '?');
    }
    return s;
}

std::string Words(const int32_t* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += " " + std::to_string(v[i]);
    }
    return s;
}

template <size_t N>
std::string Name(const uint16_t (&units)[N]) {
    std::string s;
    for (size_t i = 0; i < N && units[i] != 0; ++i) {
        s.push_back(units[i] < 0x80 ? static_cast<char>(units[i]) : '?');
    }
    return s;
}

// The edit players of both match squads as the match reads them: id, the name and face
// setting of the record the id looks up, the member's first ability.
std::string EditsLine() {
    std::string line = "edits";
    for (int32_t side = 0; side < 2; ++side) {
        for (const SquadMember& m : sim_match_squads()[side].members) {
            if (!sim_is_edit_player_id(m.player_id) &&
                !sim_is_edit_player_with_face_id(m.player_id)) {
                continue;
            }
            const EditPlayerRecord* r = sim_edit_player_master(m.player_id);
            line += " " + std::to_string(side) + ":" + std::to_string(m.player_id) + ":" +
                    Name(r->name) + ":" + std::to_string(r->face_settings[0]) + ":" +
                    std::to_string(m.params[0]);
        }
    }
    return line;
}

uint32_t gHeld = 0;

// Presses what the menu on top waits for, as a player would: the lead invites and leads, the
// other side refuses the first invitation and accepts the second. What both saw goes to the
// report: the names listed, the questions and notices, the role, the rules stored (only after
// the sync) and the continue choices.
class MenuPlayer {
  public:
    explicit MenuPlayer(std::vector<std::string>* lines) : lines_(lines) {}

    // The buttons held in the coming frame.
    uint32_t Step() {
        if (released_ == 0) {
            released_ = 1;
            return 0;
        }
        ++frames_;
        MenuCtrl* top = Top();
        const bool ours = dynamic_cast<MenuCtrl_NetAdhocLobby*>(top) != nullptr ||
                          dynamic_cast<MenuCtrl_NetAdhocRegulation*>(top) != nullptr ||
                          dynamic_cast<MenuCtrl_NetContinue*>(top) != nullptr ||
                          dynamic_cast<MenuCtrl_SettingSave*>(top) != nullptr;
        // The link's loss shows a system dialog over everything, once past the club choice.
        MissionVersusMatch* m = Mission();
        if (m != nullptr && m->linkState >= 2 && m->linkState <= 4 &&
            !(m->phase == 0 && (m->setupStep == 14 || m->setupStep == 15))) {
            if (frames_ % 12 == 0) {
                released_ = 0;
                return PSP_CTRL_CROSS;
            }
            return 0;
        }
        if (!ours) {
            Leave();
            // Cross now and then answers a system dialog, as the scripted runs do.
            if (frames_ % 12 == 0) {
                released_ = 0;
                return PSP_CTRL_CROSS;
            }
            return 0;
        }
        const PadState* pad = top->GetPadState();
        enter_ = pad != nullptr ? PadBit(pad->enter) : PSP_CTRL_CIRCLE;
        cancel_ = pad != nullptr ? PadBit(pad->cancel) : PSP_CTRL_CROSS;
        uint32_t press = 0;
        if (auto* lobby = dynamic_cast<MenuCtrl_NetAdhocLobby*>(top)) {
            press = Lobby(*lobby);
        } else if (auto* reg = dynamic_cast<MenuCtrl_NetAdhocRegulation*>(top)) {
            press = Regulation(*reg);
        } else if (auto* cont = dynamic_cast<MenuCtrl_NetContinue*>(top)) {
            press = Continue(*cont);
        } else if (auto* save = dynamic_cast<MenuCtrl_SettingSave*>(top)) {
            press = SaveMenu(*save);
        }
        if (press != 0) {
            released_ = 0;
        }
        return press;
    }

    // The program stops here (the other side's loss).
    bool Stopped() const { return stopped_; }
    // The run has ended: what the last menu left.
    void Finish() { Leave(); }

  private:
    static MenuCtrl* Top() {
        auto* menu = static_cast<TaskMenu*>(gTaskManager->GetTask(1));
        return menu != nullptr && menu->Current() != nullptr ? menu->Current()->controller
                                                             : nullptr;
    }
    // A menu of ours has gone: what it left behind.
    void Leave() {
        // The menu itself may be gone with its mission: only what it noted is read.
        if (lobby_ != nullptr) {
            std::string shown = "lobby";
            for (int32_t m : lobbyShown_) {
                shown += " " + std::to_string(m);
            }
            lines_->push_back(shown);
            if (Mission() != nullptr) {
                int32_t role = -1;
                Mission()->GetRegulation(&role, nullptr);
                lines_->push_back("role " + std::to_string(role));
            }
            lobby_ = nullptr;
        }
        if (reg_ != nullptr) {
            const VersusBlock* b = sim_vsmatch_block();
            if (b != nullptr && regState_ == 9) {
                const int32_t rules[4] = {b->value_a, b->value_b, b->record_a, b->record_b};
                lines_->push_back("rules" + Words(rules, 4) +
                                  (heldUntilSync_ ? " after sync" : ""));
            } else {
                // States 5 to 8: the summary and the wait for the other side at the sync.
                lines_->push_back(regState_ >= 5 && regState_ <= 8
                                      ? std::string("regulation left at the summary or sync")
                                      : "regulation left in state " + std::to_string(regState_));
            }
            reg_ = nullptr;
        }
        if (cont_ != nullptr) {
            if (Mission() != nullptr) {
                lines_->push_back("choice " + std::to_string(Mission()->continueChoice));
            }
            cont_ = nullptr;
        }
    }
    uint32_t Lobby(MenuCtrl_NetAdhocLobby& c) {
        if (lobby_ != &c) {
            Leave();
            lobby_ = &c;
            ++lobbies_;
        }
        lobbyShown_.assign(c.Shown(), c.Shown() + c.ShownCount());
        auto* list = static_cast<NetLobbyPeerList*>(c.GetScreen(c.PeerListHandle()));
        const bool unreached =
            std::find(lobbyShown_.begin(), lobbyShown_.end(), 15) != lobbyShown_.end();
        switch (c.GetState()) {
            case 2:
                // After a peer was not reached, the lead leaves the versus mode.
                if (gScript.lead && unreached) {
                    return c.IsScreenStatus(c.PeerListHandle(), 3) ? cancel_ : 0;
                }
                if (gScript.lead && c.IsScreenStatus(c.PeerListHandle(), 3) && list != nullptr &&
                    list->PeerCount() > 0) {
                    if (!listedNoted_) {
                        listedNoted_ = true;
                        lines_->push_back("listed " + Utf8(list->RowName(0)));
                    }
                    return enter_;
                }
                if (!gScript.lead && list != nullptr && list->PeerCount() > 0 && !listedNoted_) {
                    listedNoted_ = true;
                    lines_->push_back("listed " + Utf8(list->RowName(0)));
                }
                return 0;
            case 4:
                return c.IsScreenStatus(c.PromptHandle(), 3) ? enter_ : 0;
            case 10:
                if (!c.IsScreenStatus(c.PromptHandle(), 3)) {
                    return 0;
                }
                if (gScript.peerStops == 1) {
                    stopped_ = true;
                    return 0;
                }
                // The first invitation of the first lobby is refused.
                return ++asked_ == 1 ? cancel_ : enter_;
            case 13:
            case 15:
                return c.IsScreenStatus(c.NoticeHandle(), 3) ? enter_ : 0;
            case 18:
                return gScript.lead && unreached ? cancel_ : 0;
            case 19:
            case 21:
                return c.IsScreenStatus(c.PromptHandle(), 3) ? enter_ : 0;
            default:
                return 0;
        }
    }
    uint32_t Regulation(MenuCtrl_NetAdhocRegulation& c) {
        if (reg_ != &c) {
            Leave();
            reg_ = &c;
            ++regulations_;
            heldUntilSync_ = true;
            summaryNoted_ = false;
            // Marks the rules' words: nothing may store them before the sync.
            VersusBlock* b = sim_vsmatch_block();
            b->value_a = b->value_b = b->record_a = b->record_b = -7;
            waited_ = 0;
        }
        const VersusBlock* b = sim_vsmatch_block();
        regState_ = c.GetState();
        if (c.GetState() < 9 && (b->value_a != -7 || b->record_b != -7)) {
            heldUntilSync_ = false;
        }
        if (gScript.peerStops == 2 && !gScript.lead && c.GetState() == 6) {
            stopped_ = true;
            return 0;
        }
        switch (c.GetState()) {
            case 2: {
                const int32_t row = c.CurrentRow();
                // The second regulation: match speed 2 on row 3, then the confirm row.
                if (regulations_ == 2 && c.Values()[3] != 2) {
                    if (row < 3) {
                        return PSP_CTRL_DOWN;
                    }
                    return row == 3 ? PSP_CTRL_RIGHT : PSP_CTRL_UP;
                }
                if (regulations_ == 2 && !speedNoted_) {
                    speedNoted_ = true;
                    auto* grid = static_cast<NetRegulationGrid*>(c.GetScreen(c.RuleGridHandle()));
                    lines_->push_back("speed shown " + Utf8(grid->texts.Text(4)));
                }
                if (row < 4) {
                    return PSP_CTRL_DOWN;
                }
                return c.IsScreenStatus(c.RuleGridHandle(), 3) ? enter_ : 0;
            }
            case 6: {
                if (!c.IsScreenStatus(c.SummaryHandle(), 3)) {
                    return 0;
                }
                // The other side confirms late, so that the lead waits at the sync.
                if (!gScript.lead && ++waited_ < 40) {
                    return 0;
                }
                auto* sum = static_cast<NetRegulationSummary*>(c.GetScreen(c.SummaryHandle()));
                if (!summaryNoted_) {
                    summaryNoted_ = true;
                    lines_->push_back("summary " + Utf8(sum->texts.Text(0)) + " " +
                                      Utf8(sum->texts.Text(1)) + " " + Utf8(sum->texts.Text(2)) +
                                      " " + Utf8(sum->texts.Text(3)) + " " +
                                      Utf8(sum->texts.Text(4)));
                }
                return enter_;
            }
            default:
                return 0;
        }
    }
    // The club choice: the save menu of the versus teams. Enter picks the first slot, answers
    // the question and the notice after the read; or cancel at the list and yes to leaving.
    uint32_t SaveMenu(MenuCtrl_SettingSave& c) {
        if (save_ != &c) {
            Leave();
            save_ = &c;
            ++gScript.opened[3];
            saveCancelled_ = false;
        }
        if (gScript.lead && gScript.badClub == 1) {
            if (!saveCancelled_ && c.GetState() == 19 && c.IsScreenStatus(c.SlotListHandle(), 3)) {
                saveCancelled_ = true;
                return cancel_;
            }
            if (saveCancelled_ && c.GetState() == 31 && c.IsScreenStatus(c.PromptHandle(), 3)) {
                return enter_;
            }
            return 0;
        }
        return frames_ % 6 == 0 ? enter_ : 0;
    }
    uint32_t Continue(MenuCtrl_NetContinue& c) {
        if (cont_ != &c) {
            Leave();
            cont_ = &c;
            ++continues_;
            cancelled_ = false;
        }
        if (c.GetState() != 1 || !c.IsScreenStatus(c.MenuHandle(), 3)) {
            return 0;
        }
        const int32_t cursor = c.GetScreenCursor(c.MenuHandle());
        if (continues_ == 1) {
            // Another opponent: row 1.
            return cursor < 1 ? PSP_CTRL_DOWN : enter_;
        }
        // Cancel moves to the last row and stays; enter there leaves.
        if (!cancelled_) {
            cancelled_ = true;
            return cancel_;
        }
        if (!cancelNoted_) {
            cancelNoted_ = true;
            lines_->push_back("cancel row " + std::to_string(cursor) + " state " +
                              std::to_string(c.GetState()));
        }
        return enter_;
    }

    std::vector<std::string>* lines_;
    int32_t frames_ = 0;
    int32_t released_ = 1;
    uint32_t enter_ = 0, cancel_ = 0;
    MenuCtrl_NetAdhocLobby* lobby_ = nullptr;
    MenuCtrl_NetAdhocRegulation* reg_ = nullptr;
    MenuCtrl_NetContinue* cont_ = nullptr;
    MenuCtrl_SettingSave* save_ = nullptr;
    int32_t lobbies_ = 0, regulations_ = 0, continues_ = 0, asked_ = 0, waited_ = 0;
    bool heldUntilSync_ = false, speedNoted_ = false, cancelled_ = false, cancelNoted_ = false;
    bool listedNoted_ = false, summaryNoted_ = false, stopped_ = false, saveCancelled_ = false;
    int32_t regState_ = -1;
    std::vector<int32_t> lobbyShown_;
};

struct Report {
    int32_t ownSide = -1;
    std::vector<std::string> lines;  // per match: seeds draw, set-up, squads, result
    int32_t titleKind = -1;
};

// The versus team the side brings, as the game saves it: the season start's own club under the
// own-club alias named `name`, written into versus slot 0 of a stick folder of its own through
// the game's save task.
std::string WriteVersusStick(const std::u16string& name) {
    const std::string dir = std::string(TEST_TMP_ROOT) + "/versus-stick";
    std::filesystem::remove_all(dir);
    auto image = std::make_unique<VersusSideImage>();
    {
        SeasonWorld world;
        BuildSeasonStartState();
        sim_build_versus_image(*image);
    }
    image->club_record.club_id = kSimOwnClubAlias;
    // Two starters are the maker's edit players (its own ids 0xffff and 55535), each with a
    // record of his own: name, face settings and an ability that tell the two sides apart.
    const std::u16string tag = name.substr(3);
    const LineupSet& set = image->squad.lineups[image->squad.active_lineup];
    const int32_t ids[2] = {0xffff, 55535};
    EditPlayerRecord* records[2] = {&image->edit_player, &image->edit_player_2};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t slot = set.starters[10 - k];
        EXPECT_GE(slot, 0);
        SquadMember& member = image->squad.members[slot < 0 ? 0 : slot];
        member.player_id = ids[k];
        member.params[0] = static_cast<uint8_t>(tag[0] == u'A' ? 71 + k : 81 + k);
        records[k]->player_id = ids[k];
        const std::u16string edit = (k == 0 ? u"EDIT " : u"FACE ") + tag;
        std::vector<uint16_t> units(edit.begin(), edit.end());
        units.push_back(0);
        sim_edit_set_name(*records[k], units.data());
        records[k]->face_settings[0] = static_cast<uint8_t>(tag[0] == u'A' ? 3 + k : 7 + k);
    }
    std::memset(image->club_name, 0, sizeof image->club_name);
    for (size_t i = 0; i < name.size(); ++i) {
        image->club_name[i] = name[i];
    }
    int32_t error = 0;
    EXPECT_TRUE(versussave::writeVersusSave(dir, *image, 0, {}, &error)) << error;
    return dir;
}

Report RunSide(const uint8_t* mac, const std::string& portBase, bool lead, int32_t badClub,
               bool realMenus = false, int32_t peerStops = 0) {
    Report report;
    // The lead brings "VS ALPHA", the other "VS BRAVO".
    const std::string stick = WriteVersusStick(lead ? u"VS ALPHA" : u"VS BRAVO");
    FreshPlatform("4");
    std::filesystem::copy(stick, AppRoot() / "ms",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The images of both clubs: the emblem parts and the face file.
    const std::string disc = (AppRoot() / "disc").string();
    // A watched match plays its scenes: the sample disc's match files, scenes among them.
    if (gWatched) {
        EXPECT_GT(stdfix::writeSampleDiscFiles(disc), 0);
    }
    EXPECT_TRUE(stdfix::writeDiscFileById(disc, 22, stdfix::sampleEmblemPartFile()));
    for (const auto& [id, data] : stdfix::installSetFiles()) {
        if (id == 32) {
            EXPECT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    // The set-up menus' packs and texts.
    for (const auto& [id, data] : stdfix::versusSetupFiles()) {
        EXPECT_TRUE(stdfix::writeDiscFileById(disc, id, data));
    }
    EXPECT_TRUE(stdfix::writeDiscFileById(disc, 260, stdfix::trialMenuPack(260)));
    // The save menu's packs and texts (its icon and picture are resident files).
    for (const auto& [id, data] : stdfix::saveMenuFiles()) {
        EXPECT_TRUE(stdfix::writeDiscFileById(disc, id, data));
    }
    host::HostOptions o = host::options();
    char text[40];
    std::snprintf(text, sizeof text, "mac=%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    o.settings.push_back(text);
    o.settings.push_back("adhoc_port_base=" + portBase);
    // The match on the engine, played through at once unless watched.
    o.settings.push_back(gWatched ? "standard.quick_match=0" : "standard.quick_match=1");
    // A watched match's thousands of frames run in turns, on virtual time.
    if (gWatched) {
        o.settings.push_back("adhoc_lockstep=" + std::to_string(std::stoi(portBase) + 120));
    }
    host::setOptions(o);
    host::resetNet();
    if (gWatched) {
        std::string error;
        EXPECT_TRUE(host::startNetLockstep(error)) << error;
    }
    gScript = Script{};
    gScript.lead = lead;
    gScript.badClub = badClub;
    gScript.realMenus = realMenus;
    gScript.peerStops = peerStops;
    MenuPlayer player(&report.lines);
    // The player drives the save menu (and the real menus) and now and then answers a system
    // dialog (the loss seen when the other side quits).
    gHeld = 0;
    host::setKeyboardButtons([] { return gHeld; });
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        gmsc_install_engine_hooks();
        MatchSceneInstallDecompress();
        RegisterMenuController<Ctrl<0>>("MenuCtrl_NetInputName");
        if (realMenus) {
            RegisterMenuController<MenuCtrl_NetAdhocLobby>("MenuCtrl_NetAdhocLobby");
            RegisterMenuController<MenuCtrl_NetAdhocRegulation>("MenuCtrl_NetAdhocRegulation");
            RegisterMenuController<MenuCtrl_NetContinue>("MenuCtrl_NetContinue");
        } else {
            RegisterMenuController<Ctrl<1>>("MenuCtrl_NetAdhocLobby");
            RegisterMenuController<Ctrl<2>>("MenuCtrl_NetAdhocRegulation");
            RegisterMenuController<Ctrl<5>>("MenuCtrl_NetContinue");
        }
        if (lead && badClub == 2) {
            RegisterMenuController<Ctrl<3>>("MenuCtrl_SettingSave");
        } else {
            RegisterMenuController<MenuCtrl_SettingSave>("MenuCtrl_SettingSave");
        }
        RegisterMenuController<Ctrl<4>>("MenuCtrl_MatchResult");
        RegisterMenuController<Ctrl<6>>("MenuCtrl_MatchBefore");
        BuildSeasonStartState();
        app.Frame();
        gMissionManager->Request(13);
        int32_t lastPhase = -1;
        bool started = false;
        bool engineSaid = false;
        int32_t scenes = 0;
        bool scenePlaying = false;
        for (int frame = 0; frame < (gWatched ? 30000 : realMenus ? 12000 : 6000); ++frame) {
            gHeld = player.Step();
            if (player.Stopped()) {
                break;
            }
            app.Frame();
            MissionVersusMatch* m = Mission();
            if (m == nullptr) {
                if (started) {
                    player.Finish();
                    report.titleKind = gMissionManager->GetCurrent() != nullptr
                                           ? gMissionManager->GetCurrent()->kind
                                           : -1;
                    break;
                }
                continue;
            }
            started = true;
            // The match on the engine, and its length in engine steps.
            if (auto* task = dynamic_cast<TaskMatch*>(gTaskManager->GetTask(6))) {
                gPlayingUpdates += task->GetState() == TaskMatch::Playing ? 1 : 0;
                // The scenes the match played.
                PkbMatchCore* core = task->Engine().GetMatchCore();
                const PkbGmscHooks& gmsc = PkbGmscHookTable();
                const bool playing =
                    core != nullptr && gmsc.isPlaying != nullptr &&
                    core->GetSceneContext()->GetState() == PkbSceneContext::kCreated &&
                    gmsc.isPlaying(*core->GetSceneContext()) != 0;
                scenes += playing && !scenePlaying ? 1 : 0;
                scenePlaying = playing;
                if (task->GetState() == TaskMatch::Finished && !engineSaid) {
                    report.lines.push_back("engine " + std::to_string(task->IsEngineMatch()) + " " +
                                           std::to_string(task->GetEngineSteps()) + " scenes " +
                                           std::to_string(scenes));
                    engineSaid = true;
                }
            } else {
                engineSaid = false;
                scenes = 0;
            }
            if (m->phase != lastPhase) {
                if (m->phase == 5) {
                    // The resident layer of the match lives in the 2D heap, as the match
                    // mission's does: taken from "MODE" it would leave no room for the 3D heap.
                    TaskMenuResident* resident = GetMenuResidentTask();
                    const CHeap* parent = resident != nullptr && resident->HasHeap()
                                              ? resident->ResidentHeap()->Parent()
                                              : nullptr;
                    EXPECT_STREQ(parent != nullptr ? parent->GetName() : "none", "MODE->MT_2D");
                }
                VersusBlock* block = sim_vsmatch_block();
                if (m->phase == 3) {
                    report.ownSide = block->own_side;
                    // Streams 0..6 seeded alike: a draw of each.
                    uint32_t draws[7];
                    for (int s = 0; s < 7; ++s) {
                        draws[s] = RandomStreams::Next(s);
                    }
                    report.lines.push_back("draws " + Hex(draws, sizeof draws));
                    // The day's match table names the match: competition 23, its fixture
                    // record the two versus clubs as home and away.
                    const OwnMatchEntry& entry = sim_own_match_list()[0];
                    report.lines.push_back("table " + std::to_string(entry.competition) + " " +
                                           (entry.fixture != nullptr
                                                ? std::to_string(entry.fixture->home) + " " +
                                                      std::to_string(entry.fixture->away)
                                                : std::string("none")));
                    report.lines.push_back(ImagesLine());
                    // The clubs chosen from the two versus saves.
                    report.lines.push_back("clubs " + Name(block->sides[0].club_name) + " / " +
                                           Name(block->sides[1].club_name));
                }
                if (m->phase == 7) {
                    MatchDayHeader setup = *sim_match_day_header();
                    // The side numbers are each machine's own view: the rest is shared.
                    std::memset(setup.side_codes, 0, 8);
                    report.lines.push_back("setup " + Hex(&setup, sizeof setup));
                    report.lines.push_back("squads " +
                                           Hex(sim_match_squads(), 2 * sizeof(SquadRecord)));
                    report.lines.push_back(EditsLine());
                    report.lines.push_back(
                        "lineups " + std::to_string(sim_match_squads()[0].active_lineup) + " " +
                        std::to_string(sim_match_squads()[1].active_lineup));
                }
                if (m->phase == 14) {
                    report.lines.push_back("result " + Hex(sim_match_result_block(), 64));
                }
                lastPhase = m->phase;
            }
        }
    });
    host::resetNet();
    host::setKeyboardButtons(nullptr);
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
    return nettest::reapPeer(pid, 120000);
}

pid_t SpawnPeer(const std::string& portBase, const std::string& reportPath, bool realMenus = false,
                int32_t peerStops = 0) {
    return nettest::spawnPeerTest(
        "VersusMatchTwoProcess.PeerSide",
        {"VERSUS_PEER_PORT_BASE=" + portBase, "VERSUS_PEER_REPORT=" + reportPath,
         std::string("VERSUS_PEER_REAL_MENUS=") + (realMenus ? "1" : "0"),
         "VERSUS_PEER_STOPS=" + std::to_string(peerStops),
         std::string("VERSUS_PEER_WATCHED=") + (gWatched ? "1" : "0")});
}

std::string PortBase() {
    return std::to_string(20000 + (getpid() % 300) * 128);
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (l.rfind(key, 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}

TEST(VersusMatchTwoProcess, BothSidesPlayTheSameMatchTwice) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, 0);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    EXPECT_EQ(own.ownSide, 0);  // equal choices: the lower MAC takes side 0
    EXPECT_EQ(peer.ownSide, 1);
    EXPECT_EQ(own.lines.size(), 20u);  // two matches
    // Both played on the match engine, each as long on both sides.
    const std::vector<std::string> engine = Starting(own.lines, "engine");
    ASSERT_EQ(engine.size(), 2u);
    for (const std::string& l : engine) {
        EXPECT_EQ(l.rfind("engine 1 ", 0), 0u) << l;
        EXPECT_GT(std::stoi(l.substr(9)), 500) << l;
    }
    ASSERT_GE(own.lines.size(), 4u);
    // Each side's edit players play under that side's ids with their own records, on both
    // machines alike.
    const std::string edits =
        "edits 0:55534:FACE ALPHA:4:72 0:65534:EDIT ALPHA:3:71 "
        "1:55533:FACE BRAVO:8:82 1:65533:EDIT BRAVO:7:81";
    EXPECT_EQ(Starting(own.lines, "edits"), (std::vector<std::string>{edits, edits}));
    EXPECT_EQ(own.lines[1], "table 23 230 231");
    // Each side's club is the team its save menu read from its own stick.
    EXPECT_EQ(own.lines[3], "clubs VS ALPHA / VS BRAVO");
    EXPECT_EQ(own.lines, peer.lines);
    EXPECT_EQ(own.lines[2].find("blank"), std::string::npos) << own.lines[2];
    EXPECT_EQ(own.lines[2].find("noface"), std::string::npos) << own.lines[2];
    EXPECT_EQ(gScript.opened[0], 1);  // name, lobby and club choice once for both matches
    EXPECT_EQ(gScript.opened[1], 1);
    EXPECT_EQ(gScript.opened[3], 1);
    EXPECT_EQ(gScript.opened[4], 2);
    EXPECT_EQ(gScript.opened[5], 2);
    // The pre-match menu before each match; the lead's line-up choice reached both sides (its
    // own image keeps it, so the second match flips it back).
    EXPECT_EQ(gScript.opened[6], 2);
    EXPECT_EQ(Starting(own.lines, "lineups"),
              (std::vector<std::string>{"lineups 1 0", "lineups 0 0"}));
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

// Watched, the match plays its scenes and exchanges the engine's instruction blocks every 30
// steps: both sides still play the same match, as long in engine steps, with the same scenes
// and result, and end together.
TEST(VersusMatchTwoProcess, BothSidesWatchTheSameMatch) {
    gWatched = true;
    gPlayingUpdates = 0;
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, 0);
    gWatched = false;
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    const std::vector<std::string> engine = Starting(own.lines, "engine");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].rfind("engine 1 ", 0), 0u) << engine[0];
    const int32_t steps = std::stoi(engine[0].substr(9));
    EXPECT_GT(steps, 1000);
    const size_t scenes = engine[0].find(" scenes ");
    ASSERT_NE(scenes, std::string::npos);
    EXPECT_GT(std::stoi(engine[0].substr(scenes + 8)), 10) << engine[0];
    // One engine step an update (an update that asks for an exchange ends waiting): watched,
    // not played through at once.
    EXPECT_GE(gPlayingUpdates, steps - steps / 30 - 4);
    EXPECT_EQ(engine, Starting(peer.lines, "engine"));
    EXPECT_EQ(Starting(own.lines, "result"), Starting(peer.lines, "result"));
    EXPECT_EQ(Starting(own.lines, "result").size(), 1u);
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

// Club 0 or 238 after the lead's club choice: that side goes back to the title hub; the other,
// waiting at the first barrier, sees the link go and follows after its dialog.
void ExpectTheInvalidClubEndsTheFlow(int32_t badClub) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, badClub);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    EXPECT_TRUE(own.lines.empty());
    EXPECT_TRUE(peer.lines.empty());
    EXPECT_EQ(gScript.opened[3], 1);
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

// The lead cancels the save menu's list and answers yes to leaving it: no team, club 0.
TEST(VersusMatchTwoProcess, ACancelledClubChoiceEndsTheVersusFlow) {
    ExpectTheInvalidClubEndsTheFlow(1);
}

// A damaged team of club 238 read at the club choice (the game's save writes none).
TEST(VersusMatchTwoProcess, AnInvalidClubEndsTheVersusFlow) {
    ExpectTheInvalidClubEndsTheFlow(2);
}

// Only the lines both sides share (the setup, squads, result and rules), without the menus'
// own.
std::vector<std::string> Shared(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (l.rfind("draws", 0) == 0 || l.rfind("setup", 0) == 0 || l.rfind("squads", 0) == 0 ||
            l.rfind("result", 0) == 0 || l.rfind("rules", 0) == 0 || l.rfind("choice", 0) == 0 ||
            l.rfind("images", 0) == 0 || l.rfind("table", 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}

// The real lobby, regulation and continue menus on both handhelds, each player at its pad:
// the lead invites, the other refuses (notice 8 there, 11 here), the lead invites again and it
// is accepted; the inviter leads. The first regulation is confirmed at once (all rules 0), the
// second sets match speed 2 on row 3; the rules are stored only after the sync. The lead picks
// another opponent after the first match (both look again, through the name entry) and, after
// the second, cancel (row 3) and leave (both at the title hub).
TEST(VersusMatchTwoProcess, RealSetupMenusOnBothSides) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath, true);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, 0, true);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Report peer = ReadReport(reportPath);
    EXPECT_EQ(Starting(own.lines, "listed"), std::vector<std::string>{"listed Bravo"});
    EXPECT_EQ(Starting(peer.lines, "listed"), std::vector<std::string>{"listed Alpha"});
    EXPECT_EQ(Starting(own.lines, "lobby"),
              (std::vector<std::string>{"lobby 4 8 4 7", "lobby 4 7"}));
    EXPECT_EQ(Starting(peer.lines, "lobby"),
              (std::vector<std::string>{"lobby 9 11 9 7", "lobby 9 7"}));
    EXPECT_EQ(Starting(own.lines, "role"), (std::vector<std::string>{"role 1", "role 1"}));
    EXPECT_EQ(Starting(peer.lines, "role"), (std::vector<std::string>{"role 0", "role 0"}));
    EXPECT_EQ(own.ownSide, 0);  // the leader takes side 0
    EXPECT_EQ(peer.ownSide, 1);
    EXPECT_EQ(Starting(own.lines, "rules"),
              (std::vector<std::string>{"rules 0 0 0 0 after sync", "rules 0 0 0 2 after sync"}));
    EXPECT_EQ(
        Starting(own.lines, "speed shown"),
        std::vector<std::string>{"speed shown " + Utf8(stdfix::versusRuleName(351, 2).c_str())});
    EXPECT_EQ(Starting(peer.lines, "summary"),
              (std::vector<std::string>{"summary Alpha 349-0 350-0 352-0 351-0",
                                        "summary Alpha 349-0 350-0 352-0 351-2"}));
    EXPECT_EQ(Starting(own.lines, "cancel row"), std::vector<std::string>{"cancel row 3 state 1"});
    EXPECT_EQ(Starting(own.lines, "choice"), (std::vector<std::string>{"choice 1", "choice 3"}));
    EXPECT_EQ(Shared(own.lines), Shared(peer.lines));
    EXPECT_EQ(gScript.opened[0], 2);  // the name entry again for another opponent
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(peer.titleKind, 2);
}

// The other program stops while the lead's invitation waits: the lead sees notice 15, its list
// comes back, and it leaves the versus mode (message 12, yes) for the title hub.
TEST(VersusMatchTwoProcess, APeerLostWhileInvitedShowsNotice15) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath, true, 1);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, 0, true);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Starting(own.lines, "lobby"), std::vector<std::string>{"lobby 4 15 12"});
    EXPECT_EQ(own.titleKind, 2);
    EXPECT_EQ(gScript.opened[2], 0);
}

// The other program stops once the rules have reached it: the lead, at its summary or waiting at
// the sync after it, is taken back to the title hub by the mission's link watch; no rules are
// stored.
TEST(VersusMatchTwoProcess, APeerStoppedDuringTheRegulationEndsTheWait) {
    const std::string reportPath = std::string(TEST_TMP_ROOT) + "/peer-report.txt";
    const pid_t pid = SpawnPeer(PortBase(), reportPath, true, 2);
    ASSERT_GT(pid, 0);
    const Report own = RunSide(kMacA, PortBase(), true, 0, true);
    const int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Starting(own.lines, "regulation"),
              std::vector<std::string>{"regulation left at the summary or sync"});
    EXPECT_TRUE(Starting(own.lines, "rules").empty());
    EXPECT_EQ(own.titleKind, 2);
}

TEST(VersusMatchTwoProcess, PeerSide) {
    const char* portBase = std::getenv("VERSUS_PEER_PORT_BASE");
    const char* path = std::getenv("VERSUS_PEER_REPORT");
    if (portBase == nullptr || path == nullptr) {
        GTEST_SKIP() << "the peer process of VersusMatchTwoProcess.BothSidesPlayTheSameMatchTwice";
    }
    const char* real = std::getenv("VERSUS_PEER_REAL_MENUS");
    const char* stops = std::getenv("VERSUS_PEER_STOPS");
    const char* watched = std::getenv("VERSUS_PEER_WATCHED");
    gWatched = watched != nullptr && watched[0] == '1';
    const Report r = RunSide(kMacB, portBase, false, 0, real != nullptr && real[0] == '1',
                             stops != nullptr ? std::atoi(stops) : 0);
    WriteReport(path, r);
}

}  // namespace
