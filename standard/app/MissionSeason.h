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

// The month archive (slot 5) around the personnel thread, on three steps from `first`: the
// archive taken, `before` run and the thread's month body (`alt` false) or season body started;
// the thread polled until it has been joined and the archive given back; `after` run and step
// first + 3. True on the frame `after` ran, so the caller may add to that step.
bool SeasonThreadSteps(int32_t& step, int32_t first, bool alt, void (*before)(), void (*after)());

// The month start's season work before the thread: the month's competitions (phase 0), the
// month's money totals, the story month counters, the youth squad's month and event phase 37.
void SeasonMonthStartWork();

// The resident menu layer's top bar: the season date, shown or hidden, the funds figure.
void SeasonTopBarDate();
void SeasonTopBarShow(bool show);
void SeasonTopBarFunds();
// The tutorial counters for the season date (TutorialTrigger::UpdateByDate).
void SeasonTutorialByDate();
