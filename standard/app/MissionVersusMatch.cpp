/*
 * Runs a two-player versus match over the ad hoc link, from connecting to the menus after the
 * match. Update first asks SuperviseLink whether the frame may go on, then dispatches on `phase`:
 * setup (0), block exchange (1 and 2), preparation (3 to 9), the match (11), teardown (12 and 13),
 * the menus after it (14), a barrier (15) and the return to the title (16). Both machines walk the
 * same path and meet at Sync calls, so their sync numbers must stay in step. The shared data lives
 * in the versus block, which Init creates and Term destroys.
 */
#include "standard/app/MissionVersusMatch.h"

#include <cstdio>
#include <cstring>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MatchLinks.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/VersusExchange.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/SaveFiles.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr int32_t kMenuRow = 1;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kMatchRow = 6;
constexpr int32_t kAdhocRow = 8;
constexpr int32_t kLoadingRow = 19;
constexpr int32_t kMatchMusic = 13;
constexpr int32_t kCompetition = 23;
constexpr int32_t kMatchBeforeMenu = 39;
// Shown when the link is lost and reports no error code of its own; it says that the connection
// was interrupted.
constexpr const char* kLostText = "接続が中断されました。";

void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

void CreateResident(int32_t background) {
    MissionResidentCreate(background, true);
}

void CreateLoading(int32_t kind, int32_t caption) {
    if (TaskBase* task = gTaskManager->CreateTask(kLoadingRow, 0, nullptr)) {
        static_cast<TaskLoading*>(task)->SetKind(kind, caption);
    }
}

void OpenMenu(int32_t menu, bool fade) {
    MissionOpenMenu(menu);
    if (fade) {
        MissionFadeIn();
    }
}

}  // namespace

MissionVersusMatch::MissionVersusMatch() {
    const int32_t none = -1;
    // Writes the first four bytes only, which makes the first word -1; SetRegulation later
    // replaces the whole kRegulationSize bytes.
    std::memcpy(regulation, &none, 4);
}

// Null data changes the side choice and keeps the stored regulation.
void MissionVersusMatch::SetRegulation(int32_t side, const uint8_t* data) {
    sideChoice = side;
    if (data != nullptr) {
        std::memcpy(regulation, data, kRegulationSize);
    }
}

void MissionVersusMatch::GetRegulation(int32_t* side, uint8_t* data) const {
    if (side != nullptr) {
        *side = sideChoice;
    }
    if (data != nullptr) {
        std::memcpy(data, regulation, kRegulationSize);
    }
}

void MissionVersusMatch::Init() {
    resources_ = MatchMissionOpen();
    gTaskManager->CreateTask(kAdhocRow, 0, nullptr);
    sim_vsmatch_create();
}

void MissionVersusMatch::Term() {
    // The image work was handed pointers into the versus block (see RebuildImages), so it is
    // abandoned before the block is destroyed.
    images.Abandon();
    sim_vsmatch_destroy();
    // The resident task may live in a heap of the match resources, as set in preparation phase 3,
    // so the tasks are deleted before MatchMissionClose.
    for (int32_t row : {kAdhocRow, kMatchRow, kMenuRow, kResidentRow, kLoadingRow}) {
        gTaskManager->DeleteTask(row, 0);
    }
    MatchMissionClose(resources_);
    sound_stop_all_voices();
    sound_stop_all_bgm();
    sound_release_all_bgm();
    for (int32_t bank = 1; bank <= 12; ++bank) {
        sound_unload_bank(bank);
    }
}

// Only a link that is being watched (state 1) is disconnected here; state 5 then makes
// SuperviseLink wait for the disconnect. From any other state the watch ends with state 0. Phase
// 16 asks for the title hub in both cases.
void MissionVersusMatch::Abort() {
    CTaskAdhoc* link = CTaskAdhoc::Find();
    if (linkState == 1 && link != nullptr) {
        link->Disconnect();
        linkState = 5;
    } else {
        linkState = 0;
    }
    phase = 16;
}

