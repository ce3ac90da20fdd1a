/*
 * Takes one talk anime through a wait, a run and an ending, after which it is finished and its
 * successor is released. Step drives this from the flag bits and falls through from phase to
 * phase, so several can pass in one frame; subclasses override Start, Update and End for the
 * effect itself. Chains are linked by id through next and looked up in the manager. A chained
 * anime holds kChained, which makes Step skip it until its predecessor ends.
 */
#include "tarn/script/talk/BmTalkAnime.h"

#include <cmath>

#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int kMaxChain = 9;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

BmTalkAnime::BmTalkAnime() : tag_(YqMakeTag("TABA")) {}

BmTalkAnime::~BmTalkAnime() {
    // Deleting an anime deletes the rest of its chain in turn. next is cleared first so that
    // nothing reached from DeleteAnime can follow the link again.
    const uint8_t successor = next;
    next = 0;
    if (successor)
        if (BmTalkAnimeManager* m = BmTalkAnimeManager::Instance())
            m->DeleteAnime(successor);
    tag_ = kYqTagDead;
}

void BmTalkAnime::SetTag(const char (&tag)[5]) {
    tag_ = YqMakeTag(tag);
}

BmTalkItem* BmTalkAnime::Item() const {
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    return m ? m->FindQuiet(target) : nullptr;
}

int BmTalkAnime::CalcModifyValue(float*) {
    return 0;
}

int BmTalkAnime::calcVectorChange(const SvVector& start, const SvVector& goal, float* out) {
    if (!out) {
        YqPrintTagged(&tag_, "[%s]!failed! translate is null", "CalcModifyValue");
        return 0;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    out[0] = (goal.x - start.x) * f;
    out[1] = (goal.y - start.y) * f;
    out[2] = (goal.z - start.z) * f;
    return 1;
}

bool BmTalkAnime::CurveFraction(float* out) {
    if (curve < 0 || curve > 4) {
        YqPrintTagged(&tag_, "[%s]!failed! type is error", "CalcModifyValue");
        *out = 0.0f;
        return false;
    }
    // Also keeps a duration of 0 away from the divisions below.
    if (!(time < duration)) {
        *out = 1.0f;
        return true;
    }
    const float t = time, T = duration;
    // A quarter turn is 16384 of 65536 steps, cut to a whole step. Halfway, 8192 steps are 45
    // degrees: curve 3 gives 0.707 and curve 4 gives 0.293, against 0.25 for curve 1 and 0.75 for
    // curve 2.
    const auto angle = [&] { return float(int32_t(t * 16384.0f / T)) * kTwoPi / 65536.0f; };
    switch (curve) {
        case 0:
            *out = t / T;
            break;
        case 1:
            *out = (t * t) / (T * T);
            break;
        case 2:
            *out = 1.0f - ((T - t) * (T - t)) / (T * T);
            break;
        case 3:
            *out = std::sin(angle());
            break;
        default:
            *out = 1.0f - std::cos(angle());
            break;
    }
    return true;
}

void BmTalkAnime::StepWaiting(float step) {
    startDelay -= step;
    // The test is strict, so a delay of 0 ends on the first step. A Start that returns 0 skips the
    // run but still goes through the end delay.
    if (startDelay < 0.0f) {
        flags_ &= ~kWaiting;
        flags_ |= Start() ? kRunning : kEnding;
    }
}

int BmTalkAnime::Step() {
    if (flags_ & (kFailed | kFinished | kChained))
        return 0;
    const float step = BmTalkFrameStepMs();
    bool ran = false;
    if (flags_ & kWaiting) {
        ran = true;
        StepWaiting(step);
    }
    if (flags_ & kRunning) {
        ran = true;
        if (time < duration)
            time += step;
        if (!Update()) {
            flags_ &= ~kRunning;
            flags_ |= kEnding;
        }
    }
    if (flags_ & kEnding) {
        endDelay -= step;
        if (!(endDelay < 0.0f))
            return 1;
        flags_ &= ~kEnding;
        flags_ |= kFinished;
        if (End() && next) {
            BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
            if (BmTalkAnime* successor = m ? m->FindQuiet(next) : nullptr) {
                successor->ClearFlags(kChained);
                // Unlinked so that this anime's destructor does not delete the successor, which
                // now runs by itself. When End returns 0 the link stays and the successor remains
                // chained.
                next = 0;
            }
        }
        return 0;
    }
    return ran ? 1 : 0;
}

bool BmTalkAnime::checkContaineId(uint8_t candidate) {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    int walked = 0;
    for (const BmTalkAnime* a = this; a && walked < 32;
         a = a->next && m ? m->FindQuiet(a->next) : nullptr, ++walked)
        if (a->id == candidate) {
            YqPrintTagged(&tag_, "[%s]!failed! chaine is samed", "_checkContaineId");
            return true;
        }
    return false;
}

int BmTalkAnime::AddAnime(uint8_t appended) {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    BmTalkAnime* other = m ? m->FindQuiet(appended) : nullptr;
    if (!other)
        return 0;
    other->SetFlags(kChained);
    if (checkContaineId(appended))
        return 0;
    BmTalkAnime* last = this;
    int count = 1;
    while (last->next && count < 32) {
        BmTalkAnime* n = m->FindQuiet(last->next);
        if (!n)
            break;
        last = n;
        ++count;
    }
    // count includes this anime, so a chain counted from here holds at most nine; members ahead of
    // it are not seen.
    if (count >= kMaxChain) {
        YqPrintTagged(&tag_, "[%s]!failed! chaine is over", "AddAnime");
        return 0;
    }
    last->next = appended;
    return 1;
}
