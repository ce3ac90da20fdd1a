/*
 * Runs the option panel as a match control and turns its closing into one request. Step clears the
 * active mark and Poll sets it again while the panel may run, so DrawContents shows the panel only
 * when Poll has passed its gate since the last Step.
 */
#include "standard/matchui/MatchGameOptionControl.h"

#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"

namespace {

constexpr int32_t kStateGameOption = 12;

}  // namespace

MatchGameOptionControl::MatchGameOptionControl(TaskBase* owner, int32_t id, CHeap* heap)
    : MatchControl(owner, id, heap) {
    drawLayer = 6;
}

MatchGameOptionControl::~MatchGameOptionControl() {
    ReleaseResources();
}

void MatchGameOptionControl::AcquireResources() {
    const MatchLayoutRecord* main =
        resources->GetLayout(PkbResourceManager::kLayoutGameOptionLayout);
    const MatchLayoutRecord* parts =
        resources->GetLayout(PkbResourceManager::kLayoutGameOptionParts);
    // The panel takes its items from both layouts, so nothing is built when either is absent.
    if (main == nullptr || parts == nullptr) {
        return;
    }
    BuildPanelWith([&](int32_t id) { return main->CreateItem(id, heap); },
                   [&](int32_t id) { return parts->CreateItem(id, heap); });
    SetPanelLayer(1);
}

void MatchGameOptionControl::ReleaseResources() {
    DestroyPanelObjects();
}

void MatchGameOptionControl::Activate() {
    TakePad();
    StartPanel(MatchOptionBytes(), MatchOptionChoice());
    ClearFlags(kFlagHidden);
}

void MatchGameOptionControl::Step() {
    StartWhenReady();
    active_ = 0;
}

void MatchGameOptionControl::DrawContents() {
    if (active_ != 0) {
        DrawPanel();
    }
}

int32_t MatchGameOptionControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    if (!PanelMayRun(kStateGameOption)) {
        active_ = 0;
        return 0;
    }
    side_ = UserSide();
    active_ = 1;
    // Until the start status is 3 the panel counts as active but gets no input and makes no
    // request.
    if (StartWhenReady() != 3) {
        return 0;
    }
    if (PanelState() == kRunning && HoldsPad()) {
        InputStep(input);
    }
    // Stepped outside the input check, so a panel that is no longer kRunning can still reach
    // kFinished.
    StepPanel();
    if (PanelState() != kFinished) {
        return 0;
    }
    int32_t record[10];
    int32_t second = 0;
    ClosePanel(record, &second);
    const uint8_t* settings = MatchOptionBytes();
    request = MatchRequest{};
    request.side = side_;
    request.kind = 14;
    // Results fill the request from byte offset 12. The settings' bytes 7 and 8 go unchanged to
    // offsets 19 and 20.
    auto* bytes = reinterpret_cast<uint8_t*>(&request) + 12;
    for (int32_t i = 0; i < kOptions; ++i) {
        bytes[i] = Result(i);
    }
    bytes[7] = settings[7];
    bytes[8] = settings[8];
    request.words[2] = record[7];
    nextFocus = 0;
    active_ = 0;
    ReleasePad();
    return 1;
}

int32_t MatchGameOptionControl::Finish(MatchRequest& request, int32_t& nextFocus) {
    active_ = 0;
    SetFlags(kFlagHidden);
    // side_ is the side of the last Poll that passed the gate. It is still -1 when none did, and
    // the user's side is asked for then.
    request.side = side_ >= 0 ? side_ : UserSide();
    request.kind = 0;
    request.code = 5;
    nextFocus = 0;
    ReleasePad();
    return 1;
}
