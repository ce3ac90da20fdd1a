#pragma once
// The talk scenes of tarn_psp and the talk windows: the talk system with its items (cuts,
// images, balloons, talk pictures from "NCPA" packs, scenes and sprites), their container and
// draw requests, the item animations and their manager; and the interface products event
// scenes open (caption, two-way choice, ticker) with the ticker's text queue and the window
// frame part the message windows draw behind their text.
// May use tarn/framework, tarn/if, tarn/script/vm, tarn/sv, tarn/sv/layers, tarn/sv/object,
// tarn/sv/sprite, tarn/sv/texture, tarn/vok, tarn/yq and tarn/yq/sound.
#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/IfTickerQueue.h"
