#pragma once
// The web viewer. This host reaches no network: the viewer opens, shows that the page cannot
// be reached, and closes on the back button, with the console's statuses. It needs the HTTP
// library up (its modules loaded through platform/module).
// Part of platform/utility.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "platform/utility/UtilityCommon.h"

struct SceUtilityHtmlViewerParam {
    pspUtilityDialogCommon base;
    guest::GuestPtr<void> memaddr;  // the viewer's work memory
    uint32_t memsize;
    int32_t unknown1;
    int32_t unknown2;
    guest::GuestPtr<char> initialurl;
    uint32_t numtabs;
    uint32_t interfacemode;
    uint32_t options;
    guest::GuestPtr<char> dldirname;
    guest::GuestPtr<char> dlfilename;
    guest::GuestPtr<char> uldirname;
    guest::GuestPtr<char> ulfilename;
    uint32_t cookiemode;
    uint32_t unknown3;  // the caller's mode word
    guest::GuestPtr<char> homeurl;
    uint32_t textsize;
    uint32_t displaymode;
    uint32_t connectmode;
    uint32_t disconnectmode;
    uint32_t memused;
    int32_t unknown4[10];
};
static_assert(sizeof(SceUtilityHtmlViewerParam) == 168);
static_assert(offsetof(SceUtilityHtmlViewerParam, memaddr) == 48);
static_assert(offsetof(SceUtilityHtmlViewerParam, initialurl) == 64);
static_assert(offsetof(SceUtilityHtmlViewerParam, cookiemode) == 96);
static_assert(offsetof(SceUtilityHtmlViewerParam, unknown3) == 100);
static_assert(offsetof(SceUtilityHtmlViewerParam, homeurl) == 104);
static_assert(offsetof(SceUtilityHtmlViewerParam, textsize) == 108);

int sceUtilityHtmlViewerInitStart(SceUtilityHtmlViewerParam* params);
int sceUtilityHtmlViewerGetStatus();
int sceUtilityHtmlViewerUpdate(int frames);
int sceUtilityHtmlViewerShutdownStart();
