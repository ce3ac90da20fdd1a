/*
 * Copies the shot events of one motion out of a behaviour and serves them by index, each with a
 * done mark that ResetAll clears. For an index out of range Get gives null, IsDone gives 0 and
 * MarkDone does nothing.
 */
#include "tarn/slg/battle/SlgShotEventList.h"

#include <cstddef>

#include "tarn/slg/battle/SlgBehaviour.h"

namespace {
constexpr int32_t kMaxEvents = 32;
}

int32_t SlgShotEvent::ShotCount() const {
    int32_t n = 0;
    for (int16_t s : shots)
        n += s;
    return n;
}

int32_t SlgShotEvent::OtherCount() const {
    return others[0] + others[1] + others[2];
}

SlgShotEventList::SlgShotEventList(const SlgBehaviour* behaviour, int32_t motionId) {
    if (!behaviour)
        return;
    SlgShotEvent buffer[kMaxEvents];
    int32_t n = behaviour->GetShotEvents(motionId, buffer, kMaxEvents);
    // Cut to the buffer size: a returned count of 40 would copy 32 events.
    if (n > kMaxEvents)
        n = kMaxEvents;
    for (int32_t i = 0; i < n; ++i)
        entries_.push_back(buffer[i]);
}

const SlgShotEvent* SlgShotEventList::Get(int32_t i) const {
    return i >= 0 && i < GetCount() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

int32_t SlgShotEventList::CountShotEntries() const {
    int32_t n = 0;
    // An entry counts once however many shots it holds: entries with 3, 0 and 2 shots give 2.
    for (const SlgShotEvent& e : entries_)
        n += e.ShotCount() > 0;
    return n;
}

int32_t SlgShotEventList::CountOtherEntries() const {
    int32_t n = 0;
    for (const SlgShotEvent& e : entries_)
        n += e.OtherCount() > 0;
    return n;
}

void SlgShotEventList::MarkDone(int32_t i) {
    if (i >= 0 && i < GetCount())
        entries_[static_cast<std::size_t>(i)].done = 1;
}

int SlgShotEventList::IsDone(int32_t i) const {
    const SlgShotEvent* e = Get(i);
    return e && e->done;
}

void SlgShotEventList::ResetAll() {
    for (SlgShotEvent& e : entries_)
        e.done = 0;
}
