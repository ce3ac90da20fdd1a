#pragma once
// The personnel thread "simjinji": the month-start and season-start missions start it with its
// month or season body and poll its busy flag once per frame until it has ended; the poll that
// first finds the flag clear joins and deletes the thread. While it runs it owns the season
// data: the main thread calls nothing but the polls.
// Module of the season simulation; it uses the kernel's threads.
#include <cstdint>

// Sets the busy flag and starts "simjinji" (priority 111, 12 KB stack) with the month body /
// the season body; returns the start call's result. When the thread cannot be made or started
// the body runs on the calling thread and the flag is left clear.
// A start while an earlier thread has not been polled to its end returns -1 and starts nothing.
int32_t sim_jinji_start();
int32_t sim_jinji_start_alt();
// 1 while the busy flag is set; else waits for the thread's end, deletes it and returns 0.
int32_t sim_jinji_poll();
int32_t sim_jinji_poll_alt();

// A hook the body calls on the thread before it clears the busy flag (body 0 month, 1 season);
// none by default.
void sim_jinji_set_body_hook(void (*hook)(int32_t body));
