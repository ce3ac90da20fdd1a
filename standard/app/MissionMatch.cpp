/*
 * Plays the match of the day as a chain of steps from 0 to 11, driven by Update. The early steps
 * overlap loading with the menus and the loading screen, the middle ones hand over to the match
 * task and wait for its end, and the last ones release everything before a successor is requested.
 * The load polls remember what they have finished, so several steps can call the same poll every
 * frame. The resource link is opened in Init, used by nearly every step and closed in Term.
 */
#include "standard/app/MissionMatch.h"

#include <cstdio>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/MatchLinks.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/sound.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr int32_t kMenuRow = 1;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kMatchRow = 6;
constexpr int32_t kLoadingRow = 19;
constexpr int32_t kMatchMusic = 13;
constexpr int32_t kMatchBeforeMenu = 39;

// The heaps of the first step, in this order; types 2 and 6 follow once the menus have ended.
constexpr int32_t kFirstHeaps[7] = {0, 1, 3, 4, 7, 8, 5};

// The flag belongs to the place that calls, as a static there, so each message appears once in a
// run of the program and not once per match.
void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

TaskMenuResident* Resident() {
    return static_cast<TaskMenuResident*>(TaskRow(kResidentRow));
}

// The bank pair the match plays its effects from.
bool MatchBanksLoaded() {
    return sound_bank_loaded(2) != 0 && sound_bank_loaded(3) != 0;
}

}  // namespace

void MissionMatch::Silence() {
    sound_stop_all_voices();
    sound_stop_all_bgm();
    sound_release_all_bgm();
    sound_unload_banks();
}

void MissionMatch::Init() {
    step = 0;
    resources_ = MatchMissionOpen();
    // Must come before the music starts, since it stops and releases all music.
    Silence();
    sound_play_bgm(kMatchMusic, 0, -1, 0);
    sim_match_prepare();
    // Read after sim_match_prepare, so that the entry is the one of the prepared fixture.
    const OwnMatchEntry* entry = sim_own_match_current();
    competition = entry != nullptr ? entry->competition : 0;
}

void MissionMatch::Term() {
    gTaskManager->DeleteTask(kMatchRow, 0);
    gTaskManager->DeleteTask(kLoadingRow, 0);
    gTaskManager->DeleteTask(kMenuRow, 0);
    gTaskManager->DeleteTask(kResidentRow, 0);
    // The resident task got its parent heap from these resources, so the tasks are deleted before
    // the resources are closed.
    MatchMissionClose(resources_);
}

// Works in two stages: the first poll that finds the team files loaded requests the layouts, once,
// and later polls answer whether they are in. Until the team files have arrived the answer is
// false.
bool MissionMatch::PollLayouts() {
    if (!layoutsRequested_ && resources_->AreTeamFilesLoaded()) {
        layoutsRequested_ = true;
        resources_->LoadMatchLayouts(sim_match_setup_record());
    }
    return layoutsRequested_ && resources_->AreLayoutsLoaded();
}

// Calls FinishGroup once per group, on the first poll that finds it loaded; after that the stored
// flag answers alone. The group is also the index into pollsDone_, so it has to be 0 to 3.
bool MissionMatch::PollGroup(int32_t group) {
    if (!pollsDone_[group] && resources_->IsGroupLoaded(group)) {
        resources_->FinishGroup(group);
        pollsDone_[group] = true;
    }
    return pollsDone_[group];
}

bool MissionMatch::PollScene() {
    return PollGroup(MatchResourceLink::kGroupScene);
}

bool MissionMatch::PollSceneSet() {
    return PollGroup(MatchResourceLink::kGroupSceneSet);
}

bool MissionMatch::PollModels() {
    return PollGroup(MatchResourceLink::kGroupModels);
}

bool MissionMatch::PollEffects() {
    return PollGroup(MatchResourceLink::kGroupEffects);
}

// Every poll runs each frame, whatever the others answer.
bool MissionMatch::PollSceneGroups() {
    // The answers go into locals first, because a chain of calls joined by && would stop at the
    // first false and leave the later groups unfinished for that frame.
    const bool scene = PollScene();
    const bool sceneSet = PollSceneSet();
    const bool models = PollModels();
    const bool effects = PollEffects();
    return scene && sceneSet && models && effects;
}

// Three things must hold: the match task's result flag is set, notice 2 is not set, and the club
// qualifies in this competition. The flag is 0 when no match was played, which rules the ending
// out.
bool MissionMatch::ResultRequest() {
    if (resultFlag != 0 && !sim_step_notice_test(2) &&
        sim_ending_qualifies(sim_state().own.club_record.club_id, competition)) {
        gGameFlowRequest->Request(24);
        return true;
    }
    return false;
}

