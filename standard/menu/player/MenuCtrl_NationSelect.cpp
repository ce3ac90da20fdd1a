/*
 * Runs the first step of a country choice, the area map. Setup takes the opener's block, puts the
 * initial value in the result word and builds the screens. OnDecide then either finishes at once
 * for the single-country area or pushes the country menu, lending it done_ and the result word.
 * OnResume reads done_ to tell a choice from a cancel.
 */
#include "standard/menu/player/MenuCtrl_NationSelect.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/player/MenuCtrl_NationTeamSelect.h"

namespace {

constexpr int32_t kBackground = 39;

}  // namespace

MenuCtrl_NationSelect::MenuCtrl_NationSelect(TaskBase* owner, CHeap* heap)
    : MenuCtrl_SelectListBase(owner, heap) {
    mapKind_ = 0;
    messageFile_ = 337;
    messageId_ = 500;
}

void MenuCtrl_NationSelect::Setup(const void* block, uint32_t size) {
    NationSelectParams p{};
    if (block != nullptr && size >= sizeof p) {
        std::memcpy(&p, block, sizeof p);
    }
    initial_ = p.initial;
    result_ = p.result;
    if (p.messageFile != 0) {
        messageFile_ = p.messageFile;
    }
    if (p.messageId != 0) {
        messageId_ = p.messageId;
    }
    // The country menu only ever sets this flag to 1, so it must be 0 before that menu runs.
    done_ = 0;
    if (result_ != nullptr) {
        *result_ = initial_;
    }
    CreateScreens();
}

int32_t MenuCtrl_NationSelect::OnDecide() {
    if (DecidedArea() == kSingleCountryArea) {
        if (result_ != nullptr) {
            *result_ = 1;
        }
        PopAndCloseScreens();
        return 5;
    }
    // The country menu writes through these two pointers, so this controller and the opener's word
    // must outlive it.
    const NationTeamSelectParams p{&done_, 0, result_, messageFile_, messageId_, DecidedArea()};
    MenuCtrl* next = CreateMenuCtrl("MenuCtrl_NationTeamSelect", Owner(), &p, sizeof p, Heap());
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (next == nullptr || menu == nullptr || !menu->PushScreen(next, kBackground, 0, -1)) {
        std::fprintf(stderr, "nation select: the countries of area %d could not be opened\n",
                     DecidedArea());
        if (next != nullptr) {
            HeapScope scope(Heap());
            MenuCtrl::Destroy(next);
        }
        return 1;
    }
    return 3;
}

int32_t MenuCtrl_NationSelect::OnResume() {
    // After a cancel done_ is still 0, and the area map stays for another choice.
    if (done_ == 1) {
        PopAndCloseScreens();
        return 5;
    }
    return 2;
}
