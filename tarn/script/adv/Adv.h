#pragma once
// The title side of tarn_psp's story flow: the adventure manager with the title and new-game
// parts, the movie player, the name entry and the script debug page with the academy jump.
// Module of tarn_psp; it may use tarn/if, tarn/script/text, tarn/script/talk, tarn/script/vm,
// tarn/vok, tarn/gameinfo, tarn/framework, tarn/sv and tarn/yq. The script server links this
// folder.
#include "tarn/script/adv/AdvManager.h"
#include "tarn/script/adv/AdvMovieTask.h"
#include "tarn/script/adv/AdvParts.h"
#include "tarn/script/adv/AdvScreens.h"
#include "tarn/script/adv/MoviePlayer.h"
#include "tarn/script/adv/ScriptDebugMenu.h"