// True lets Update run the current phase in this frame. State 0 watches nothing, 1 watches a live
// link, 2 has seen a loss, 3 waits to report it, 4 has raised the dialog and 5 follows a
// disconnect. The frame that notices the loss in state 1 still runs its phase.
bool MissionVersusMatch::SuperviseLink(CTaskAdhoc* link) {
    switch (linkState) {
        case 1:
            if (link != nullptr && link->GetStatus() == 5) {
                linkState = 2;
            }
            return true;
        case 2:
            // State 2 falls through, so its own frame is the first of the countdown: 5 becomes 4,
            // then 3, 2, 1, and the fifth frame reaches 0 and shows the general text. An error
            // code that turns up in the meantime is shown instead.
            lossDelay = 5;
            linkState = 3;
            [[fallthrough]];
        case 3:
            // While InClubChoice holds, the loss is not reported and the countdown stands still,
            // so the phases go on running; the report follows once it no longer holds.
            if (InClubChoice()) {
                return true;
            }
            if (link != nullptr && link->GetLastError() != 0) {
                gTaskManager->ShowErrorDialog(link->GetLastError(), 0, 0);
                linkState = 4;
                return false;
            }
            if (--lossDelay > 0) {
                return false;
            }
            gTaskManager->ShowTextDialog(kLostText, 0, 0);
            linkState = 4;
            return false;
        case 4:
            // State 4 is not 1, so this Abort does not disconnect; it clears the state and moves
            // to phase 16, which runs from the next frame.
            Abort();
            return false;
        case 5:
            // Status 3 after a disconnect holds the phases back, both the request in phase 16 and
            // a setup restarted by UpdateAfter. Status 5 leads back into the loss handling from
            // the next frame on.
            if (link != nullptr && link->GetStatus() == 3) {
                return false;
            }
            if (link != nullptr && link->GetStatus() == 5) {
                linkState = 2;
            }
            return true;
        default:
            return true;
    }
}

void MissionVersusMatch::Update() {
    CTaskAdhoc* link = CTaskAdhoc::Find();
    if (!SuperviseLink(link)) {
        return;
    }
    // The phase methods use `link` without testing it, so a missing task goes straight to phase
    // 16, which needs no link.
    if (link == nullptr && phase != 16) {
        static bool logged = false;
        LogOnce(logged, "MissionVersusMatch: no ad hoc link task, back to the title");
        phase = 16;
    }
    switch (phase) {
        case 0:
            UpdateSetup(link);
            break;
        case 1:
        case 2:
            UpdateExchange(link);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            UpdatePreparation();
            break;
        case 11:
            UpdateInMatch(link);
            break;
        case 12:
            // The pointer is cleared together with the task because UpdateInMatch and
            // UpdateBarrier take null to mean that there is no match. The match resources are
            // released one frame later, in phase 13.
            gTaskManager->DeleteTask(kMatchRow, 0);
            matchTask = nullptr;
            gSceneManager->DestroyScene(3);
            gSceneManager->DestroyScene(2);
            phase = 13;
            break;
        case 13:
            if (resources_ != nullptr) {
                resources_->ReleaseMatch();
            }
            phase = 14;
            afterStep = 0;
            break;
        case 14:
            UpdateAfter(link);
            break;
        case 15:
            UpdateBarrier(link);
            break;
        case 16:
            gGameFlowRequest->Request(3);
            break;
        default:
            break;
    }
}

