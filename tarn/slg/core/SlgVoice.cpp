/*
 * Runs a per-frame radio state machine and computes voice ids, priorities and call variants.
 * Phase1Begin adds up the enabled time; Phase2Begin then lets update() check, in this order,
 * chatter in progress, chatter that is due, a pending call and a deferred call. Chatter and calls
 * share leadIn_, the timer and the voice pan. A deferred call reads the situation back out of the
 * playing voice's id, so the id builder and SlgGetVoiceSituation must keep the same digit layout.
 */
#include "tarn/slg/core/SlgVoice.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

SlgRadioVoice* g_pSlgRadioVoice = nullptr;
SlgCharacterVoice* g_pSlgCharacterVoice = nullptr;

namespace {

int (*g_aiThinking)() = nullptr;

constexpr float kPan = 0.85f;
constexpr float kRefreshRate = 59.94f;

// The guard keeps a negative limit from turning into a huge unsigned one in the cast.
int32_t randomBelow(int32_t n) {
    return n > 0 ? static_cast<int32_t>(SvRandInt(static_cast<uint32_t>(n))) : 0;
}

// Phase2Begin asks this before each update, so while the AI thinks, chatter or a call in progress
// keeps its step and goes on afterwards.
bool radioAllowed() {
    return g_pBmGameInfo && g_pBmGameInfo->IsFlagSet(5) && !SlgIsAiThinking();
}

}  // namespace

SlgRadioVoice::SlgRadioVoice(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SRMG"));
    bags_[0].Init(5, 0);
    bags_[1].Init(20, 0);
    bags_[2].Init(20, 0);
    bags_[3].Init(30, 0);
    ClearFlags(kSkipPhase1 | kSkipPhase2);
    SetStatus(GetStatus() | kStatusReady);
    g_pSlgRadioVoice = this;
}

SlgRadioVoice::~SlgRadioVoice() {
    // Clears the global only if it still points here, so a newer instance stays registered.
    if (g_pSlgRadioVoice == this)
        g_pSlgRadioVoice = nullptr;
}

void SlgRadioVoice::ResetTimer() {
    elapsed_ = 0.0f;
    // Before the first reset interval_ is 0, so chatter is due as soon as elapsed_ rises above 0.
    interval_ = 5 + randomBelow(15);
}

void SlgRadioVoice::RequestCall(int32_t list) {
    if (!radioAllowed())
        return;
    leadIn_ = BmSound::PlaySe(kLeadInSe, 0, 1.0f, 0.0f);
    callList_ = list;
    callPending_ = 1;
}

// Stores the call for update() to request later; a second one replaces the first. While the AI
// thinks nothing is stored and the result is 1. A result of 0 can mean stored or, with flag 5
// unset, dropped.
int SlgRadioVoice::DeferCall(int32_t list) {
    if (!g_pBmGameInfo || !g_pBmGameInfo->IsFlagSet(5))
        return 0;
    const int thinking = SlgIsAiThinking();
    if (!thinking) {
        deferredList_ = list;
        deferred_ = 1;
    }
    return thinking;
}

void SlgRadioVoice::Phase1Begin() {
    if (!enabled_)
        return;
    const KdSettings* s = KdSystemGetSettings();
    // Dividing by the refresh rate turns frame steps into seconds; without settings a call counts
    // as one step, about 0.0167.
    elapsed_ += (s ? s->GetFloat(kKdSettingTimeStep) : 1.0f) / kRefreshRate;
}

void SlgRadioVoice::Phase2Begin() {
    if ((GetStatus() & kStatusReady) && radioAllowed())
        update();
}

// Two consecutive values share a speaker and the odd one adds 10. Value 13 of list 1 takes
// speakers[6] = 21 and gives 600000000 + 2100000 + 1260 + 20 + 10 = 602101290.
int32_t SlgRadioVoice::callVoice(int32_t list, int32_t value) {
    static const int32_t speakers[10] = {1, 2, 3, 11, 12, 13, 21, 22, 23, 24};
    if (value < 0 || value > 19 || list < 0 || list > 1)
        return -1;
    const int32_t speaker = speakers[value / 2];
    return 600000000 + speaker * 100000 + 1260 + list * 20 + (value & 1) * 10;
}

