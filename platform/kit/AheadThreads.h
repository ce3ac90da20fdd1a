#pragma once
// The host threads the kit decodes on beside the game, parked between jobs (starting a thread
// costs more than a short movie's decoding): a job runs on a parked thread, or on a new one when
// none is parked, and its thread parks again once the job is done.
// Module of the host layer (platform/kit); it may use platform/base.
#include <cstdint>

namespace kit {

// The threads a movie's decoding takes at once (its first GOP's, the GOPs' beside it, the
// steps ahead and the sound probe's).
constexpr int kMovieAheadThreads = 4;

// Runs job(arg) on a parked host thread or a new one; false when the host starts none.
bool startAhead(void (*job)(void*), void* arg);
// Starts host threads until `count` are parked: a job later started on one costs its caller no
// thread start (a quarter of a millisecond or more while other threads fault pages in). Called
// beside the game.
void parkAheadThreads(int count);
// Tests: the threads started so far, and those parked now.
uint64_t aheadThreadsStarted();
int aheadThreadsParked();

}  // namespace kit