// Steps 0 to 9 connect, find a partner and link up; 10 to 13 settle the sides and the regulation;
// 14 and 15 choose the club; 16 meets the peer and starts the exchange. UpdateAfter enters at 17
// to play again with the same club, at 18 to choose the club anew, and at 0 for a new connection.
void MissionVersusMatch::UpdateSetup(CTaskAdhoc* link) {
    VersusBlock* block = sim_vsmatch_block();
    switch (setupStep) {
        case 0:
            CreateResident(9);
            setupStep = 1;
            break;
        case 1:
            OpenMenu(57, true);
            setupStep = 2;
            break;
        case 2:
            if (!MissionMenuRunning()) {
                setupStep = 3;
            }
            break;
        case 3:
            // A return of 0 leaves the step as it is, so connecting is tried again next frame.
            // Supervision starts only once the call has succeeded.
            if (link->Connect() != 0) {
                CreateLoading(2, -1);
                linkState = 1;
                setupStep = 4;
            }
            break;
        case 4:
            if (link->GetStatus() == 2) {
                setupStep = 5;
            }
            break;
        case 5: {
            // The player's versus name and the four words of the name record (the handheld's
            // MAC text when no name is kept).
            uint8_t hello[CTaskAdhoc::kHelloSize] = {};
            const SystemSaveRecord* profile = SaveSystemRecord();
            VersusBuildHello(profile != nullptr ? profile->text : nullptr,
                             profile != nullptr ? profile->values : nullptr, link->OwnMacText(),
                             hello);
            if (link->StartMatching(hello) != 0) {
                Abort();
                break;
            }
            gTaskManager->DeleteTask(kLoadingRow, 0);
            setupStep = 6;
            break;
        }
        case 6:
            OpenMenu(58, false);
            setupStep = 7;
            break;
        case 7:
            if (!MissionMenuRunning()) {
                // Matching is stopped as soon as menu 58 is gone, before `cancelled` decides
                // between giving up and linking.
                link->StopMatching();
                setupStep = 8;
            }
            break;
        case 8:
            if (cancelled != 0) {
                Abort();
                break;
            }
            link->StartLink(0);
            setupStep = 9;
            break;
        case 9:
            if (link->IsLinked(0) != 0) {
                setupStep = 10;
            } else if (link->IsThreadAlive(0) == 0) {
                // A link thread that ends before the link is up is treated as a lost connection,
                // so SuperviseLink reports it and returns to the title.
                linkState = 2;
            }
            break;
        case 10:
            // Send reports success with 0, unlike Connect and Sync; a failed send is repeated next
            // frame.
            if (link->Send(kAdhocMySide, &sideChoice) == 0) {
                setupStep = 11;
            }
            break;
        case 11:
            if (AdhocReceipt r = link->Take(1u << kAdhocMySide)) {
                int32_t peer = 0;
                std::memcpy(&peer, r.Message().data, 4);
                // Each machine works this out from its own choice, the peer's choice and whether
                // it is the first side. The result replaces `sideChoice`, from which own_side is
                // set below.
                sideChoice = VersusResolveSideChoice(sideChoice, peer, link->IsFirstSide() != 0);
                setupStep = 12;
            }
            break;
        case 12:
            OpenMenu(59, false);
            setupStep = 13;
            break;
        case 13:
            if (!MissionMenuRunning() && block != nullptr) {
                block->exchange_state = 2;
                // A non-zero choice makes this machine side 0 and the peer side 1; zero makes it
                // side 1 and the peer side 0. The two machines need opposite values, because
                // own_side picks the slots each of them fills.
                block->own_side = sideChoice != 0 ? 0 : 1;
                block->other_side = 1 - block->own_side;
                // Regulation values B to E from the rules the regulation screen stored.
                int32_t values[4] = {};
                VersusRegulationFromRules(*block, values);
                for (int32_t i = 0; i < 4; ++i) {
                    VersusPutWord(*block, kVersusRegulationAt + 4 * i, values[i]);
                }
                setupStep = 14;
            }
            break;
        case 14:
            if (block != nullptr) {
                // Cleared first, so that leaving menu 61 without a choice shows up as club 0 in
                // the next step, which then aborts.
                block->sides[block->own_side].club_record.club_id = 0;
            }
            OpenMenu(61, false);
            setupStep = 15;
            break;
        case 15:
            if (!MissionMenuRunning() && block != nullptr) {
                const int32_t club = block->sides[block->own_side].club_record.club_id;
                // Ids 1 to 237 go on to the exchange; 0 and anything from 238 up abort.
                if (club > 0 && club < 238) {
                    CreateLoading(2, 2);
                    setupStep = 16;
                } else {
                    Abort();
                }
            }
            break;
        case 16:
            // The fixed number keeps this meeting apart from those numbered by syncCount, which
            // restarts at 0 here on both machines. The received count is cleared with it, so that
            // the exchange starts from no blocks.
            if (link->Sync(10001, 0) != 0) {
                phase = 1;
                exchangeState = 4;
                resumeState = 4;
                VersusPutWord(*block, kVersusReceivedAt, 0);
                syncCount = 0;
                nextPhase = 1;
                if (gTutorialTrigger != nullptr) {
                    gTutorialTrigger->SetAllEligible();
                }
                gTaskManager->DeleteTask(kResidentRow, 0);
                gTaskManager->DeleteTask(kLoadingRow, 0);
            }
            break;
        case 17:
            CreateResident(9);
            setupStep = 16;
            break;
        case 18:
            CreateResident(9);
            setupStep = 14;
            break;
        default:
            break;
    }
}

