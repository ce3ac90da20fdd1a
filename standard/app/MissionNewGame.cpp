/*
 * Turns the choices of the set-up menus into a started game, as a step machine that Update moves
 * on by at most one step per call. The season state is reset and the rivals are set up before the
 * menu opens. The choices gather in the mission's own fields and in setup, which the constructor
 * publishes through gNewGameSetup. Once the menu has ended and the screen is covered, step 8 packs
 * them into a flat byte record, hands it to the season data and finishes the new game.
 */
#include "standard/app/MissionNewGame.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/LoadedGameImages.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kScenes[] = {0, 4, 6, 1};
constexpr int32_t kOwnClubAlias = 226;
constexpr int32_t kRivalClubs[2] = {228, 229};
constexpr int32_t kEmblemPresets[10] = {0, 4, 5, 8, 9, 10, 11, 16, 17, 19};
constexpr char16_t kDefaultManagerName[] = u"VANT TARO";
// Null means no hook, and step 8 then skips the call. The pointer belongs to no mission, so it
// stays set from one new game to the next.
void (*gApplyStartOptions)() = nullptr;

void PutWord(uint8_t* out, uint32_t offset, int32_t value) {
    std::memcpy(out + offset, &value, 4);
}

// Copies a UTF-16 string up to its terminator into a field of `units` units; a longer text is
// cut so that the field always ends in a terminator.
void PutText(uint8_t* out, uint32_t offset, const char16_t* text, int32_t units) {
    // The zeroed buffer pads the field, since all its units are copied out and not just the text.
    // The unit count must not exceed 64. With 10 units, a 12-unit text keeps its first 9, and a
    // null text gives an all-zero field.
    char16_t field[64] = {};
    int32_t n = 0;
    while (text != nullptr && n < units - 1 && text[n] != 0) {
        field[n] = text[n];
        ++n;
    }
    std::memcpy(out + offset, field, static_cast<size_t>(units) * 2);
}

// "%s%s" into a field of `units` units, cut to fit.
void PutJoined(uint8_t* out, uint32_t offset, const char16_t* a, const char16_t* b, int32_t units) {
    char16_t field[64] = {};
    // The count runs on across both parts, so they share one limit. With 16 units, a 12-unit
    // prefix and an 8-unit name give 12 + 3 = 15 units and a terminator; a null part adds nothing.
    int32_t n = 0;
    for (const char16_t* part : {a, b}) {
        for (int32_t i = 0; part != nullptr && part[i] != 0 && n < units - 1; ++i) {
            field[n++] = part[i];
        }
    }
    std::memcpy(out + offset, field, static_cast<size_t>(units) * 2);
}

// `count` words of row `row` of master table `table`.
void PutRow(uint8_t* out, uint32_t offset, int32_t table, int32_t row, int32_t count) {
    const uint8_t* r = sim_master_row(table, row, count * 4);
    std::memcpy(out + offset, r, static_cast<size_t>(count) * 4);
}

const char16_t* TownName(int32_t townId) {
    const TownMaster* town = sim_town_master(townId);
    return SysMsgTable22Text(town != nullptr ? town->map_point_id : 0);
}

}  // namespace

void MissionNewGame::SetStartOptionsHook(void (*apply)()) {
    gApplyStartOptions = apply;
}

MissionNewGame::MissionNewGame() {
    // The size includes the terminator: 9 characters and the zero make 20 bytes of the 32-byte
    // field.
    std::memcpy(managerName, kDefaultManagerName, sizeof kDefaultManagerName);
    gNewGameSetup = &setup;
}

MissionNewGame::~MissionNewGame() {
    // Only this mission's own pointer is withdrawn; if another mission has published its set-up
    // meanwhile, that one stays in place.
    if (gNewGameSetup == &setup) {
        gNewGameSetup = nullptr;
    }
}

