/*
 * Plays one match between two drawn clubs without any menu. Init opens the match resources and
 * starts a stock game, which gives the season data the state that the squads are built from.
 * Update then moves through numbered steps: build the match, load it behind the loading screen,
 * run the match task and release everything in step 9. The squads live in the season data's work
 * memory, while the set-up record and the club numbers belong to the mission.
 */
#include "standard/app/MissionQuickMatch.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MatchLinks.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kMatchRow = 6;
constexpr int32_t kLoadingRow = 19;
constexpr int32_t kStream = 5;
constexpr int32_t kGameSetting = 14;
constexpr char16_t kClubName[] = u"FC VANT";
constexpr char16_t kManagerName[] = u"VANT TARO";

void PutWord(uint8_t* out, uint32_t offset, int32_t value) {
    std::memcpy(out + offset, &value, 4);
}

void PutText(uint8_t* out, uint32_t offset, const char16_t* text, size_t units) {
    std::memcpy(out + offset, text, units * 2);
}

// The stock new club: first word 1, row 0 of master tables 15 and 16, its club name at +32 and
// its manager's name at +64.
void StartStockGame() {
    sim_state_reset();
    sim_new_game_init();
    uint8_t record[kNewClubRecordSize] = {};
    PutWord(record, 0, 1);
    std::memcpy(record + 4, sim_master_row(15, 0, 16), 16);
    std::memcpy(record + 20, sim_master_row(16, 0, 12), 12);
    // Both lengths include the terminator: the club name takes 8 units and ends at 48, the
    // manager's name takes 10 and ends at 84. The zeroed record pads the rest.
    PutText(record, 32, kClubName, sizeof kClubName / 2);
    PutText(record, 64, kManagerName, sizeof kManagerName / 2);
    sim_start_with_new_club(record);
    // The two rivals with empty names.
    const int32_t rivals[2][2] = {{228, 243}, {229, 244}};
    for (int32_t i = 0; i < 2; ++i) {
        uint8_t rival[kSetUpClubRecordSize] = {};
        PutWord(rival, 0, rivals[i][0]);
        PutWord(rival, 4, rivals[i][1]);
        PutWord(rival, 8, i);
        sim_set_up_club(rival);
    }
    sim_set_rival(kGameSetting);
    sim_new_game_finish();
}

// Both squads' active line-ups for the set-up's competition.
void BuildLineups(SquadRecord* squads, const MatchDayHeader& setup) {
    // The first two limits come from the competition's rules, so sim_competition_rules must have
    // filled the set-up before this runs.
    const SimLineupLimits limits = {setup.rules[0], setup.rules[1], 1, 1};
    for (int32_t side = 0; side < 2; ++side) {
        sim_lineup_build(sim_active_lineup(squads[side]), squads[side], true, true,
                         sim_condition_weights_mild(), sim_lineup_default_weights(), limits, false);
    }
}

}  // namespace

void MissionQuickMatch::DrawClubs(uint32_t drawB, uint32_t drawC, int32_t* b, int32_t* c) {
    *b = static_cast<int32_t>(drawB % kClubs) + 1;
    *c = static_cast<int32_t>(drawC % kClubs) + 1;
    // Draws 10 and 234 both give club 11, so c becomes 12. Draws 223 and 447 both give 224, and
    // 224 % 224 + 1 wraps c to 1.
    if (*c == *b) {
        *c = *c % kClubs + 1;
    }
}

void MissionQuickMatch::Init() {
    step = 0;
    resources_ = MatchMissionOpen();
    StartStockGame();
}

void MissionQuickMatch::Term() {
    // The tasks go before the match resources are closed. Deleting them here also covers a mission
    // that ends before steps 6 and 8 have done so.
    gTaskManager->DeleteTask(kMatchRow, 0);
    gTaskManager->DeleteTask(kLoadingRow, 0);
    MatchMissionClose(resources_);
}