// Returns true once the own block is on its way and counted as received. On false the count stays
// 0 and exchange state 4 calls again next frame.
bool MissionVersusMatch::SendBlock(CTaskAdhoc* link) {
    VersusBlock* block = sim_vsmatch_block();
    VersusPutWord(*block, kVersusReceivedAt, 0);
    auto* message = static_cast<uint8_t*>(GetMemoryManager().TakeScratchBuffer());
    if (message == nullptr) {
        return false;
    }
    VersusBuildBlockMessage(*block, message);
    const bool sent = link->Send(kAdhocVsmMatchInit, message) == 0;
    GetMemoryManager().ReturnScratchBuffer();
    if (!sent) {
        return false;
    }
    // The own block's header (side index and seeds) as the peer will store it.
    std::memcpy(reinterpret_cast<uint8_t*>(block) + kVersusHeaderSlotAt[block->own_side], message,
                32);
    // The own block is the first of the two that exchange state 1 waits for, so only the peer's is
    // still missing.
    VersusPutWord(*block, kVersusReceivedAt, 1);
    return true;
}

// Parks the exchange in state 1; once two blocks are counted it goes on at `resume`.
void MissionVersusMatch::WaitForPeerBlocks(int32_t resume) {
    exchangeState = 1;
    resumeState = resume;
}

void MissionVersusMatch::BuildMatch() {
    VersusBlock* block = sim_vsmatch_block();
    // Both machines seed from the header of side 0, whichever side they play, so their random
    // streams start alike. Stream 0 takes the word at offset 4 of that header and stream 1 the one
    // at offset 8, behind the side index.
    for (int32_t stream = 0; stream < RandomStreams::kStreams; ++stream) {
        RandomStreams::Seed(stream, static_cast<uint32_t>(VersusWord(
                                        *block, kVersusHeaderSlotAt[0] + 4 + 4 * stream)));
    }
    const int32_t clubs[2] = {sim_versus_club_of_side(0), sim_versus_club_of_side(1)};
    matchRecord = FixtureRecord{};
    matchRecord.home = clubs[0];
    matchRecord.away = clubs[1];
    OwnMatchEntry& entry = sim_own_match_list()[0];
    entry = OwnMatchEntry{};
    entry.competition = kCompetition;
    // The entry points at the mission's own record, so it is valid only as long as this mission
    // exists.
    entry.fixture = &matchRecord;
    SquadRecord* squads = sim_match_squads();
    for (int32_t side = 0; side < 2; ++side) {
        VersusSideMatchSquad(*block, side, squads[side]);
    }
    uint8_t rules[8] = {};
    sim_competition_rules(rules, kCompetition);
    int32_t values[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        values[i] = VersusWord(*block, kVersusRegulationAt + 4 * i);
    }
    VersusFillSetup(*sim_match_day_header(), rules, values, block->own_side);
}