void SlgRadioVoice::update() {
    // Chatter that has begun runs to its end even if enabled_ is cleared meanwhile; only the start
    // tests it.
    if (chatterStep_ == 1) {
        if (!BmSound::IsSePlaying(leadIn_)) {
            leadIn_ = -1;
            const int32_t value = bags_[0].Draw();
            // Refilled right after the last value is drawn, so the next Draw finds a full bag.
            if (bags_[0].GetDrawn() >= bags_[0].GetCount())
                bags_[0].Refill(true);
            BmVoice::SetVoicePan(value <= 2 ? -kPan : kPan);
            BmVoice::PlayPackVoice(chatterGroup_, value, 10, 1.0f, 0.0f);
            chatterStep_ = 2;
        }
        return;
    }
    if (chatterStep_ == 2) {
        if (!BmVoice::IsVoicePlaying()) {
            ResetTimer();
            BmVoice::SetVoicePan(0.0f);
            chatterStep_ = 0;
        }
        return;
    }
    if (enabled_ && !callPending_ && elapsed_ > static_cast<float>(interval_)) {
        leadIn_ = BmSound::PlaySe(kLeadInSe, 0, 1.0f, 0.0f);
        chatterStep_ = 1;
        return;
    }
    if (callPending_) {
        // leadIn_ splits a call in two: until it is -1 the effect is still awaited, afterwards the
        // voice is. An id of -1 plays nothing, and the call then closes once no voice is playing.
        if (leadIn_ != -1) {
            if (BmSound::IsSePlaying(leadIn_))
                return;
            leadIn_ = -1;
            SlgRandomBag& bag = bags_[1 + callList_];
            const int32_t value = bag.Draw();
            if (bag.GetDrawn() >= bag.GetCount())
                bag.Refill(true);
            const int32_t id = callVoice(callList_, value);
            if (id != -1) {
                // Values below 12 belong to the first six speakers (1 to 13), the rest to 21 to
                // 24, so each group keeps its own side.
                BmVoice::SetVoicePan(value < 12 ? -kPan : kPan);
                BmVoice::PlayVoice(id, 10, 1.0f, 0.0f);
            }
            return;
        }
        if (BmVoice::IsVoicePlaying())
            return;
        ResetTimer();
        BmVoice::SetVoicePan(0.0f);
        callPending_ = 0;
        return;
    }
    // Only a playing voice of situation 61 holds the deferred call back; silence or another voice
    // lets it through.
    if (deferred_ &&
        (!BmVoice::IsVoicePlaying() || SlgGetVoiceSituation(BmVoice::GetVoiceIndex()) != 61)) {
        deferred_ = 0;
        RequestCall(deferredList_);
    }
}

SlgCharacterVoice::SlgCharacterVoice(Task* parent) : Task(parent) {
    g_pSlgCharacterVoice = this;
}

SlgCharacterVoice::~SlgCharacterVoice() {
    if (g_pSlgCharacterVoice == this)
        g_pSlgCharacterVoice = nullptr;
}

// Character 12, situation 31, variant 2 gives 800000000 + 1200000 + 31000 + 20 = 801231020. Only
// variant -1 draws at random, from 1 to n; other variants are used unchecked.
int32_t SlgMakeCharacterVoiceId(int32_t character, int32_t situation, int32_t variant) {
    int32_t part = variant * 10;
    if (variant == -1) {
        int32_t n = 1;
        switch (situation) {
            case 1:
            case 2:
            case 11:
            case 21:
            case 22:
            case 32:
            case 61:
                n = 2;
                break;
            case 31:
                n = 3;
                break;
            default:
                break;
        }
        part = (n > 1 ? randomBelow(n) + 1 : 1) * 10;
    }
    return 800000000 + character * 100000 + situation * 1000 + part;
}