// Two different clubs, their squads and line-ups against each other, and the set-up record of
// competition 23: the competition's settings, three drawn choices, five values of 100,000 and
// the side words 1, 2, 1, 2 (the record keeps no side flags).
void MissionQuickMatch::BuildMatch() {
    sim_match_squads_mark();
    SquadRecord* squads = sim_match_squads();
    setup_ = MatchDayHeader{};
    // The squads are not the mission's own memory, so both are cleared before they are built.
    std::memset(static_cast<void*>(squads), 0, 2 * sizeof(SquadRecord));
    // The choices come from one stream in a fixed order: two clubs, the seed step, then three
    // conditions, six draws in all. Moving one changes the match that a given stream state yields.
    const uint32_t drawB = RandomStreams::Next(kStream);
    const uint32_t drawC = RandomStreams::Next(kStream);
    DrawClubs(drawB, drawC, &clubs_[0], &clubs_[1]);
    sim_build_squad_ex(squads[0], clubs_[0], nullptr);
    sim_build_squad_ex(squads[1], clubs_[1], nullptr);
    // The line-ups' form comes from a seed step, as a fixture's would.
    FixtureRecord seed{};
    // The remainder lies in 0 to 95 and so fits the byte; draw 200 gives 8.
    seed.step = static_cast<uint8_t>(RandomStreams::Next(kStream) % 96);
    seed.home = clubs_[0];
    seed.away = clubs_[1];
    // Each squad is passed once as the first and once as the other side, so both must be built by
    // now. Home and away in the seed stay the same for both calls.
    sim_match_pre_form(squads[0], squads[1], kCompetition, &seed, 0);
    sim_match_pre_form(squads[1], squads[0], kCompetition, &seed, 0);
    setup_.competition = kCompetition;
    sim_competition_rules(setup_.rules, kCompetition);
    BuildLineups(squads, setup_);
    setup_.conditions[0] = static_cast<int32_t>(RandomStreams::Next(kStream) % 3);
    setup_.conditions[1] = static_cast<int32_t>(RandomStreams::Next(kStream) % 2);
    setup_.conditions[2] = static_cast<int32_t>(RandomStreams::Next(kStream) % 11);
    for (int32_t i = 3; i < 8; ++i) {
        setup_.conditions[i] = 100000;
    }
    const int32_t sideWords[4] = {1, 2, 1, 2};
    std::memcpy(setup_.side_codes, sideWords, sizeof sideWords);
}

void MissionQuickMatch::Update() {
    // The flag is static, so the message appears once per program run and not once per mission or
    // frame. The step stays at 0 and nothing is loaded.
    if (resources_ == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "MissionQuickMatch: no match interface, nothing to play\n");
        }
        return;
    }
    SquadRecord* squads = sim_match_squads();
    switch (step) {
        case 0:
            resources_->Reset();
            BuildMatch();
            step = 1;
            break;
        case 1:
            resources_->CreateAllHeaps();
            if (TaskBase* task = gTaskManager->CreateTask(kLoadingRow, 0, nullptr)) {
                static_cast<TaskLoading*>(task)->SetKind(1, -1);
            }
            step = 2;
            break;
        case 2:
            // Lets one update pass between creating the loading task and starting the loads of
            // step 3.
            step = 3;
            break;
        case 3:
            resources_->LoadTeamFiles(kCompetition, &squads[0], &squads[1]);
            resources_->CreateEffects();
            resources_->CreateMatchScene(&setup_, squads);
            resources_->BindTeams(clubs_[0], clubs_[1], &setup_);
            resources_->LoadSceneSet();
            sound_load_bank(2);
            sound_load_bank(3);
            step = 4;
            break;
        case 4: {
            bool loaded = resources_->AreTeamFilesLoaded();
            for (int32_t group = 0; group < 4; ++group) {
                // The call stands to the left of the && so that all four groups are polled on each
                // update, even after one has reported that it is not loaded yet.
                loaded = resources_->IsGroupLoaded(group) && loaded;
            }
            if (loaded && sound_bank_loaded(2) != 0 && sound_bank_loaded(3) != 0) {
                resources_->LoadMatchLayouts(&setup_);
                for (int32_t group = 0; group < 4; ++group) {
                    resources_->FinishGroup(group);
                }
                sound_bind_bank(2);
                sound_bind_bank(3);
                step = 5;
            }
            break;
        }
        case 5:
            BuildLineups(squads, setup_);
            resources_->SetMatchTeams(&squads[0], &squads[1], &setup_, 0);
            resources_->PrepareScene();
            // If no task can be created the pointer stays null. Steps 6 and 7 let null pass, so
            // the mission still reaches the release in step 9.
            matchTask =
                static_cast<MatchTaskLink*>(gTaskManager->CreateTask(kMatchRow, 0, nullptr));
            if (matchTask != nullptr) {
                matchTask->AllowStart();
            }
            gSceneManager->CreateScene(3);
            gSceneManager->CreateScene(2);
            step = 6;
            break;
        case 6:
            // The loading screen stays up until the match task reports state 2.
            if (matchTask == nullptr || matchTask->GetState() == 2) {
                gTaskManager->DeleteTask(kLoadingRow, 0);
                step = 7;
            }
            break;
        case 7:
            if (matchTask == nullptr || matchTask->GetState() == 8) {
                step = 8;
            }
            break;
        case 8:
            // The match task must be gone before step 9 releases the resources; the pointer is
            // cleared with it so that it does not dangle.
            gTaskManager->DeleteTask(kMatchRow, 0);
            matchTask = nullptr;
            gSceneManager->DestroyScene(3);
            gSceneManager->DestroyScene(2);
            step = 9;
            break;
        case 9:
            // Voices are stopped before the banks they play from are unloaded. The squads are
            // cleared only after ReleaseMatch, because the match was given pointers to them.
            resources_->ReleaseMatch();
            sound_stop_all_voices();
            sound_unload_bank(2);
            sound_unload_bank(3);
            sim_match_squads_clear();
            resources_->ReleaseAll();
            step = 10;
            break;
        default:
            break;
    }
}