// Versus clubs 230 and 231 (sides 0 and 1) into emblem and face slots 0 and 1: a stock club's
// emblem texture, or a built club's (the own-club alias) design through the emblem maker, then
// the side's edit player's face.
bool MissionVersusMatch::RebuildImages() {
    VersusBlock* block = sim_vsmatch_block();
    if (imageSide_ >= 2) {
        return true;
    }
    const VersusSideImage& image = block->sides[imageSide_];
    ClubImageSource source;
    source.slot = imageSide_;
    source.clubId = image.club_record.club_id;
    source.stock = source.clubId != kSimOwnClubAlias;
    source.design = image.emblem;
    source.editPlayer = reinterpret_cast<const uint8_t*>(&image.edit_player);
    // StepClub gets its own last return value back each frame. kLoadedPhotoChoice means that this
    // side is done; the next side starts from step 0 one frame later, and the result turns true in
    // the frame in which side 1 finishes.
    imageStep = images.StepClub(imageStep, source);
    if (imageStep == kLoadedPhotoChoice) {
        ++imageSide_;
        imageStep = 0;
    }
    return imageSide_ >= 2;
}

// The own block is sent in state 4, the peer's awaited in 1 and applied in 5, images are rebuilt
// in 6 and both sides meet in 7. Phase 1 is the first exchange: it builds the whole match and
// leads to the preparation. Phase 2 follows the pre-match menus: it carries the changed squads,
// skips the images and leaves through the barrier to phase 7.
void MissionVersusMatch::UpdateExchange(CTaskAdhoc* link) {
    VersusBlock* block = sim_vsmatch_block();
    if (phase == 1) {
        sim_vsmatch_count();
    }
    switch (exchangeState) {
        case 1:
            // More than one message may be waiting; the loop ends when two blocks are counted or
            // nothing is left to take in this frame.
            while (VersusWord(*block, kVersusReceivedAt) < 2) {
                AdhocReceipt r = link->Take(1u << kAdhocVsmMatchInit);
                if (!r) {
                    break;
                }
                const VersusBlockCheck check =
                    VersusStorePeerBlock(*block, r.Message().data, r.Message().size);
                if (check != kVersusBlockOk) {
                    std::fprintf(stderr, "MissionVersusMatch: peer block refused (check %d)\n",
                                 static_cast<int>(check));
                    // The receipt is given back before Abort, which may disconnect the link it
                    // came from.
                    r.Release();
                    Abort();
                    return;
                }
            }
            if (VersusWord(*block, kVersusReceivedAt) == 2) {
                exchangeState = resumeState;
            }
            break;
        case 4:
            if (phase == 1) {
                // A counter of 100 gives the seeds 100, 101, 102 and so on. Both machines send
                // theirs, but BuildMatch uses only those of side 0.
                for (int32_t i = 0; i < kVersusSeeds; ++i) {
                    VersusPutWord(*block, kVersusSeedsAt + 4 * i, block->exchange_counter + i);
                }
            } else {
                // The menus changed the line-up in the match squads, so the own one is copied into
                // the block before it is sent.
                block->sides[block->own_side].squad = sim_match_squads()[block->own_side];
            }
            if (SendBlock(link)) {
                WaitForPeerBlocks(5);
            }
            break;
        case 5:
            if (phase == 1) {
                BuildMatch();
                exchangeState = 6;
                imageStep = 0;
                imageSide_ = 0;
            } else {
                // Only the peer's squad is unpacked; the own one in the match squads is already
                // the current one.
                SquadRecord* squads = sim_match_squads();
                const int32_t peer = block->other_side;
                VersusSideMatchSquad(*block, peer, squads[peer]);
                exchangeState = 7;
            }
            break;
        case 6:
            if (RebuildImages()) {
                exchangeState = 7;
            }
            break;
        case 7:
            if (link->Sync(syncCount, 0) != 0) {
                gTaskManager->DeleteTask(kLoadingRow, 0);
                ++syncCount;
                if (phase == 1) {
                    // The music is started here because preparation phase 4 waits until it is
                    // loaded.
                    sound_play_bgm(kMatchMusic, 0, -1, 0);
                    phase = 3;
                    prepStep_ = 0;
                } else {
                    MissionCover();
                    peerLineupReceived = 0;
                    nextPhase = 7;
                    phase = 15;
                }
            }
            break;
        default:
            break;
    }
}

