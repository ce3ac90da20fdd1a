#pragma once
// The script server's side of tarn_psp's scripts: the native command sets it registers with
// the script machine (this module holds the sound set).
// Module of tarn_psp; it may use tarn/script/vm, tarn/yq/sound and tarn/yq.
#include "tarn/script/server/BmScriptSoundInstruction.h"
#include "tarn/script/server/BmScriptSoundSet.h"
