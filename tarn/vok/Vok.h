#pragma once
// 2D parts, text and debug tools of tarn_psp: the 2D parts tree and its manager, the text
// manager with its styles, fonts and effects, text boxes and the text part, the camera rig, the
// debug system process with the numbered error report, the debug menu widgets and the
// game-information parameter editor.
// May use tarn/framework, tarn/yq, tarn/sv, tarn/gameinfo and platform/mem.
#include "tarn/vok/BmParamEditor.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/vok/DebugSystem.h"
#include "tarn/vok/VokParts.h"
#include "tarn/vok/VokPartsManager.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextPart.h"
