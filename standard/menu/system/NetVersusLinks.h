#pragma once
// What the versus set-up menus share of the application frame: the running versus-match
// mission (null when another runs) and the loading display (task row 19) they show while the
// other handheld decides.
// Module of the start and system menus.
#include <cstdint>

class MissionVersusMatch;

MissionVersusMatch* NetVersusMission();
// Creates the loading display showing that kind and detail.
void NetShowLoading(int32_t kind, int32_t detail);
void NetHideLoading();
