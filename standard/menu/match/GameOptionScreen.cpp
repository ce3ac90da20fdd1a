/*
 * Wraps the match option panel in a screen that tracks its own phase: 3 once opened, 6 once the
 * panel has finished. OnStart builds and opens the panel, Update steps it, and Open restarts it
 * after it has finished. Close hides it through the flag that Reopen clears.
 */
#include "standard/menu/match/GameOptionScreen.h"

#include <cstdio>

#include "standard/matchui/PkbResourceManager.h"
#include "standard/sys/FileBase.h"

void GameOptionScreen::AcquireResources() {
    pack_ = PkbResourceManager::Get().GetLayoutPack(kLayoutPack);
}

int32_t GameOptionScreen::IsReady() {
    if (pack_ == nullptr) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "match option screen: the option pack is not open\n");
        }
        // A missing pack counts as ready, so nobody waits for a load that will not come; OnStart
        // then skips BuildPanel. The static flag limits the message to one per run.
        return 1;
    }
    return FileBase::IsLoaded(pack_) ? 1 : 0;
}

void GameOptionScreen::ReleaseResources() {
    DestroyPanelObjects();
    main_.Close();
    parts_.Close();
    // The pack came from the resource manager, so only the pointer is dropped.
    pack_ = nullptr;
}

void GameOptionScreen::OnStart() {
    HeapScope scope(heap);
    if (pack_ != nullptr && main_.OpenIn(pack_, "game_option_layout", heap) &&
        parts_.OpenIn(pack_, "game_option_parts", heap)) {
        BuildPanel(main_, parts_, heap);
    }
    Reopen();
    SetPanelLayer(layer_);
    phase_ = 3;
}

void GameOptionScreen::Reopen() {
    StartPanel(MatchOptionBytes(), MatchOptionChoice());
    ClearFlags(kFlagHidden);
}

void GameOptionScreen::Update() {
    // A finished panel, phase 6, is still stepped below but gets no input.
    if (phase_ >= 2 && phase_ <= 5) {
        InputStep(input);
    }
    BeginKindUpdate(0, 0);
    StepPanel();
    EndKindUpdate();
    SetPanelLayer(layer_);
    if (PanelState() == kFinished) {
        phase_ = 6;
    }
}

int32_t GameOptionScreen::GetStatus() {
    switch (state) {
        case kLoading:
            return 0;
        case kReady:
            return 1;
        case kStarted:
            // The panel is asked directly, since phase_ changes to 6 only in Update.
            return PanelState() == kFinished ? 6 : phase_;
        default:
            return 7;
    }
}

void GameOptionScreen::Open() {
    // In phase 3 the call does nothing, so an open panel is not restarted.
    if (phase_ == 2 || phase_ == 6) {
        Reopen();
        phase_ = 3;
    }
}

void GameOptionScreen::Close() {
    ClosePanel(record_, &second_);
    SetFlags(kFlagHidden);
}

void GameOptionScreen::SetSortLayer(int32_t layer) {
    // Kept because OnStart and Update apply the layer again.
    layer_ = layer;
    SetPanelLayer(layer);
}
