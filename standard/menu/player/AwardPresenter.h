#pragma once
// The presenter of the year-end award screens: the event person (person 0 of the event-people
// task) set up, faded and moved for the award controllers, with one motion flag for them all.
// Module of the player management menus; it uses the application frame's MenuPerson.
#include <cstdint>

// Descriptor {1, a, b, 0} in person mode 0, start {2, 1, 1}.
void PresenterSetup(int32_t a, int32_t b);
// Descriptor {0, kind, 0, 0} in person mode 3 with the presenter kind below, start {a, 1, 1}.
void PresenterSetupKind(int32_t a);
// The person kind the award screens present with (kept for PresenterSetupKind).
void PresenterSetPersonKind(int32_t kind);
int32_t PresenterPersonKind();
void PresenterRelease();
void PresenterSetMotion(int32_t motion);
// Shown (third start parameter 0), then faded in.
void PresenterFadeIn();
void PresenterFadeOut();
void PresenterPlayMotion();
// A stop only after a started motion; the flag is cleared in any case.
void PresenterStopMotion();
bool PresenterIsReady();
bool PresenterIsFadeDone();
