#pragma once
// The scene controller's source of a match's resources: the match resource manager's graphic
// and scene resources (asked for when the controller is created), the scene file, both sides'
// member ids from the team records and the task manager's frames per tick, with the line-ups of
// the human models and the head request. The match task
// installs it for a watched match and takes it away for a quick one, which shows no scene.
// Module of the match interface.
#include "standard/gmsc/GmscControl.h"

struct MatchLineup;
struct MatchTeamRecord;

// Both sides' 18 member ids (starters, then substitutes) and the 11 on the pitch at kick-off.
void MatchSceneTeamIds(const MatchTeamRecord* record, GmscTeamIds* out);
// A side's line-up for the human models: the squad slot of each of the 11 starters and the 7
// substitutes (-1 where the place cannot play), the goalkeeper's slot and the captain (the
// first priority list's pick).
void MatchSceneLineup(const MatchTeamRecord* record, MatchLineup* out);
void MatchSceneSourceInstall(bool watched);
// Steps the players' heads while they load (each frame of a watched match); 1 once they are in.
int32_t MatchSceneStepHeads();
// The scenes' image slots unpack on the application's "decompress" worker.
void MatchSceneInstallDecompress();
