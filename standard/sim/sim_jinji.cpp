/*
 * Runs the month or season personnel body on a worker thread and lets the caller watch for its end
 * through a busy flag and a thread id. Start sets both, RunBody clears the flag as its last act,
 * and Poll clears the id after joining, so a new start is accepted only once a poll has returned
 * 0. Month and season share this state, so either poll serves either run.
 */
#include "standard/sim/sim_jinji.h"

#include "platform/kernel/Kernel.h"
#include "standard/sim/sim_personnel_steps.h"

namespace {

constexpr int kPriority = 111;
constexpr int kStackSize = 12288;

SceUID gThread = 0;
volatile uint8_t gBusy = 0;
void (*gBodyHook)(int32_t) = nullptr;

int RunBody(int32_t body) {
    if (body == 0) {
        sim_personnel_month_body();
    } else {
        sim_personnel_season_body();
    }
    if (gBodyHook != nullptr) {
        gBodyHook(body);
    }
    // Cleared last, after the hook, because a poll that reads 0 goes on to join the thread and
    // gives the season data back to its caller.
    gBusy = 0;
    return 0;
}

int sim_jinji_month_main(SceSize, void*) {
    RunBody(0);
    sceKernelExitThread(0);
    return 0;
}

int sim_jinji_year_main(SceSize, void*) {
    RunBody(1);
    sceKernelExitThread(0);
    return 0;
}

int32_t Start(SceKernelThreadEntry entry, int32_t body) {
    if (gThread > 0 || gBusy != 0) {
        return -1;
    }
    const SceUID id = sceKernelCreateThread("simjinji", entry, kPriority, kStackSize, 0, nullptr);
    int32_t result = id;
    if (id >= 0) {
        // Set before the start, so that the flag never depends on which thread runs first.
        gBusy = 1;
        gThread = id;
        result = sceKernelStartThread(id, 0, nullptr);
        if (result >= 0) {
            return result;
        }
        gThread = 0;
        sceKernelDeleteThread(id);
    }
    // The thread could not be made or started: the body runs here and the flag stays clear.
    RunBody(body);
    // A negative result from here still means the work is done: the body has returned and the next
    // poll gives 0 at once.
    return result;
}

int32_t Poll() {
    if (gBusy != 0) {
        return 1;
    }
    if (gThread > 0) {
        sceKernelWaitThreadEnd(gThread, nullptr);
        sceKernelDeleteThread(gThread);
        gThread = 0;
    }
    return 0;
}

}  // namespace

int32_t sim_jinji_start() {
    return Start(&sim_jinji_month_main, 0);
}

int32_t sim_jinji_start_alt() {
    return Start(&sim_jinji_year_main, 1);
}

int32_t sim_jinji_poll() {
    return Poll();
}

int32_t sim_jinji_poll_alt() {
    return Poll();
}

void sim_jinji_set_body_hook(void (*hook)(int32_t body)) {
    gBodyHook = hook;
}
