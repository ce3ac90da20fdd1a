/*
 * Runs the web viewer as a dialog that can only report an unreachable page. Starting it checks the
 * caller's block, the HTTP module and the start address, and only then enters the shared utility
 * status through begin. Each update reads the pad and either moves to the quit status or redraws
 * the box, and shutdown gives the overlay's memory back. The start address is copied to host
 * memory at the start, so updates don't read it from the guest again.
 */
#include "platform/utility/HtmlViewer.h"

#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/utility/DialogOverlay.h"
#include "platform/utility/NetLibraries.h"
#include "platform/utility/UtilityFrame.h"

using host::utility::Kind;

namespace {

struct Viewer {
    SceUtilityHtmlViewerParam* params = nullptr;
    host::HostString url;
};

Viewer& viewer() {
    static Viewer v;
    return v;
}

// A zero-terminated text in guest memory (at most `max` bytes), or false.
bool guestText(const guest::GuestPtr<char>& p, size_t max, std::string& out) {
    out.clear();
    // A null pointer counts as an empty text, so a viewer without a start address still opens.
    if (!p)
        return true;
    for (size_t i = 0; i < max; ++i) {
        const uint32_t addr = p.address() + static_cast<uint32_t>(i);
        // Checked byte by byte before each read, so a text that runs out of valid guest memory
        // fails there.
        if (!host::utility::validGuest(addr, 1))
            return false;
        const char c = *guest::toHost<char>(addr);
        if (c == 0)
            return true;
        out += c;
    }
    // No terminator within max bytes: with 4096, the longest accepted text has 4095 characters.
    return false;
}

}  // namespace

int sceUtilityHtmlViewerInitStart(SceUtilityHtmlViewerParam* params) {
    if (const int r = host::utility::checkBlock(params, sizeof(SceUtilityHtmlViewerParam)))
        return r;
    // Serves as a probe for the HTTP module. Only its absence stops the start; a loaded library
    // that was not initialised gives kErrorHttpNotStarted, which passes here.
    if (sceHttpLoadSystemCookie() == kErrorNetLibraryNotLinked)
        return kErrorNetLibraryNotLinked;
    std::string url;
    if (params->memsize == 0 || !host::utility::validGuest(params->memaddr, params->memsize) ||
        !guestText(params->initialurl, 4096, url))
        return kErrorUtilityInvalidAddress;
    // Comes after every check, so refused parameters leave the status alone, and before the
    // viewer's state is written, so a refused start keeps the earlier state.
    if (const int r = host::utility::begin(Kind::HtmlViewer))
        return r;
    viewer().params = params;
    viewer().url = url;
    params->base.result = 0;
    host::utility::logOnce("[host] web viewer: no network here; " +
                           (url.empty() ? std::string("the page") : url) +
                           " is shown as unreachable");
    return 0;
}

int sceUtilityHtmlViewerGetStatus() {
    return host::utility::readStatus(Kind::HtmlViewer);
}

int sceUtilityHtmlViewerUpdate(int /*frames*/) {
    if (!host::utility::stepping(Kind::HtmlViewer))
        return host::utility::status(Kind::HtmlViewer) == PSP_UTILITY_DIALOG_NONE
                   ? kErrorUtilityInvalidStatus
                   : 0;
    const host::utility::Pad pad = host::utility::readPad();
    if (pad.pressed & host::utility::backButton()) {
        host::utility::setStatus(Kind::HtmlViewer, PSP_UTILITY_DIALOG_QUIT);
        return 0;
    }
    host::utility::OverlayContent c;
    c.title = viewer().url;
    c.lines = {"The page cannot be displayed.", "There is no network connection."};
    c.buttons = {"Back"};
    host::utility::drawOverlay(c);
    return 0;
}

int sceUtilityHtmlViewerShutdownStart() {
    const int r = host::utility::shutdown(Kind::HtmlViewer);
    // Only an accepted shutdown frees the overlay; after a refused one the box keeps its memory.
    if (r == 0)
        host::utility::releaseOverlay();
    return r;
}
