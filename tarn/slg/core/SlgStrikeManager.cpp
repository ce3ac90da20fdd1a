/*
 * Keeps one linked list of strike requests per area and runs them through the start and end of a
 * phase. A local strike gets its id in Request, is offered to the other players and is queued by
 * Add; one from another player enters through Receive with its id already set. EndPhase or
 * MarkReady flags requests as ready, and Phase2Begin then executes and removes one per call,
 * waiting while the interface is busy. ResetPhase must run between phases to rearm the done flags
 * and the scan. Interface, area and firing work goes through the hook table, where unset entries
 * are skipped.
 */
#include "tarn/slg/core/SlgStrikeManager.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

SlgStrikeManager* g_pSlgStrikeManager = nullptr;

namespace {

// All entries start null, so each call site tests its hook before using it.
SlgStrikeHooks g_hooks = {};

constexpr int32_t kAnnounceSe = 301004;

bool validArea(int32_t area) {
    return area >= 0 && area <= 4;
}

// The others keep the same lists: a new request (its list byte names the area, its value the
// influence; the kinds the packet carries are 0 and 1), a request to run, a step done.
void sendRequest(const SlgStrikeRequest& r) {
    // Other kinds are queued on this machine only and never reach the packet, whose kind field is
    // a single byte.
    if (r.kind < 0 || r.kind > 1)
        return;
    SlgNetCmdStrikeAdd add{};
    add.Init();
    add.SetPosition(r.position);
    // Set after SetPosition, so the packet carries 1 here even when the request was made without a
    // position and its own record holds 0.
    add.position[3] = 1.0f;
    add.strikeId = r.id;
    add.value = r.influence;
    add.kind = static_cast<uint8_t>(r.kind);
    add.player = static_cast<uint8_t>(r.area);
    add.weaponCode = r.weapon;
    NetworkSendPacketToOthers(&add.header);
}

void sendExecute(int32_t id) {
    SlgNetCmdStrikeDone done{};
    done.Init()->value = id;
    NetworkSendPacketToOthers(&done.header);
}

// 1 reports the start of a phase and 0 its end, matching the argument of SetDoneNotice.
void sendDoneNotice(int start) {
    SlgNetCmdStrikeFlag notice{};
    notice.Init()->value = start;
    NetworkSendPacketToOthers(&notice.header);
}

}  // namespace

// Copies the whole table, so the caller's need not stay alive. Null clears every hook. To add a
// few, start from a copy of SlgStrikeGetHooks(), because entries left null here replace installed
// ones.
void SlgStrikeSetHooks(const SlgStrikeHooks* hooks) {
    g_hooks = hooks ? *hooks : SlgStrikeHooks{};
}

const SlgStrikeHooks& SlgStrikeGetHooks() {
    return g_hooks;
}

SlgStrikeManager::SlgStrikeManager(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SWAM"));
    g_pSlgStrikeManager = this;
}

SlgStrikeManager::~SlgStrikeManager() {
    // Clear goes through Remove, so the removeMarker hook can still be called during destruction.
    Clear();
    // If a newer manager has already taken the global pointer, it stays registered.
    if (g_pSlgStrikeManager == this)
        g_pSlgStrikeManager = nullptr;
}

// Counts up and wraps from 999999 to 1. Skipping 0 matters: Request returns 0 for failure, and
// shownId_ and runningId_ use it for "none".
int32_t SlgStrikeManager::NextId() {
    if (++lastId_ > kMaxId)
        lastId_ = 1;
    return lastId_;
}

// Returns the new id, or 0 if the area is outside 0 to 4, the kind has no default weapon or memory
// runs out. A null position leaves the point at zero.
int32_t SlgStrikeManager::Request(int32_t kind, int32_t influence, int32_t area,
                                  const float* position, int32_t weapon) {
    if (!validArea(area))
        return 0;
    // Kinds 0, 1, 2 and 4 have a default support weapon (the game information's record, -1
    // here until it is bound); the other kinds have none.
    if (weapon == -1 && kind != 0 && kind != 1 && kind != 2 && kind != 4)
        return 0;
    auto* r = static_cast<SlgStrikeRequest*>(YqAlloc(sizeof(SlgStrikeRequest), YQ_CALLER()));
    if (!r)
        return 0;
    // Also clears ready, so a new request waits until EndPhase or MarkReady picks it.
    std::memset(r, 0, sizeof *r);
    r->id = NextId();
    r->kind = kind;
    r->influence = static_cast<int8_t>(influence);
    r->area = static_cast<int8_t>(area);
    r->weapon = static_cast<int16_t>(weapon);
    if (position)
        std::memcpy(r->position, position, sizeof r->position);
    if (kind == 0 || kind == 1)
        ErrorDialogPrintf(5530, kind == 0 ? "type=[1]" : "type=[0]");  // no aim points
    sendRequest(*r);
    // Sender 0 counts as non-negative in Add, so a local kind 3 request is announced as type 5,
    // not 3.
    Add(r, 0, area);
    return r->id;
}