int32_t MissionNewGame::Members() const {
    // The set-up screens fill the count; more than the 23 entries held are not read.
    if (memberCount < 0) {
        return 0;
    }
    return memberCount > kMembers ? kMembers : memberCount;
}

void MissionNewGame::RivalTownIndices(uint32_t drawA, uint32_t drawB, int32_t* a, int32_t* b) {
    *a = static_cast<int32_t>(drawA % kTowns);
    *b = static_cast<int32_t>(drawB % kTowns);
    // Draws 20 and 39 both give index 1, so b becomes 2; draws 18 and 37 both give 18, so b wraps
    // to 0.
    if (*b == *a) {
        *b = (*b + 1) % kTowns;
    }
}

void MissionNewGame::BuildRivalRecord(uint8_t* out, int32_t club, int32_t town, int32_t index,
                                      const char16_t* prefix, const char16_t* townName) {
    std::memset(out, 0, kSetUpClubRecordSize);
    PutWord(out, 0, club);
    PutWord(out, 4, town);
    PutWord(out, 8, index);
    PutJoined(out, 12, prefix, townName, kNameUnits);
    PutText(out, 44, townName, kShortNameUnits);
}

void MissionNewGame::BuildNewClubRecord(uint8_t* out) const {
    std::memset(out, 0, kNewClubRecordSize);
    // The town word: the club editor's home town once one is chosen.
    PutWord(out, 0, setup.homeTown > 0 ? setup.homeTown : setup.word592);
    // The same two fields index tables 15 and 16 here but tables 18 and 19 for an existing club,
    // so their values only make sense together with the new-game flag.
    PutRow(out, 4, 15, rowA, 4);
    PutRow(out, 20, 16, rowB, 3);
    PutText(out, 32, setup.clubName, 16);
    PutText(out, 64, setup.textA, 16);
    PutText(out, 96, setup.textB, 16);
    PutWord(out, 128, settingA);
    std::memcpy(out + 132, setup.block, sizeof setup.block);
    std::memcpy(out + 452, setup.words600, sizeof setup.words600);
    PutText(out, 468, setup.longText, 10);
}

void MissionNewGame::BuildExistingClubRecord(uint8_t* out) const {
    std::memset(out, 0, kExistingClubRecordSize);
    PutWord(out, 0, clubId);
    PutText(out, 4, ClubNameTable2(clubId), 16);
    PutText(out, 36, setup.textA, 16);
    PutText(out, 68, setup.textB, 16);
    PutRow(out, 100, 18, rowA, 3);
    // The clamped count bounds both member copies. With 23 members the first takes 460 bytes and
    // ends at 572, the second takes 92 and ends at 680, each exactly where the next field starts.
    // With fewer, the zeros of the memset remain.
    const int32_t n = Members();
    std::memcpy(out + 112, members, static_cast<size_t>(n) * 20);
    PutRow(out, 572, 19, rowB, 3);
    PutWord(out, 584, settingA);
    std::memcpy(out + 588, memberExtra, static_cast<size_t>(n) * 4);
    PutText(out, 680, ClubNameTable1(clubId), 10);
}

void MissionNewGame::Init() {
    // The flag is taken once, before the panel that depends on it is created; the branches in
    // Update use this copy.
    newGameFlag = gGameFlowRequest->GetNewGameFlag();
    MissionResidentCreate(0, false);
    MissionPanelCreate(newGameFlag != 0 ? 1 : 0);
    MissionPanelSetVisible(true);
    MissionResidentSetFigures(77, 77);
    MissionPanelSetContent(77, 77);
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    MissionCover();
    sound_play_bgm(5, 0, -1, 0);
}

void MissionNewGame::Term() {
    // Term may come before step 3 has ended the emblem build, so it is finished here as well.
    emblemBuild.Finish(&emblemMaker, -1);
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
    gTaskManager->DeleteTask(13, 0);
}

