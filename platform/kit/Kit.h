#pragma once
// The archive, audio and movie kit that tarn_psp reaches its disc, sound streams and movies
// through: the file layer with AFS partitions (adxf_*), CPK binders and loaders (crifs_*), ROFS
// volumes (rofs_*), the ADX (adxt_*) and ATRAC3plus (ADXATR_*) stream players feeding the audio
// mixer, and PSMF movie playback (mvk_*). The archive and audio parts run on the caller's
// thread (the per-frame server calls move the data); movies decode on a kit thread of their own.
// Module of the host layer; it may use platform/base, platform/mem, platform/kernel,
// platform/sdk, platform/io, platform/audio and FFmpeg's libavcodec.
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/AtracPlayer.h"
#include "platform/kit/CriFs.h"
#include "platform/kit/KitMovie.h"
#include "platform/kit/Rofs.h"