// Takes over the request, which must come from YqAlloc because Remove releases it with YqFree. The
// area is used as an index unchecked, so callers validate it first.
void SlgStrikeManager::Add(SlgStrikeRequest* request, int32_t sender, int32_t area) {
    request->next = nullptr;
    // Walking the links rather than the nodes lets an empty list and a filled one be appended to
    // alike. Adding at the tail keeps strikes of an area in request order.
    SlgStrikeRequest** tail = &lists_[area];
    while (*tail)
        tail = &(*tail)->next;
    *tail = request;
    int32_t type = -1;
    bool centre = false;
    switch (request->kind) {
        case 0:
            BmSound::PlaySe(kAnnounceSe, 0, 1.0f, 0.0f);
            type = 6;
            break;
        case 2:
            // The type stays -1, so kind 2 gets a marker but no announcement, sound or centring.
            break;
        case 3:
            type = sender < 0 ? 3 : 5;
            centre = true;
            break;
        case 4:
        case 5:
            type = 4;
            break;
        default:
            BmSound::PlaySe(kAnnounceSe, 0, 1.0f, 0.0f);
            type = 3;
            centre = true;
            break;
    }
    if (type >= 0 && g_hooks.announce)
        g_hooks.announce(type, sender, area);
    if (centre && g_hooks.centre)
        g_hooks.centre(area, request->position);
    if (g_hooks.addMarker)
        g_hooks.addMarker(request->id);
    // Only the newest request is remembered; IsInterfaceBusy asks about this one alone.
    shownId_ = request->id;
}

// Keeps the sender's id, so later messages can name the same request on both machines. lastId_ is
// not touched and nothing is sent on.
void SlgStrikeManager::Receive(int32_t id, int32_t kind, int32_t influence, int32_t area,
                               int32_t weapon, const float position[4], int32_t sender) {
    if (!validArea(area))
        return;
    auto* r = static_cast<SlgStrikeRequest*>(YqAlloc(sizeof(SlgStrikeRequest), YQ_CALLER()));
    if (!r)
        return;
    std::memset(r, 0, sizeof *r);
    r->id = id;
    r->kind = kind;
    r->influence = static_cast<int8_t>(influence);
    r->area = static_cast<int8_t>(area);
    r->weapon = static_cast<int16_t>(weapon);
    if (position)
        std::memcpy(r->position, position, sizeof r->position);
    Add(r, sender, area);
}

void SlgStrikeManager::Remove(int32_t id, int32_t area) {
    if (!validArea(area))
        return;
    // p points at the link leading to the node, so removing the head needs no special case.
    for (SlgStrikeRequest** p = &lists_[area]; *p; p = &(*p)->next) {
        if ((*p)->id != id)
            continue;
        SlgStrikeRequest* gone = *p;
        *p = gone->next;
        // The hook below gets only the id, a by-value copy that outlives the freed node.
        YqFree(gone, YQ_CALLER());
        if (g_hooks.removeMarker)
            g_hooks.removeMarker(id);
        return;
    }
}

void SlgStrikeManager::Execute(SlgStrikeRequest* request, int32_t) {
    if (g_hooks.showRunning) {
        // Set only when something can show the strike; without the hook this strike does not hold
        // up IsInterfaceBusy.
        runningId_ = request->id;
        if (g_hooks.removeMarker)
            g_hooks.removeMarker(request->id);
        g_hooks.showRunning(request->id);
    }
    // Every machine shows the strike, but only the leader announces the execution and fires.
    if (!SlgIsLeader())
        return;
    sendExecute(request->id);
    // Phase2Begin frees the request right after Execute returns, so the hook must copy whatever it
    // wants to keep.
    if (g_hooks.fire)
        g_hooks.fire(*request);
}

// A zero id or an unset hook counts as not busy, so phases do not wait when no interface is
// attached.
int SlgStrikeManager::IsInterfaceBusy() const {
    return (shownId_ && g_hooks.isShown && g_hooks.isShown(shownId_)) ||
           (runningId_ && g_hooks.isRunning && g_hooks.isRunning(runningId_));
}

