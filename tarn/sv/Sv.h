#pragma once
// Graphics library core: data chunks and their fix-up, the package image of ".qze" files, the
// vector, matrix and quaternion maths, numbered error reports, the console side of the debug
// print, library start and stop, and the graphics system's frame services (frame begin/end,
// vertical-blank wait and callbacks, flip). Module of tarn_psp's graphics library; it may use
// platform/base, platform/mem, platform/kernel and platform/display.
#include "tarn/sv/QzPackage.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSystem.h"