// The match mission's preparation: heaps, the common pack, the pre-match menus (menu 39 and the
// tactics), the team loads, the squads exchanged again once the menus end (the line-ups may have
// changed), and after the barrier the teams, banks and the match task.
void MissionVersusMatch::UpdatePreparation() {
    SquadRecord* squads = sim_match_squads();
    MatchDayHeader* setup = sim_match_day_header();
    if (resources_ == nullptr) {
        static bool logged = false;
        LogOnce(logged, "MissionVersusMatch: no match interface, back to the title");
        Abort();
        return;
    }
    switch (phase) {
        case 3:
            for (int32_t type : {0, 1, 3, 4, 7, 8, 5}) {
                resources_->CreateHeap(type);
            }
            // As the match mission's: the resident layer lives in the 2D heap, so that the 3D
            // heap still fits in "MODE" at the kick-off.
            if (TaskBase* task = gTaskManager->CreateTask(kResidentRow, 0, nullptr)) {
                auto* resident = static_cast<TaskMenuResident*>(task);
                // CreatedHeap(0) relies on the loop above having made heap 0. This is also why the
                // task is created directly and not through MissionResidentCreate, which sets no
                // parent heap.
                resident->SetParentHeap(resources_->CreatedHeap(0));
                resident->SetBackground(3);
            }
            resources_->LoadCommonPack();
            phase = 4;
            break;
        case 4:
            if (sound_bgm_loaded(kMatchMusic) != 0 && MissionResidentReady() &&
                resources_->IsCommonPackLoaded()) {
                MissionFadeIn();
                if (auto* resident = static_cast<TaskMenuResident*>(TaskRow(kResidentRow))) {
                    resident->UpdateTopBarDate();
                }
                MissionOpenMenu(kMatchBeforeMenu);
                phase = 5;
            }
            break;
        case 5: {
            static bool logged = false;
            if (MissionPreMatchMenusDone(logged, "MissionVersusMatch")) {
                // Loading starts as soon as the tactics task has started, so it overlaps with the
                // time the player spends there; phase 6 then waits for the menu task to end.
                resources_->LoadTeamFiles(kCompetition, &squads[0], &squads[1]);
                resources_->CreateEffects();
                resources_->CreateMatchScene(setup, squads);
                resources_->BindTeams(squads[0].club_id, squads[1].club_id, setup);
                phase = 6;
            }
            break;
        }
        case 6:
            if (MissionMenuRunning()) {
                break;
            }
            sound_fade_bgm(kMatchMusic);
            CreateLoading(2, -1);
            resources_->CreateHeap(2);
            resources_->CreateHeap(6);
            // The phase goes back to 2 on purpose: UpdateExchange sends the squads again and its
            // barrier leads to phase 7. The sync count restarts at 0, so the exchange meets at 0,
            // the barrier before phase 7 at 1 and the first barrier during the match at 2.
            phase = 2;
            syncCount = 0;
            exchangeState = 4;
            break;
        case 7:
            gTaskManager->DeleteTask(kResidentRow, 0);
            sound_release_all_bgm();
            for (int32_t bank = 1; bank <= 12; ++bank) {
                sound_unload_bank(bank);
            }
            sound_load_bank(2);
            sound_load_bank(3);
            gTaskManager->DeleteTask(kLoadingRow, 0);
            CreateLoading(1, -1);
            resources_->LoadSceneSet();
            phase = 8;
            break;
        case 8: {
            bool loaded = resources_->AreTeamFilesLoaded();
            for (int32_t group = 0; group < 4; ++group) {
                // IsGroupLoaded stands first so that all four groups are asked each frame; with
                // the operands swapped, one unfinished group would keep the later ones from being
                // asked.
                loaded = resources_->IsGroupLoaded(group) && loaded;
            }
            if (loaded && sound_bank_loaded(2) != 0 && sound_bank_loaded(3) != 0) {
                resources_->LoadMatchLayouts(setup);
                for (int32_t group = 0; group < 4; ++group) {
                    resources_->FinishGroup(group);
                }
                sound_bind_bank(2);
                sound_bind_bank(3);
                MissionFadeOut();
                // The match task is created while the screen is still fading out, and gets its
                // permission to start only in phase 9, once the screen is covered and the loading
                // task is gone.
                matchTask =
                    static_cast<MatchTaskLink*>(gTaskManager->CreateTask(kMatchRow, 0, nullptr));
                phase = 9;
            }
            break;
        }
        case 9:
            if (MenuStepCovered()) {
                gTaskManager->DeleteTask(kLoadingRow, 0);
                if (matchTask != nullptr) {
                    matchTask->AllowStart();
                }
                gSceneManager->CreateScene(3);
                gSceneManager->CreateScene(2);
                phase = 11;
            }
            break;
        default:
            phase = 4;
            break;
    }
}

