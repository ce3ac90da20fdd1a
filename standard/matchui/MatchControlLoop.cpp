/*
 * Runs one frame of the in-match controls as a handover: input gathered at the end of one Frame is
 * handled at the start of the next. The router answers the stored request, the roster moves the
 * focus, and only then is new input read into the same members.
 */
#include "standard/matchui/MatchControlLoop.h"

#include "standard/pkb/PkbMatchCore.h"

MatchControlLoop::MatchControlLoop() = default;

void MatchControlLoop::Start(PkbSystem* engine, PkbMatchCore* core, const MatchDayHeader* setup) {
    core_ = core;
    router_.Bind(engine, core, &roster_);
    // The roster keeps the router's substitution by address, so the controls see later changes to
    // it without being bound again.
    roster_.Start(core, setup, &router_.Substitution());
    request_ = MatchRequest{};
    nextFocus_ = -1;
    requestPending_ = 0;
    forcedClose_ = false;
}

void MatchControlLoop::Queue(const MatchRequest& request, int32_t nextFocus) {
    request_ = request;
    nextFocus_ = nextFocus;
    requestPending_ = 1;
}

bool MatchControlLoop::Frame() {
    bool tactics = false;
    if (requestPending_ != 0) {
        // The forced flag still describes the previous frame's input here, the frame that filled
        // this request.
        nextFocus_ = router_.Handle(request_, nextFocus_, forcedClose_, &tactics);
    }
    roster_.MoveFocus(nextFocus_);
    if (core_ != nullptr && core_->requestWord == 6) {
        router_.Revalidate();
    }
    // Cleared only after the router and the focus move have used them, and before RunInput fills
    // them for the next frame.
    requestPending_ = 0;
    forcedClose_ = false;
    nextFocus_ = -1;
    roster_.ApplyVisibility();
    bool forced = false;
    requestPending_ = roster_.RunInput(request_, nextFocus_, forced);
    forcedClose_ = forced;
    return tactics;
}
