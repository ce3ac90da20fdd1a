/*
 * Keeps one word of flag bits for each of four match members and builds barriers on them. Sending
 * a flag tells the other members and sets the own word; each machine then polls until the playing
 * members have it and clears it for all. Connection, member state and own number come through the
 * match hooks, and without those the battle counts as offline with the own member as 0.
 */
#include "tarn/slg/core/SlgControl.h"

#include "tarn/yq/YqTag.h"

SlgControl* g_pSlgControl = nullptr;

namespace {

SlgMatchHooks g_match = {};

bool connected() {
    return g_match.isConnected && g_match.isConnected();
}
bool playing(int32_t member) {
    return g_match.memberState && g_match.memberState(member) == 8;
}
int32_t ownMember() {
    return connected() && g_match.ownMemberId ? g_match.ownMemberId() : 0;
}

// Every playing member (offline: the own one) holds one of the bits.
bool allHave(uint32_t bits) {
    // One shared bit is enough when several are asked for: a word of 2 passes a test for 3.
    if (!g_pSlgControl)
        return false;
    // Offline, the words of members 1 to 3 would stay empty and block the loop below, so the own
    // word decides alone.
    if (!connected())
        return (g_pSlgControl->GetWord(ownMember()) & bits) != 0;
    for (int32_t m = 0; m < 4; ++m)
        if (!g_pSlgControl->TestFlags(m, bits))
            return false;
    return true;
}

}  // namespace

SlgControl::SlgControl() : tag_(YqMakeTag("SSCL")) {
    g_pSlgControl = this;
}

SlgControl::~SlgControl() {
    tag_ = YqMakeTag("DEAD");
    if (g_pSlgControl == this)
        g_pSlgControl = nullptr;
}

void SlgControl::SetFlags(int32_t member, uint32_t bits) {
    if (member >= 0 && member < 4)
        words_[member] |= bits;
}

void SlgControl::ClearFlags(int32_t member, uint32_t bits) {
    if (member >= 0 && member < 4)
        words_[member] &= ~bits;
}

int SlgControl::TestFlags(int32_t member, uint32_t bits) const {
    if (member < 0 || member >= 4)
        return 0;
    // A place that is not playing counts as having the flags; otherwise an empty one would hold up
    // the barrier for good.
    if (connected() && !playing(member))
        return 1;
    return (words_[member] & bits) != 0;
}

void SlgControlSetMatchHooks(const SlgMatchHooks* hooks) {
    g_match = hooks ? *hooks : SlgMatchHooks{};
}

int32_t SlgControlSendFlags(uint32_t bits) {
    if (!g_pSlgControl)
        return 0;
    if (connected() && g_match.sendToOthers)
        g_match.sendToOthers(1, bits);
    const int32_t own = ownMember();
    g_pSlgControl->SetFlags(own, bits);
    return own;
}

void SlgControlSendClear(uint32_t bits) {
    if (!g_pSlgControl)
        return;
    if (connected() && g_match.sendToOthers)
        g_match.sendToOthers(0, bits);
    g_pSlgControl->ClearFlags(ownMember(), bits);
}

int SlgControlAllHave(uint32_t bits) {
    return allHave(bits) ? 1 : 0;
}

int SlgControlConsumeAll(uint32_t bits) {
    if (!allHave(bits))
        return 0;
    // Clearing on success lets the same bit serve the next barrier, and makes a second call fail
    // until the flag is sent again.
    SlgControlClearAll(bits);
    return 1;
}

int SlgControlOthersHave(uint32_t bits) {
    if (!g_pSlgControl)
        return 0;
    if (!connected())
        return 1;
    const int32_t own = ownMember();
    for (int32_t m = 0; m < 4; ++m)
        if (m != own && playing(m) && !(g_pSlgControl->GetWord(m) & bits))
            return 0;
    return 1;
}

void SlgControlClearAll(uint32_t bits) {
    if (!g_pSlgControl)
        return;
    for (int32_t m = 0; m < 4; ++m)
        g_pSlgControl->ClearFlags(m, bits);
}

int SlgIsLeader() {
    return !connected() || ownMember() == 0;
}