// Two things lead from the match to the barrier: an exchange wanted by the match task, after which
// phase 11 goes on, and its state 8, after which phase 12 tears the match down. A missing match
// task takes the same way as state 8.
void MissionVersusMatch::UpdateInMatch(CTaskAdhoc* link) {
    VersusBlock* block = sim_vsmatch_block();
    if (matchTask == nullptr) {
        VersusPutWord(*block, kVersusReceivedAt, 0);
        nextPhase = 12;
        phase = 15;
        return;
    }
    if (matchTask->WantsExchange()) {
        uint8_t* slot = reinterpret_cast<uint8_t*>(block) + kVersusLineupSlotAt[0];
        const int32_t side = block->own_side;
        const int32_t value = matchTask->GetExchangeValue();
        // The message is built in place in the block: the own side at byte 0, the exchange value
        // at 4 and the data from 8. UpdateBarrier on the peer reads it by the same offsets.
        std::memcpy(slot, &side, 4);
        std::memcpy(slot + 4, &value, 4);
        std::memcpy(slot + 8, matchTask->GetExchangeData(), MatchTaskLink::kExchangeSize);
        // On a failed send the method returns before AckExchange and with the phase unchanged, so
        // the exchange is not marked as done and the match task is asked again next frame.
        if (link->Send(kAdhocVsmCommand, slot) != 0) {
            link->IsConnectionLost();
            return;
        }
        matchTask->AckExchange();
        // Cleared so that the barrier waits for a new message from the peer and does not pass on
        // an earlier one.
        peerLineupReceived = 0;
        nextPhase = 11;
        phase = 15;
    } else if (matchTask->GetState() == 8) {
        VersusPutWord(*block, kVersusReceivedAt, 0);
        nextPhase = 12;
        phase = 15;
    }
}

// Holds this machine until the peer has reached the same sync number, then moves to nextPhase. On
// the way back to phase 11 it also needs the peer's line-up message, which may arrive before or
// after the sync.
void MissionVersusMatch::UpdateBarrier(CTaskAdhoc* link) {
    VersusBlock* block = sim_vsmatch_block();
    if (nextPhase == 11 && peerLineupReceived == 0) {
        if (AdhocReceipt r = link->Take(1u << kAdhocVsmCommand)) {
            int32_t side = -1;
            std::memcpy(&side, r.Message().data, 4);
            // A message that does not name the other side is logged and dropped; the flag stays 0,
            // so the barrier goes on waiting.
            if (side == block->other_side) {
                uint8_t* slot = reinterpret_cast<uint8_t*>(block) + kVersusLineupSlotAt[1];
                std::memcpy(slot, r.Message().data, kVersusLineupMessageSize);
                peerLineupReceived = 1;
                if (matchTask != nullptr) {
                    // The match task is given the copy in the block, because the receipt's message
                    // is held only within this scope.
                    matchTask->SetPeerExchangeData(slot + 8);
                }
            } else {
                std::fprintf(stderr, "MissionVersusMatch: in-match data of side %d refused\n",
                             static_cast<int>(side));
            }
        }
    }
    if (link->Sync(syncCount, 1) == 0 || (nextPhase == 11 && peerLineupReceived == 0)) {
        return;
    }
    // Reached only when both conditions hold; a sync that comes in before the line-up is left
    // untaken and asked for again next frame.
    link->TakeSync();
    peerLineupReceived = 0;
    if (nextPhase == 11 && matchTask != nullptr) {
        matchTask->SetPaused(0);
    }
    ++syncCount;
    phase = nextPhase;
    // The teams are set only after the second exchange and its barrier, so both machines use the
    // line-ups as they stood when the menus ended.
    if (nextPhase == 7 && resources_ != nullptr) {
        SquadRecord* squads = sim_match_squads();
        resources_->SetMatchTeams(&squads[0], &squads[1], sim_match_day_header(), 0);
        resources_->PrepareScene();
    }
}

