/*
 * Forwards the award screens' requests to one shared person object. Every caller acts on the same
 * presenter, so a setup or release by one screen affects them all.
 */
#include "standard/menu/player/AwardPresenter.h"

#include "standard/app/MenuPerson.h"

namespace {

MenuPerson gPresenter;
int32_t gPersonKind = 0;

}  // namespace

void PresenterSetup(int32_t a, int32_t b) {
    const int32_t descriptor[4] = {1, a, b, 0};
    gPresenter.Setup(descriptor, TaskEventHuman::StartParams{2, 1, 1});
}

// The person kind is read here, so PresenterSetPersonKind has to be called first; a later change
// shows only at the next setup. Until it is set, the kind is 0.
void PresenterSetupKind(int32_t a) {
    const int32_t descriptor[4] = {0, gPersonKind, 0, 0};
    gPresenter.Setup(descriptor, TaskEventHuman::StartParams{a, 1, 1}, 3);
}

void PresenterSetPersonKind(int32_t kind) {
    gPersonKind = kind;
}

int32_t PresenterPersonKind() {
    return gPersonKind;
}

void PresenterRelease() {
    gPresenter.Release();
}

void PresenterSetMotion(int32_t motion) {
    gPresenter.SetMotion(motion);
}

void PresenterFadeIn() {
    gPresenter.SetParam3(0);
    gPresenter.FadeIn();
}

void PresenterFadeOut() {
    gPresenter.FadeOut();
}

void PresenterPlayMotion() {
    gPresenter.PlayMotion();
}

void PresenterStopMotion() {
    gPresenter.StopMotion();
}

bool PresenterIsReady() {
    return gPresenter.IsReady();
}

bool PresenterIsFadeDone() {
    return gPresenter.IsFadeDone();
}
