#pragma once
// The screenshot utility: takes the frame buffer the block names (the EDRAM frame at 480 x 272)
// and writes it as a PNG under the stick's "PICTURE/<directory>/", numbered after the file
// name when the name rule asks for it, with the block's title and comment as text chunks, and
// the icon and background pictures it names beside it.
// Part of platform/utility.
#include <cstddef>
#include <cstdint>

#include "platform/utility/UtilityCommon.h"

struct SceUtilityScreenshotParams {
    pspUtilityDialogCommon base;
    int32_t startupType;
    int32_t status;
    int32_t imageFormat;         // 2 here
    int32_t imageQuality;        // 0..100
    uint32_t imageFrameBufAddr;  // guest address of the frame
    int32_t frameBufWidth;       // pixels per row
    int32_t pixelFormat;         // 0 565, 1 5551, 2 4444, 3 8888
    int32_t screenshotOffsetX;
    int32_t screenshotOffsetY;
    int32_t displayWidth;
    int32_t displayHeight;
    char directoryName[12];  // the game id
    char fileName[192];
    int32_t nameRule;  // 1: a number follows the file name
    int32_t unknown300;
    char title[128];  // UTF-8
    int32_t parentalLevel;
    int32_t unknown436;
    char iconPath[64];
    int32_t iconPathSize;
    int32_t iconFileSize;
    char backgroundPath[64];
    int32_t backgroundPathSize;
    int32_t backgroundFileSize;
    int32_t commentFlag;
    int32_t commentShape[4];  // width, height, background colour, ...
    int32_t commentMode[2];
    int32_t commentMargins[8];
    int32_t commentLayout[2];
    uint32_t commentTextColor;
    int32_t commentStyle[3];
    char comment[256];  // UTF-8
    int32_t commentSize;
};
static_assert(sizeof(SceUtilityScreenshotParams) == 928);
static_assert(offsetof(SceUtilityScreenshotParams, imageFrameBufAddr) == 64);
static_assert(offsetof(SceUtilityScreenshotParams, displayWidth) == 84);
static_assert(offsetof(SceUtilityScreenshotParams, directoryName) == 92);
static_assert(offsetof(SceUtilityScreenshotParams, fileName) == 104);
static_assert(offsetof(SceUtilityScreenshotParams, nameRule) == 296);
static_assert(offsetof(SceUtilityScreenshotParams, title) == 304);
static_assert(offsetof(SceUtilityScreenshotParams, parentalLevel) == 432);
static_assert(offsetof(SceUtilityScreenshotParams, iconPath) == 440);
static_assert(offsetof(SceUtilityScreenshotParams, iconPathSize) == 504);
static_assert(offsetof(SceUtilityScreenshotParams, backgroundPath) == 512);
static_assert(offsetof(SceUtilityScreenshotParams, commentFlag) == 584);
static_assert(offsetof(SceUtilityScreenshotParams, commentMargins) == 612);
static_assert(offsetof(SceUtilityScreenshotParams, commentTextColor) == 652);
static_assert(offsetof(SceUtilityScreenshotParams, comment) == 668);
static_assert(offsetof(SceUtilityScreenshotParams, commentSize) == 924);

int sceUtilityScreenshotInitStart(SceUtilityScreenshotParams* params);
int sceUtilityScreenshotGetStatus();
// The first update takes the picture and writes the files.
int sceUtilityScreenshotUpdate(int frames);
int sceUtilityScreenshotShutdownStart();
