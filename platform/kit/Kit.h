#pragma once
// The archive and audio kit that tarn_psp reaches its disc and sound streams through: the file
// layer with AFS partitions (adxf_*), CPK binders and loaders (crifs_*), ROFS volumes (rofs_*),
// and the ADX (adxt_*) and ATRAC3plus (ADXATR_*) stream players feeding the audio mixer.
// Everything runs on the caller's thread; the per-frame server calls move the data.
// Module of the host layer; it may use platform/base, platform/mem, platform/sdk, platform/io,
// platform/audio and FFmpeg's libavcodec.
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/AtracPlayer.h"
#include "platform/kit/CriFs.h"
#include "platform/kit/Rofs.h"
