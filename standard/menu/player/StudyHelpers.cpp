/*
 * Passes the study screens' person calls on to one MenuPerson held here, so all callers act on the
 * same person.
 */
#include "standard/menu/player/StudyHelpers.h"

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_menu_personnel.h"

namespace {

MenuPerson gPerson;

}  // namespace

int32_t StudyDestinationCount(int32_t region) {
    // The call needs room for the club ids, but the count it returns is the answer here, so the
    // ids are dropped.
    int32_t clubs[kSimStudyDestinationsMax];
    return sim_study_destinations(clubs, region);
}

void StudySetupPerson(int32_t personId) {
    const int32_t descriptor[4] = {2, MenuPerson::kManager, personId, 1};
    gPerson.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 1});
}

void StudySetPersonParam(int32_t value) {
    gPerson.SetParam3(value);
}

void StudyRelease() {
    gPerson.Release();
}

void StudyFadeIn() {
    gPerson.FadeIn();
}

void StudyFadeOut() {
    gPerson.FadeOut();
}

void StudyPlayMotion() {
    gPerson.PlayMotion();
}

void StudyStopMotion() {
    gPerson.StopMotion();
}

bool StudyIsReady() {
    return gPerson.IsReady();
}

bool StudyIsFadeDone() {
    return gPerson.IsFadeDone();
}
