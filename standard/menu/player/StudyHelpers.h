#pragma once
// The transfer study's helpers: the number of study destinations of a region, and the study
// screens' event person (a manager at his desk beside the message window), with a motion flag
// of this module's own.
// Module of the player management menus; the person comes from the event-people task.
#include <cstdint>

int32_t StudyDestinationCount(int32_t region);

// {2, 2 (a manager), id, 1} with start parameters {0, 1, 1}.
void StudySetupPerson(int32_t personId);
void StudySetPersonParam(int32_t value);
void StudyRelease();
void StudyFadeIn();
void StudyFadeOut();
void StudyPlayMotion();
void StudyStopMotion();
bool StudyIsReady();
bool StudyIsFadeDone();
