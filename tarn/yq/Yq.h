#pragma once
// Platform services of tarn_psp: the Yq heap with block checks, the log and error trap, the
// small services (memory, strings, stopwatches, critical section, geometry, key curve), chunk
// expansion, offset tables and chunk containers, the platform start-up, the file system server
// with its devices and the archive kit start-up, and the input servers (pad, vibration,
// keyboard, mouse).
// Module of tarn_psp; it may use tarn/sv and the host layer (platform/base, mem, kernel, ctrl,
// io, kit).
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqChunkExpand.h"
#include "tarn/yq/YqContainer.h"
#include "tarn/yq/YqCurve.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqFsDevice.h"
#include "tarn/yq/YqGeometry.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqMemory.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqString.h"
#include "tarn/yq/YqSynchCriticalSection.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/YqTimer.h"
#include "tarn/yq/YqVibrate.h"
