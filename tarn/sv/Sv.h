#pragma once
// Graphics library core: data chunks and their fix-up, the vector, matrix and quaternion maths,
// numbered error reports, the console side of the debug print, and library start and stop.
// Module of tarn_psp's graphics library; it may use platform/base and platform/mem.
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSystem.h"