// Steps 0 to 5 show menu 80 and meet the peer, 6 to 8 show menu 60 and read `continueChoice`, and
// 9 to 14 are the ways out: back into setup over the same link, over a new one, or to the title.
void MissionVersusMatch::UpdateAfter(CTaskAdhoc* link) {
    switch (afterStep) {
        case 0:
            sound_stop_all_voices();
            sound_stop_all_bgm();
            sound_unload_bank(2);
            sound_unload_bank(3);
            CreateResident(9);
            afterStep = 1;
            break;
        case 1:
            OpenMenu(80, true);
            afterStep = 2;
            break;
        case 2:
            // The fade in has to finish before the end of the menu is looked for; without a fade
            // object it counts as finished.
            if (gScreenFade == nullptr || gScreenFade->IsClear()) {
                afterStep = 3;
            }
            break;
        case 3:
            if (!MissionMenuRunning()) {
                afterStep = 4;
            }
            break;
        case 4:
            // Messages left over from the match are thrown away before the next sync, so that a
            // later setup or exchange does not take an old one for its own.
            link->DiscardReceived();
            CreateLoading(2, 3);
            afterStep = 5;
            break;
        case 5:
            if (link->Sync(10002, 0) != 0) {
                gTaskManager->DeleteTask(kLoadingRow, 0);
                afterStep = 6;
            }
            break;
        case 6:
            OpenMenu(60, true);
            afterStep = 7;
            break;
        case 7:
            if (!MissionMenuRunning()) {
                afterStep = 8;
            }
            break;
        case 8:
            if (link->Sync(10003, 0) != 0) {
                // Choice 0 plays again with the same clubs (step 9), 1 drops the link and starts
                // setup from the beginning (11), 2 goes back to the club choice (10), and 3 or a
                // value out of range ends at the title (13).
                const int32_t next[4] = {9, 11, 10, 13};
                afterStep =
                    (continueChoice >= 0 && continueChoice <= 3) ? next[continueChoice] : 13;
            }
            break;
        case 9:
            gTaskManager->DeleteTask(kResidentRow, 0);
            phase = 0;
            setupStep = 17;
            break;
        case 10:
            gTaskManager->DeleteTask(kResidentRow, 0);
            phase = 0;
            setupStep = 18;
            break;
        case 11:
            MissionFadeOut();
            afterStep = 12;
            break;
        case 12:
            if (MenuStepCovered()) {
                gTaskManager->DeleteTask(kResidentRow, 0);
                link->StopLink(0);
                link->Disconnect();
                // State 5 makes SuperviseLink hold back setup step 0 for as long as the link
                // reports status 3, so connecting again does not overlap with the disconnect.
                linkState = 5;
                phase = 0;
                setupStep = 0;
            }
            break;
        case 13:
            MissionFadeOut();
            afterStep = 14;
            break;
        case 14:
            if (MenuStepCovered()) {
                // The link is normally still in state 1 here, so Abort disconnects it before the
                // title is requested.
                Abort();
            }
            break;
        default:
            break;
    }
}
