/*
 * Runs one PolicyGraphScreen as a child of another controller. The owner gets the child from
 * CreateFor, which also creates the screen from a copy of the board data. Start or a reopening
 * Open puts state_ at 1; Update then closes the screen at status 4, hides it at status 6 and
 * reports 3 until Open brings it back.
 */
#include "standard/menu/player/MenuCtrl_FormationBoard.h"

#include "standard/app/SystemScreenAdd.h"
#include "standard/ui/MenuScreen.h"

MenuCtrl_FormationBoard* MenuCtrl_FormationBoard::CreateFor(MenuCtrl& owner,
                                                            const FormationBoardData& data) {
    MenuCtrl_FormationBoard* board = nullptr;
    {
        HeapScope scope(owner.Heap() != nullptr ? owner.Heap() : MemCurrentHeap());
        board = new MenuCtrl_FormationBoard(owner.Owner(), owner.Heap());
        if (board == nullptr) {
            return nullptr;
        }
        board->Bind(&owner, owner.GetPadState(), 1);
        board->Init();
        board->SetBoard(data);
    }
    // A refused child has no owner, so it is destroyed here and the caller gets null.
    if (!owner.AddChild(board)) {
        HeapScope scope(owner.Heap() != nullptr ? owner.Heap() : MemCurrentHeap());
        Destroy(board);
        return nullptr;
    }
    return board;
}

void MenuCtrl_FormationBoard::SetBoard(const FormationBoardData& data) {
    // Stored before CreateScreens, which passes data_ to the new screen.
    data_ = data;
    CreateScreens();
}

PolicyGraphScreen* MenuCtrl_FormationBoard::Board() const {
    return static_cast<PolicyGraphScreen*>(GetScreen(screen_));
}

void MenuCtrl_FormationBoard::SelectPlayer(int32_t playerId) {
    if (PolicyGraphScreen* s = Board()) {
        s->SelectPlayer(playerId);
    }
}

void MenuCtrl_FormationBoard::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_FormationBoard::CreateScreens() {
    // SetBoard already builds the screen, so a further call must not allocate handles again;
    // ReleaseScreens sets screen_ to -1, which lets the next call rebuild from data_.
    if (screen_ >= 0) {
        return;
    }
    AllocScreenHandles(1);
    screen_ = AddSystemScreen<PolicyGraphScreen>(*this);
    if (PolicyGraphScreen* s = Board()) {
        s->SetBoard(data_);
    }
    state_ = 0;
}

void MenuCtrl_FormationBoard::Open() {
    // After an earlier run the screen may carry the hidden flag, and state_ must return to 1 for
    // Update to wait for an answer again.
    if (state_ == 2 || state_ == 3) {
        ClearScreenFlags(screen_, MenuScreen::kFlagHidden);
        state_ = 1;
    }
    OpenScreens();
}

void MenuCtrl_FormationBoard::ReleaseScreens() {
    ReleaseScreenHandles();
    screen_ = -1;
}

void MenuCtrl_FormationBoard::Start() {
    SetScreenInput(screen_, GetPadState());
    StartScreens();
    state_ = 1;
}

int32_t MenuCtrl_FormationBoard::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(screen_, 4)) {
                CloseScreen(screen_);
                state_ = 2;
            }
            return 2;
        case 2:
            if (AreScreensStatus(6)) {
                // A closed board is not drawn until it opens again.
                SetScreenFlags(screen_, MenuScreen::kFlagHidden);
                state_ = 3;
            }
            return 2;
        case 3:
            return 3;
        default:
            return 2;
    }
}
