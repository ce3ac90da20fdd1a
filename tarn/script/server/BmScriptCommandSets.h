#pragma once
// The script server's side of tarn_psp's scripts: the native command sets it registers with
// the script machine (this module holds the talk and sound sets).
// Module of tarn_psp; it may use tarn/script/vm, tarn/script/talk, tarn/yq/sound and tarn/yq.
#include "tarn/script/server/BmScriptServer.h"
#include "tarn/script/server/BmScriptSoundInstruction.h"
#include "tarn/script/server/BmScriptSoundSet.h"
#include "tarn/script/server/BmScriptSystemInstruction.h"
#include "tarn/script/server/BmScriptSystemSet.h"
#include "tarn/script/server/BmScriptTalkInstruction.h"
#include "tarn/script/server/BmScriptTalkSet.h"
