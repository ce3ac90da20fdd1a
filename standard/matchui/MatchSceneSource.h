#pragma once
// The scene controller's source of a match's resources: the match resource manager's graphic
// and scene resources (asked for when the controller is created), the scene file, both sides'
// member ids from the team records and the task manager's frames per tick. The match task
// installs it for a watched match and takes it away for a quick one, which shows no scene.
// Module of the match interface.
#include "standard/gmsc/GmscControl.h"

struct MatchTeamRecord;

// Both sides' 18 member ids (starters, then substitutes) and the 11 on the pitch at kick-off.
void MatchSceneTeamIds(const MatchTeamRecord* record, GmscTeamIds* out);
void MatchSceneSourceInstall(bool watched);
