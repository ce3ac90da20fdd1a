#pragma once
// The script machine of tarn_psp: script values and the global flags in their protected store,
// script binaries and modules, processes, handles and threads, the instruction registry and
// the built-in instructions, and the save chunks of the flags and message marks.
// Module of tarn_psp; it may use tarn/framework (tasks), tarn/yq (heap and log) and tarn/sv
// (strings and random streams).
#include "tarn/script/vm/CipherStore.h"
#include "tarn/script/vm/ScriptBinaryManager.h"
#include "tarn/script/vm/ScriptBuiltinInstruction.h"
#include "tarn/script/vm/ScriptBuiltinSet.h"
#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/script/vm/ScriptInstruction.h"
#include "tarn/script/vm/ScriptInstructionRegistry.h"
#include "tarn/script/vm/ScriptInstructionRow.h"
#include "tarn/script/vm/ScriptInstructionSet.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/script/vm/ScriptValue.h"