void MissionNewGame::ReadRivalTowns(int32_t out[kTowns]) {
    for (int32_t i = 0; i < kTowns; ++i) {
        const uint8_t* row = sim_master_row(107, i, 4);
        out[i] = 0;
        if (row != nullptr) {
            std::memcpy(&out[i], row, 4);
        }
    }
}

void MissionNewGame::SetUpRivals() {
    int32_t towns[kTowns];
    ReadRivalTowns(towns);
    int32_t a = 0;
    int32_t b = 0;
    // Two statements fix which draw belongs to which rival; as arguments of one call their order
    // would be unspecified.
    const uint32_t drawA = RandomStreams::Next(5);
    const uint32_t drawB = RandomStreams::Next(5);
    RivalTownIndices(drawA, drawB, &a, &b);
    const MessageTable texts = SysMsgTable(2);
    const int32_t picked[2] = {towns[a], towns[b]};
    for (int32_t i = 0; i < 2; ++i) {
        uint8_t record[kSetUpClubRecordSize];
        BuildRivalRecord(record, kRivalClubs[i], picked[i], i,
                         MessageTableGetTextOrBlank(texts, kRivalClubs[i]), TownName(picked[i]));
        sim_set_up_club(record);
    }
}

void MissionNewGame::Update() {
    switch (step) {
        case 0:
            if (MissionResidentReady()) {
                step = 1;
            }
            break;
        case 1:
            sim_state_reset();
            sim_new_game_init();
            SetUpRivals();
            if (newGameFlag == 0) {
                setup.clubId = kOwnClubAlias;
                MissionOpenMenu(2);
            } else {
                setup.existingClub = 1;
                MissionOpenMenu(3);
            }
            MissionFadeIn();
            step = 2;
            break;
        case 2:
            if (newGameFlag == 0) {
                emblemBuild.Start(emblemMaker, MemRootHeap(kHeapMode));
                const uint32_t draw = RandomStreams::Next(5);
                // The remainder matches the ten entries of the list: draw 27 picks entry 7, which
                // is preset 16.
                emblemMaker.SetPreset(kEmblemPresets[draw % 10]);
            }
            step = 3;
            break;
        case 3:
            if (newGameFlag == 0) {
                // The step repeats on each update until the build has settled; only then is the
                // design copied into the club's state and the build ended.
                if (!emblemBuild.Settled(emblemMaker)) {
                    break;
                }
                emblemMaker.GetDesign(sim_state().own.emblem);
                emblemBuild.Finish(&emblemMaker, 0);
            }
            step = 4;
            break;
        case 4:
            if (!MissionMenuRunning()) {
                MissionFadeOut();
                step = 5;
            }
            break;
        case 5:
            if (MenuStepCovered()) {
                // An existing club passes through steps 6 and 7 to fetch its emblem. A new club
                // has had its design since step 3 and goes straight to 8.
                step = newGameFlag != 1 ? 8 : 6;
            }
            break;
        case 6:
            emblemTexture.LoadClubEmblem(clubId, MemRootHeap(kHeapMode));
            step = 7;
            break;
        case 7:
            if (emblemTexture.PollLoad() != 0) {
                // The club's own emblem becomes the one of slot 0.
                ExpandStockEmblem(emblemTexture);
                emblemTexture.Release();
                step = 8;
            }
            break;
        case 8: {
            if (newGameFlag == 1) {
                uint8_t record[kExistingClubRecordSize];
                BuildExistingClubRecord(record);
                sim_start_with_club(record);
            } else {
                uint8_t record[kNewClubRecordSize];
                BuildNewClubRecord(record);
                sim_start_with_new_club(record);
            }
            sim_set_rival(settingB);
            sim_new_game_finish();
            // Comes last, so no call in this step overwrites what the hook sets.
            if (gApplyStartOptions != nullptr) {
                gApplyStartOptions();
            }
            step = 9;
            break;
        }
        case 9:
            // The step stays at 9, so the request is repeated on each update for as long as the
            // mission runs.
            gGameFlowRequest->Request(11);
            break;
        default:
            break;
    }
}
