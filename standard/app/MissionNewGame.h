#pragma once
// MissionNewGame (kind 3, request 7): starts a new game, building a new club (new-game flag 0)
// or taking over an existing one (flag 1). Names the two generated rival clubs after two
// different random towns, runs the set-up menus, gives a new club a random preset emblem, hands
// the new-game record to the season data and issues request 11 (the first season's start).
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/app/NewGameSetup.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/ImageSetTexture.h"

class MissionNewGame : public MissionBase {
  public:
    static constexpr int32_t kMembers = 23;
    static constexpr int32_t kTowns = 19;
    static constexpr int32_t kNameUnits = 16;
    static constexpr int32_t kShortNameUnits = 10;

    MissionNewGame();
    ~MissionNewGame() override;
    void Init() override;
    void Term() override;
    void Update() override;

    // The two rival towns' indices into the first 19 towns of master table 107 from two draws
    // (the second moves on by one, wrapping, when both are equal).
    static void RivalTownIndices(uint32_t drawA, uint32_t drawB, int32_t* a, int32_t* b);
    // The 19 rival towns: the first 19 words of master table 107.
    static void ReadRivalTowns(int32_t out[kTowns]);
    // The 64-byte rival club record: club id, town, index, name (prefix then town name, cut
    // to 16 units) and short name (the town name, cut to 10 units).
    static void BuildRivalRecord(uint8_t* out, int32_t club, int32_t town, int32_t index,
                                 const char16_t* prefix, const char16_t* townName);
    // The 488-byte (new club) and 700-byte (existing club) new-game records.
    void BuildNewClubRecord(uint8_t* out) const;
    void BuildExistingClubRecord(uint8_t* out) const;
    // Called after the record went to the season data (the start options of the set-up).
    static void SetStartOptionsHook(void (*apply)());

    int32_t step = 0;
    int32_t newGameFlag = 0;
    int32_t clubId = 2;
    int32_t memberCount = 0;
    int32_t members[kMembers][5] = {};
    int32_t memberExtra[kMembers] = {};
    int32_t rowA = 0;
    int32_t rowB = 0;
    char16_t managerName[kNameUnits] = {};
    int32_t settingA = 0;
    int32_t settingB = 0;
    TeamEmblemTextureS emblemTexture;
    NewGameSetup setup;
    EditEmblemMaker emblemMaker;
    EmblemImageBuild emblemBuild;

  private:
    void SetUpRivals();

    int32_t Members() const;
};
