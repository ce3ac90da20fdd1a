/*
 * Builds a list of timed events by sampling one motion frame by frame. The constructor does all
 * the sampling, so the list is fixed afterwards and the other methods only read or change the
 * marks on its entries.
 */
#include "tarn/slg/battle/BmBhvEffectInfo.h"

#include <cmath>

#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/sv/object/SvModel.h"

CBmBhvEffectInfo::CBmBhvEffectInfo(CBmBhvMotUnit* u, int32_t id) : unit(u), setId(id) {
    const CBmBhvMotionSet* set = unit ? unit->FindSet(id) : nullptr;
    const CBmBhvTrackNode* track = nullptr;
    for (const CBmBhvTrackNode* t = set ? set->tracks.first : nullptr; t && !track; t = t->next)
        if (t->Kind() == 4)
            track = t;
    SvMotion* m = track && unit->owner ? unit->owner->GetBhvMotion(track->Target()) : nullptr;
    if (!m || !m->valid)
        return;
    const float rate = m->GetRate() > 0.0f ? m->GetRate() : 60.0f;
    const int32_t frames = int32_t(m->GetLength());
    for (int32_t f = 0; f <= frames; ++f) {
        SvJointPose p;
        m->GetNodeKeyAt(&p, 0, float(f));
        const float v[9] = {p.t.x, p.t.y, p.t.z, p.r.x, p.r.y, p.r.z, p.s.x, p.s.y, p.s.z};
        bool any = false;
        for (float x : v)
            any = any || std::fabs(x) >= 0.001f;
        if (!any)
            continue;
        CBmBhvEffectEvent e{};
        bool a = false, b = false;
        for (int i = 0; i < 6; ++i) {
            e.first[i] = int32_t(v[i]);
            a = a || e.first[i] > 0;
        }
        for (int i = 0; i < 3; ++i) {
            e.second[i] = int32_t(v[6 + i]);
            b = b || e.second[i] > 0;
        }
        // Truncation drops small and negative samples: a frame holding only 0.5 and -3.0 passes
        // the first test but yields 0 and -3, so it makes no event.
        if (!a && !b)
            continue;
        // Frame 15 of a motion at rate 30 gives 15 * 60 / 30 = 30 ticks.
        e.time = float(f) * 60.0f / rate;
        firstPositive += a ? 1 : 0;
        secondPositive += b ? 1 : 0;
        events.push_back(e);
    }
}

void CBmBhvEffectInfo::MarkDone(int32_t i) {
    if (i >= 0 && i < GetCount())
        events[size_t(i)].flags |= 1u;
}

int CBmBhvEffectInfo::IsDone(int32_t i) const {
    // An index outside the list counts as done.
    return i < 0 || i >= GetCount() ? 1 : int(events[size_t(i)].flags & 1u);
}

void CBmBhvEffectInfo::ResetMarks() {
    for (CBmBhvEffectEvent& e : events)
        e.flags &= ~3u;
}
