#pragma once
// What the season missions (month end and start, first year, week hub, year end and start)
// share: their Init and Term, the three-step screen of a menu, the month archive around the
// personnel thread and the calls into the resident menu layer's top bar.
#include <cstdint>
#include <initializer_list>

// Init: the resident menu task (row 2) with `background` and the top bar shown or hidden, the
// event-people task (row 4) and scenes 0, 4 and 6.
void SeasonMissionInit(int32_t background, bool showTopBar);
// Term: scenes 0, 4 and 6 destroyed, then the task rows deleted in the order given.
void SeasonMissionTerm(std::initializer_list<int32_t> rows);

// One screen on three steps from `first`: open `menu` with the fade in; when the menu task has
// ended (and, unless `plain`, the fade is clear) start the fade out; when covered, step
// first + 3. True when the frame's work is done (a screen opened or a wait goes on); false
// once covered, so the caller may run its next step in the same frame.
bool SeasonScreenSteps(int32_t& step, int32_t first, int32_t menu, bool plain);

// The month archive (slot 5) and the personnel thread: Begin takes the archive; Started starts
// the thread's month body (`alt` false) or season body; Joined polls it, and once it has been
// joined gives the archive back and answers true.
void SeasonThreadArchiveBegin();
void SeasonThreadStart(bool alt);
bool SeasonThreadJoined(bool alt);

// The month start's season work before the thread: the month's competitions (phase 0), the
// month's money totals, the story month counters, the youth squad's month and event phase 37.
void SeasonMonthStartWork();

// The resident menu layer's top bar: the season date, shown or hidden, the funds figure.
void SeasonTopBarDate();
void SeasonTopBarShow(bool show);
void SeasonTopBarFunds();
// The tutorial counters for the season date (TutorialTrigger::UpdateByDate).
void SeasonTutorialByDate();