void MissionMatch::Update() {
    // Every step below uses the link, so without it the mission only asks for the week, again each
    // frame until it is replaced.
    if (resources_ == nullptr) {
        static bool logged = false;
        LogOnce(logged, "MissionMatch: no match interface, back to the week");
        gGameFlowRequest->RequestWeek(1);
        return;
    }
    SquadRecord* squads = sim_match_squads();
    switch (step) {
        case 0:
            for (int32_t type : kFirstHeaps) {
                resources_->CreateHeap(type);
            }
            if (TaskBase* task = gTaskManager->CreateTask(kResidentRow, 0, nullptr)) {
                auto* resident = static_cast<TaskMenuResident*>(task);
                // Heap 0 exists by now, as the loop above has just created it; the order of the
                // two must stay.
                resident->SetParentHeap(resources_->CreatedHeap(0));
                resident->SetBackground(2);
            }
            resources_->LoadCommonPack();
            step = 1;
            break;
        case 1:
            // The menu opens only when the music, the resident layer and the common pack are all
            // in; until then this step repeats behind the closed fade.
            if (sound_bgm_loaded(kMatchMusic) != 0 && MissionResidentReady() &&
                resources_->IsCommonPackLoaded()) {
                MissionFadeIn();
                if (TaskMenuResident* resident = Resident()) {
                    resident->UpdateTopBarDate();
                }
                MissionOpenMenu(kMatchBeforeMenu);
                step = 2;
            }
            break;
        case 2: {
            // Pre-match menus that end without opening the tactics screens would leave the
            // match waiting for ever: the loads start all the same.
            static bool logged = false;
            if (MissionPreMatchMenusDone(logged, "MissionMatch")) {
                // The loads start here although the menu may still be open. Step 3 polls them
                // while it runs, which shortens the wait behind the loading screen.
                resources_->LoadTeamFiles(competition, &squads[0], &squads[1]);
                resources_->CreateEffects();
                resources_->CreateMatchScene(sim_match_setup_record(), squads);
                resources_->BindTeams(squads[0].club_id, squads[1].club_id,
                                      sim_match_setup_record());
                step = 3;
            }
            break;
        }
        case 3:
            // PollSceneSet is left out here and in step 4, because that group's load is started
            // only at the end of step 4.
            PollLayouts();
            PollScene();
            PollModels();
            PollEffects();
            if (!MissionMenuRunning()) {
                sound_fade_bgm(kMatchMusic);
                MissionFadeOut();
                resources_->CreateHeap(2);
                resources_->CreateHeap(6);
                MatchDayHeader* setup = sim_match_setup_record();
                resources_->SetMatchTeams(&squads[0], &squads[1], setup,
                                          sim_state().presentation_flags);
                resources_->PrepareScene();
                step = 4;
            }
            break;
        case 4:
            PollLayouts();
            PollScene();
            PollModels();
            PollEffects();
            // Waits for both the music and the screen to fade out, since the resident layer
            // vanishes and all sound is cut right after.
            if (sound_bgm_finished(kMatchMusic) != 0 && MenuStepCovered()) {
                gTaskManager->DeleteTask(kResidentRow, 0);
                // Silence also unloads the sound banks, so it has to run before banks 2 and 3 are
                // loaded.
                Silence();
                sound_load_bank(2);
                sound_load_bank(3);
                if (TaskBase* task = gTaskManager->CreateTask(kLoadingRow, 0, nullptr)) {
                    static_cast<TaskLoading*>(task)->SetKind(1, -1);
                }
                resources_->LoadSceneSet();
                MissionFadeIn();
                step = 5;
            }
            break;
        case 5: {
            const bool layouts = PollLayouts();
            const bool scenes = PollSceneGroups();
            // The scene groups hold this step back only when GetMatchOption answers 0. With
            // another value the banks and layouts are enough, and step 6 goes on polling the
            // groups.
            if (MatchBanksLoaded() && layouts && (resources_->GetMatchOption() != 0 || scenes)) {
                sound_bind_bank(2);
                sound_bind_bank(3);
                if (gScreenFade != nullptr) {
                    gScreenFade->Clear();
                }
                MissionFadeOut();
                // The task is created while the loading screen fades out, but it gets AllowStart
                // only in step 6, once the screen is covered.
                matchTask =
                    static_cast<MatchTaskLink*>(gTaskManager->CreateTask(kMatchRow, 0, nullptr));
                step = 6;
            }
            break;
        }
        case 6:
            PollSceneGroups();
            if (MenuStepCovered()) {
                if (gGeFrameManager != nullptr) {
                    // Drawing has to come to rest before the loading task is deleted, so that it
                    // does not go away in the middle of a frame being drawn.
                    gGeFrameManager->WaitDrawIdle();
                }
                gTaskManager->DeleteTask(kLoadingRow, 0);
                if (matchTask != nullptr) {
                    matchTask->AllowStart();
                }
                gSceneManager->CreateScene(3);
                gSceneManager->CreateScene(2);
                step = 7;
            }
            break;
        case 7:
            if (matchTask == nullptr) {
                // Row 6 made no task: no match was played and nothing is applied.
                static bool logged = false;
                LogOnce(logged, "MissionMatch: no match task, the match is not played");
                resultFlag = 0;
                step = 8;
            } else if (matchTask->GetState() == 8) {
                // Applied once, since the step moves on in the same frame. The ending test in step
                // 10 thus sees season data that already holds this result.
                sim_match_apply_result(0);
                resultFlag = matchTask->GetResultFlag();
                step = 8;
            }
            break;
        case 8:
            gTaskManager->DeleteTask(kMatchRow, 0);
            // The task has just been deleted, so the pointer must not outlive it.
            matchTask = nullptr;
            gSceneManager->DestroyScene(3);
            gSceneManager->DestroyScene(2);
            step = 9;
            break;
        case 9:
            // Comes a frame after the match task and the scenes were taken down, so the match
            // resources go last.
            resources_->ReleaseMatch();
            step = 10;
            break;
        case 10:
            sound_stop_all_voices();
            sound_stop_all_bgm();
            sound_stop_all_bgm();
            sound_unload_banks();
            // When the ending was requested the step stays at 10 and the test repeats next frame;
            // otherwise step 11 asks for the week, so one match never issues both requests.
            if (!ResultRequest()) {
                step = 11;
            }
            break;
        case 11:
            gGameFlowRequest->RequestWeek(1);
            break;
        default:
            break;
    }
}
