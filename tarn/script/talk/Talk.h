#pragma once
// The talk windows of tarn_psp: the interface products event scenes open (caption, two-way
// choice, ticker) with the ticker's text queue, and the window frame part the message windows
// draw behind their text.
// May use tarn/framework, tarn/if, tarn/sv, tarn/sv/layers, tarn/sv/object, tarn/sv/texture,
// tarn/vok, tarn/yq and tarn/yq/sound.
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/IfTickerQueue.h"