int32_t SlgGetVoicePriority(int32_t situation) {
    switch (situation) {
        case 1:
        case 2:
            return 80;
        case 11:
            return 20;
        case 21:
            return 100;
        case 22:
        case 23:
            return 110;
        case 31:
            return 30;
        case 32:
            return 140;
        case 33:
            return 150;
        case 41:
        case 42:
            return 41;
        case 51:
            return 50;
        case 52:
            return 60;
        case 61:
            return 90;
        case 71:
        case 72:
            return 130;
        case 81:
        case 84:
        case 85:
            return 120;
        default:
            return 0;
    }
}

int32_t SlgPlayCharacterVoice(int32_t character, int32_t situation, int32_t variant) {
    // The task object only acts as a switch here: without one nothing plays and the result is 0.
    if (!g_pSlgCharacterVoice)
        return 0;
    return BmVoice::PlayVoice(SlgMakeCharacterVoiceId(character, situation, variant),
                              SlgGetVoicePriority(situation), 1.0f, 0.0f);
}

// Inverts the id layout: 801231020 % 100000 = 31020, and / 1000 = 31. The leading digits are not
// tested, so the radio id 602101290 yields 1. Situations 91 to 97 are accepted too, though their
// priority is the default 0.
int32_t SlgGetVoiceSituation(int32_t voiceId) {
    const int32_t s = (voiceId % 100000) / 1000;
    switch (s) {
        case 1:
        case 2:
        case 11:
        case 21:
        case 22:
        case 23:
        case 31:
        case 32:
        case 33:
        case 41:
        case 42:
        case 51:
        case 52:
        case 61:
        case 71:
        case 72:
        case 81:
        case 84:
        case 85:
            return s;
        default:
            return s >= 91 && s <= 97 ? s : -1;
    }
}

// The column of `other` in the speaker's row plus 2 is the variant: speaker 3 calling 22 finds
// column 1 and gets 3. Character 1 has no row: as speaker it uses other - 1, as the one called it
// gets variant 1. A pair not listed gives 0.
int32_t SlgGetCallVariant(int32_t speaker, int32_t other) {
    struct Row {
        int8_t speaker;
        int8_t others[3];  // variants 2, 3, 4; 0 = none
    };
    static const Row rows[] = {
        {2, {66, 0, 0}},    {3, {5, 22, 16}},   {4, {20, 17, 0}},   {5, {3, 0, 0}},
        {6, {31, 24, 0}},   {7, {26, 21, 0}},   {8, {18, 0, 0}},    {9, {16, 21, 10}},
        {10, {9, 25, 29}},  {11, {34, 26, 0}},  {12, {23, 32, 29}}, {13, {30, 19, 29}},
        {14, {26, 34, 19}}, {15, {17, 25, 18}}, {16, {3, 21, 22}},  {17, {15, 22, 4}},
        {18, {8, 34, 15}},  {19, {30, 13, 14}}, {20, {4, 28, 33}},  {21, {16, 9, 7}},
        {22, {3, 16, 17}},  {23, {28, 12, 24}}, {24, {6, 31, 23}},  {25, {15, 31, 23}},
        {26, {14, 11, 7}},  {28, {23, 33, 20}}, {29, {12, 13, 10}}, {30, {13, 19, 32}},
        {31, {24, 6, 25}},  {32, {12, 30, 0}},  {33, {28, 20, 0}},  {34, {11, 18, 14}},
    };
    if (speaker == 1)
        return other > 1 ? other - 1 : 0;
    if (other == 1)
        return 1;
    for (const Row& r : rows) {
        if (r.speaker != speaker)
            continue;
        for (int i = 0; i < 3; ++i)
            if (r.others[i] != 0 && r.others[i] == other)
                return i + 2;
    }
    return 0;
}

// Null removes the query, after which the AI counts as not thinking.
void SlgSetAiThinkingQuery(int (*query)()) {
    g_aiThinking = query;
}

int SlgIsAiThinking() {
    return g_aiThinking && g_aiThinking() ? 1 : 0;
}

int32_t SlgGetRescueVoiceVariant(int32_t rescuer, int32_t rescued) {
    (void)rescuer;
    (void)rescued;
    return 0;
}