void SlgStrikeManager::StartPhase(int32_t turn, int32_t influence) {
    if (!SlgIsLeader())
        return;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (slg && slg->GetSlice() && slg->GetSlice()->activePhase == influence) {
        for (int32_t area = 0; area < 5; ++area) {
            if (!slg->battleInfo.HasArea(area))
                continue;
            const int32_t mode = g_hooks.areaStrikeMode ? g_hooks.areaStrikeMode(area) : 0;
            // On turn 4 modes 1 and 2 request a strike; on turn 5 modes 1 and 3 do. Mode 0, used
            // when the hook is unset, never does.
            const bool now = mode == 1 || (mode == 2 && turn % 2 == 0) || (mode == 3 && turn % 2);
            if (now && g_hooks.hasUnitInArea && g_hooks.hasUnitInArea(influence, area))
                Request(1, influence, area, nullptr, -1);
        }
    }
    // Reached even when nothing was requested, because IsStartPhaseDone waits for the flag. On a
    // machine that is not the leader, only SetDoneNotice sets it.
    sendDoneNotice(1);
    startDone_ = 1;
}

int SlgStrikeManager::IsStartPhaseDone() const {
    return startDone_ && !IsInterfaceBusy();
}

// Returns 1 if anything was newly marked, and also on machines that are not the leader, where
// nothing is marked here.
int SlgStrikeManager::EndPhase(int32_t influence) {
    if (!SlgIsLeader())
        return 1;
    int marked = 0;
    // Kind 2 is marked whoever owns it; other kinds wait for another influence's phase to end.
    // With influence 0 ending, a kind 1 request of influence 1 is marked, while one of influence 0
    // stays queued.
    for (SlgStrikeRequest* list : lists_)
        for (SlgStrikeRequest* r = list; r; r = r->next)
            if (!r->ready && (r->kind == 2 || r->influence != influence)) {
                r->ready = 1;
                marked = 1;
            }
    endDone_ = 1;
    sendDoneNotice(0);
    // Lets Phase2Begin run, which ResetPhase(0) had switched off.
    if (marked)
        ClearFlags(kSkipPhase2);
    return marked;
}

// A request still marked ready has not been executed yet, so the phase is done only after
// Phase2Begin has drained them.
int SlgStrikeManager::IsEndPhaseDone() const {
    if (!endDone_ || IsInterfaceBusy())
        return 0;
    for (SlgStrikeRequest* list : lists_)
        for (SlgStrikeRequest* r = list; r; r = r->next)
            if (r->ready)
                return 0;
    return 1;
}

void SlgStrikeManager::ResetPhase(int start) {
    if (start) {
        startDone_ = 0;
        shownId_ = 0;
        return;
    }
    SetFlags(kSkipPhase2);
    endDone_ = 0;
    // Phase2Begin only moves this forward and leaves it at 5 after a full scan, so without this
    // reset the next end phase would run nothing.
    scanArea_ = 0;
    runningId_ = 0;
}

int SlgStrikeManager::MarkReady(int32_t id) {
    SlgStrikeRequest* r = FindRequest(id);
    if (!r)
        return 0;
    r->ready = 1;
    ClearFlags(kSkipPhase2);
    return 1;
}

void SlgStrikeManager::SetDoneNotice(int start) {
    (start ? startDone_ : endDone_) = 1;
}

void SlgStrikeManager::Phase2Begin() {
    if (IsInterfaceBusy())
        return;
    // The position survives between calls. A strike returns before the increment, so two ready
    // requests in area 1 both run before area 2 is looked at.
    for (; scanArea_ < 5; ++scanArea_) {
        for (SlgStrikeRequest* r = lists_[scanArea_]; r; r = r->next) {
            if (!r->ready)
                continue;
            if (g_hooks.centre)
                g_hooks.centre(r->area, r->position);
            // Without an area switcher the strike runs in the area that is shown.
            const int32_t area = scanArea_;
            // Execute must come first, since Remove frees r.
            Execute(r, area);
            Remove(r->id, area);
            return;
        }
    }
}

SlgStrikeRequest* SlgStrikeManager::FindRequest(int32_t id) const {
    for (SlgStrikeRequest* list : lists_)
        for (SlgStrikeRequest* r = list; r; r = r->next)
            if (r->id == id)
                return r;
    return nullptr;
}

// n counts from 0. With two requests, n = 1 gives the second and n = 2 gives null, as does a
// negative n.
SlgStrikeRequest* SlgStrikeManager::GetRequestAt(int32_t area, int32_t n) const {
    if (!validArea(area))
        return nullptr;
    SlgStrikeRequest* r = lists_[area];
    for (; r && n > 0; --n)
        r = r->next;
    return n == 0 ? r : nullptr;
}

int32_t SlgStrikeManager::GetRequestCount(int32_t area) const {
    int32_t n = 0;
    for (SlgStrikeRequest* r = validArea(area) ? lists_[area] : nullptr; r; r = r->next)
        ++n;
    return n;
}

void SlgStrikeManager::Clear() {
    // Each pass removes the current head by its own id, so the loop ends with the list empty.
    // Phase flags and the id counter are kept.
    for (int32_t area = 0; area < 5; ++area)
        while (lists_[area])
            Remove(lists_[area]->id, area);
}
