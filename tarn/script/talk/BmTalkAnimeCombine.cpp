/*
 * Runs the animes of its chain side by side on one item. Start takes the item's values as a base;
 * each Update advances the members' delays and times itself, sums the differences of the running
 * ones and writes base plus sums to the item. A member whose run ends has its last difference
 * folded into the base, so the effect stays after it leaves the chain. Members keep kChained, so
 * their own Step does not advance them a second time.
 */
#include "tarn/script/talk/BmTalkAnimeCombine.h"

#include "tarn/script/talk/BmTalkAnimeFade.h"
#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/yq/YqLog.h"

BmTalkAnimeCombine::BmTalkAnimeCombine() {
    SetTag("TACO");
}

int BmTalkAnimeCombine::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 1;
    const BmTalkItemState& s = item->State();
    baseTranslate = s.translate;
    baseScale = s.scale;
    baseColour = s.colour;
    baseTone = s.tone;
    return 1;
}

int BmTalkAnimeCombine::doMember(BmTalkAnime* member, float* buffer) {
    const int kind = member->ModifyType();
    // These kinds have no base or sum here; the 0 makes Update end such a member's run at once.
    if (kind == kModifyRotate || kind == kModifyOther) {
        YqPrintTagged(TagWord(), "[%s]!failed! modify type is enable", "_do");
        return 0;
    }
    // kModifyNone changes no value but still takes up its time through IsRunning.
    if (kind != kModifyNone && !member->CalcModifyValue(buffer)) {
        YqPrintTagged(TagWord(), "[%s]!failed! modify value is error", "_do");
        return 0;
    }
    return member->IsRunning();
}

void BmTalkAnimeCombine::fold(int kind, const float* d) {
    switch (kind) {
        case kModifyTranslate:
            baseTranslate.x += d[0];
            baseTranslate.y += d[1];
            baseTranslate.z += d[2];
            break;
        case kModifyScale:
            baseScale.x += d[0];
            baseScale.y += d[1];
            baseScale.z += d[2];
            break;
        case kModifyColour:
            baseColour = BmTalkAddColour(baseColour, d);
            break;
        case kModifyTone:
            for (int i = 0; i < 7; ++i)
                baseTone.v[i] += d[i];
            break;
        default:
            break;
    }
}

int BmTalkAnimeCombine::Update() {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    if (!m)
        return 0;
    const float step = BmTalkFrameStepMs();
    float tr[3] = {}, sc[3] = {}, col[4] = {}, tone[7] = {};
    int any = 0;
    BmTalkAnime* prev = this;
    uint8_t id = next;
    for (int walked = 0; id && walked < 32; ++walked) {
        BmTalkAnime* member = m->FindQuiet(id);
        // Returning here skips the writes below, so the item keeps the values of the frame before.
        if (!member || (member->GetFlags() & kFailed))
            return 0;
        if (member->GetFlags() & kFinished) {
            prev = member;
            id = member->next;
            continue;
        }
        if (member->GetFlags() & kWaiting) {
            any = 1;
            member->StepWaiting(step);
        }
        if (member->GetFlags() & kRunning) {
            any = 1;
            member->time += step;
            float d[7] = {};
            const int kind = member->ModifyType();
            if (doMember(member, d)) {
                float* sum = kind == kModifyTranslate ? tr
                             : kind == kModifyScale   ? sc
                             : kind == kModifyColour  ? col
                             : kind == kModifyTone    ? tone
                                                      : nullptr;
                const int n = kind == kModifyColour ? 4 : kind == kModifyTone ? 7 : 3;
                for (int i = 0; sum && i < n; ++i)
                    sum[i] += d[i];
            } else {
                // With a base x of 100 and a linear member adding 50 over 500 ms, at 250 ms tr[0]
                // is 25 and the item stands at 125. At 500 ms the 50 goes into the base, now 150,
                // and not into the sum, so it is not counted twice.
                fold(kind, d);
                member->ClearFlags(kRunning);
                member->SetFlags(kEnding);
            }
        }
        if (member->GetFlags() & kEnding) {
            any = 1;
            member->endDelay -= step;
            if (member->endDelay < 0.0f) {
                member->ClearFlags(kEnding);
                member->SetFlags(kFinished);
                if (!member->End())
                    return 0;
                // The neighbours are joined before the member's own next is cleared; with next
                // still set, deleting the member would delete those after it. prev does not move,
                // as it still stands before the new id.
                prev->next = member->next;
                member->next = 0;
                id = prev->next;
                continue;
            }
        }
        prev = member;
        id = member->next;
    }
    if (BmTalkItem* item = Item()) {
        BmTalkItemState& s = item->State();
        s.SetTranslate(
            {baseTranslate.x + tr[0], baseTranslate.y + tr[1], baseTranslate.z + tr[2], 1.0f});
        s.SetScale({baseScale.x + sc[0], baseScale.y + sc[1], baseScale.z + sc[2], 1.0f});
        s.SetColour(BmTalkAddColour(baseColour, col));
        BmTalkTone t = baseTone;
        for (int i = 0; i < 7; ++i)
            t.v[i] += tone[i];
        s.SetTone(t);
    }
    // Still 1 in the frame in which the last member finishes; the next call finds an empty chain
    // and returns 0, which ends the combine.
    return any;
}
