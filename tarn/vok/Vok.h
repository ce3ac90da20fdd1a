#pragma once
// 2D parts, text and debug tools of tarn_psp. So far: the debug system process with the
// numbered error report. May use tarn/framework and tarn/yq.
#include "tarn/vok/DebugSystem.h"
