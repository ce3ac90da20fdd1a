#pragma once
// The match task's presenter of wipes and displays (component 25, the scene control), the
// head-up display (component 23, PkbMatchHud.h) and the hooks to the match heaps and texts.
// Only what the game phases and the instruction queue reach is in place.
#include <cstdint>

#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/sys/MessageTable.h"

class CHeap;
struct SquadRecord;

// The match heaps and the squad images belong to the match interface's resource manager,
// which the engine does not link: the interface installs these hooks. Without a hook (and for
// a heap not created) the answers are null.
struct PkbResourceHooks {
    CHeap* (*heap)(int32_t type) = nullptr;             // memory type 0..8
    const void* (*squadImage)(int32_t side) = nullptr;  // side 0 or 1
    // The squad scratch buffer: acquired by an owner token (null while another owner holds
    // it), read back by the token, and released (cleared) by it.
    SquadRecord* (*acquireSquadScratch)(int32_t owner) = nullptr;
    SquadRecord* (*squadScratch)(int32_t owner) = nullptr;
    void (*releaseSquadScratch)(int32_t owner) = nullptr;
    // Table 0..8 of the match message pack.
    MessageTable (*messageTable)(int32_t table) = nullptr;
};
inline PkbResourceHooks& PkbResourceHookTable() {
    static PkbResourceHooks hooks;
    return hooks;
}
inline void PkbSetResourceHooks(const PkbResourceHooks& hooks) {
    PkbResourceHookTable() = hooks;
}
inline CHeap* PkbMatchHeap(int32_t type) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.heap != nullptr ? hooks.heap(type) : nullptr;
}
inline SquadRecord* PkbAcquireSquadScratch(int32_t owner) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.acquireSquadScratch != nullptr ? hooks.acquireSquadScratch(owner) : nullptr;
}
inline SquadRecord* PkbSquadScratch(int32_t owner) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.squadScratch != nullptr ? hooks.squadScratch(owner) : nullptr;
}
inline void PkbReleaseSquadScratch(int32_t owner) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    if (hooks.releaseSquadScratch != nullptr)
        hooks.releaseSquadScratch(owner);
}
inline MessageTable PkbMatchMessageTable(int32_t table) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.messageTable != nullptr ? hooks.messageTable(table) : MessageTable();
}
// Whether message id of a match message table exists (a missing id reads as "!" of length 1).
inline bool PkbMatchMessageHasText(const MessageTable& table, int32_t id) {
    if (table.IsNull() || id < 0)
        return false;
    int32_t length = 0;
    const char16_t* text = MessageTable::GetText(&table, id, &length);
    return text != nullptr && !(length == 1 && text[0] == u'!');
}
inline const void* PkbMatchSquadImage(int32_t side) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.squadImage != nullptr ? hooks.squadImage(side) : nullptr;
}

class PkbMatchPresenter : public PkbComponent {
  public:
    static constexpr int32_t kId = 25;
    enum Wipe : int32_t { kWipeIdle, kWipeIn, kWipeCovered, kWipeOut, kWipeDone };
    static constexpr int32_t kDisplayFrames = 2700;

    virtual void Create(CHeap* heap) { heap_ = heap; }
    // The presentation's panel, opened from the match menu: state 2 while it shows.
    virtual void ShowPanel() { panelState_ = 2; }
    int32_t GetPanelState() const { return panelState_; }
    virtual void ResetDisplays() {}
    virtual void SetupTeamDisplays() {}
    // The substitution display for a side's line-up slot; the scene's own notices of player
    // swaps (at most 6 kept) and role changes (at most 4).
    virtual void ShowSubstitution(int32_t side, int32_t slot) {
        lastSubstitution_[0] = side;
        lastSubstitution_[1] = slot;
        ++substitutionsShown_;
    }
    virtual void QueueSwap(int32_t side, int32_t off, int32_t on) {
        (void)side, (void)off, (void)on;
        swapNotices_ = swapNotices_ < 6 ? swapNotices_ + 1 : 6;
    }
    virtual void QueueRoleChange(int32_t side, int32_t before, int32_t after) {
        (void)side, (void)before, (void)after;
        roleNotices_ = roleNotices_ < 4 ? roleNotices_ + 1 : 4;
    }
    int32_t GetSubstitutionsShown() const { return substitutionsShown_; }
    int32_t GetSwapNotices() const { return swapNotices_; }
    int32_t GetRoleNotices() const { return roleNotices_; }
    virtual void SetupRestartDisplays() {}
    // One frame: a wipe moving in covers the screen, one moving out finishes; the display
    // timer runs down. With the match's presentation off, a scene the phases ask for counts as
    // played to its end at once.
    virtual void Update();
    virtual void UpdateFor(int32_t eventId) {
        (void)eventId;
        Update();
    }
    virtual void DrawMain(int32_t flag) { (void)flag; }
    virtual void DrawOverlay(int32_t eventId) { (void)eventId; }
    virtual void SceneHook() {}
    virtual bool IsReady() const { return true; }
    virtual void StartWipe(int32_t value) {
        if (wipe_ == kWipeIdle || wipe_ == kWipeDone) {
            wipe_ = kWipeIn;
            wipeValue_ = value;
        }
    }
    virtual void EndWipe(int32_t value) {
        (void)value;
        if (wipe_ == kWipeIn || wipe_ == kWipeCovered)
            wipe_ = kWipeOut;
    }
    // The value of the wipe on screen; 0 when none is shown.
    virtual int32_t GetWipeValue() const {
        return (wipe_ == kWipeIn || wipe_ == kWipeCovered) ? wipeValue_ : 0;
    }
    virtual void ArmDisplay() {
        displayTimer_ = kDisplayFrames;
        displayFlag_ = true;
    }
    virtual void ClearDisplayFlag() { displayFlag_ = false; }
    // The match is over: wipes and displays stop where they are.
    virtual void Stop() {
        wipe_ = kWipeIdle;
        displayTimer_ = 0;
        displayFlag_ = false;
        heap_ = nullptr;
    }

    int32_t GetWipeState() const { return wipe_; }
    bool IsCovered() const { return wipe_ == kWipeCovered; }
    bool GetDisplayFlag() const { return displayFlag_; }

    // The view cycle 0, 1, 2, then 0 again: the number-plate mode stepped up.
    virtual void AdvanceCycle() { StepNumberMode(1); }
    int32_t GetCycle() const { return numberMode_; }
    // Restarts a side's default animation, the user-mark indicator that the match core's
    // toggle flag shows (counted per side; the interface starts the side's indicator again).
    virtual void RestartDefaultAnimation(int32_t side) {
        if (side == 0 || side == 1)
            ++animationRestarts_[side];
    }
    int32_t GetAnimationRestarts(int32_t side) const {
        return (side == 0 || side == 1) ? animationRestarts_[side] : 0;
    }
    // Switches to a mode with both sub-indexes at -1 and the start flag set; mode 2 (hold)
    // also asks for a redraw.
    virtual void SetMode(int32_t mode) {
        mode_ = mode;
        subIndex_[0] = subIndex_[1] = -1;
        modeStarted_ = true;
        redraw_ = mode == 2;
    }
    int32_t GetMode() const { return mode_; }
    // Leaves a mode it is in (back to mode 0, nothing started).
    virtual void LeaveMode(int32_t mode) {
        if (mode_ != mode)
            return;
        mode_ = 0;
        modeStarted_ = false;
        redraw_ = false;
    }

    // A versus match's displays: the countdown (started with a number of frames; a step
    // answers true in the frame it runs out) and the waiting display (mode 2, its waiting
    // animations started again). The digits and animations are drawn by the match interface.
    // The versus tactics countdown runs 90 seconds at 30 frames a second; it is idle at -1.
    static constexpr int32_t kVersusCountdownFrames = 2700;
    virtual void StartCountdown(int32_t frames) {
        countdown_ = frames > 0 ? frames : -1;
        countdownShown_ = 1;
    }
    void StartVersusCountdown() { StartCountdown(kVersusCountdownFrames); }
    // Counts one frame down; true once, in the frame the countdown runs out (it is then idle).
    virtual bool CountdownStep() {
        if (countdown_ <= 0)
            return false;
        if (--countdown_ != 0)
            return false;
        countdown_ = -1;
        return true;
    }
    int32_t GetCountdown() const { return countdown_; }
    bool IsCountdownShown() const { return countdownShown_ != 0; }
    // What the countdown shows: the remaining whole seconds rounded up, one to three digits
    // (each shown as frame 10 + digit, the first the highest) and the gauge step 35 - g of 35
    // for g = (seconds + 6) / 7 within 0..12.
    struct CountdownView {
        int32_t seconds;
        int32_t digitCount;
        int32_t digitFrames[3];
        int32_t gaugeStep;
    };
    CountdownView GetCountdownView() const {
        CountdownView v{};
        v.seconds = countdown_ > 0 ? (countdown_ + 29) / 30 : 0;
        v.digitCount = v.seconds < 10 ? 1 : v.seconds < 100 ? 2 : 3;
        for (int32_t i = 0, n = v.seconds; i < v.digitCount; ++i, n /= 10)
            v.digitFrames[v.digitCount - 1 - i] = 10 + n % 10;
        const int32_t g = (v.seconds + 6) / 7;
        v.gaugeStep = 35 - (g < 0 ? 0 : g > 12 ? 12 : g);
        return v;
    }
    virtual void DrawCountdown() { ++countdownDraws_; }
    virtual void StartWaiting() {
        SetMode(2);
        ++waitStarts_;
    }
    virtual void DrawWaiting() { ++waitDraws_; }
    int32_t GetCountdownDraws() const { return countdownDraws_; }
    int32_t GetWaitStarts() const { return waitStarts_; }
    int32_t GetWaitDraws() const { return waitDraws_; }
    // The player icons (kind and mode 1 or 2 per team and line-up slot; kind 0 none), name
    // pop-ups, status markers, notices, name plates and the cut-in's player, as the match logic
    // sets them; the match interface draws them.
    virtual void SetIcon(int32_t kind, int32_t mode, int32_t team, int32_t slot) {
        if ((team == 0 || team == 1) && slot >= 0 && slot < 11) {
            icons_[team][slot][0] = kind;
            icons_[team][slot][1] = mode;
        }
    }
    // Every possession icon (kind 5) goes back to kind 4.
    virtual void ClearPossessionIcons() {
        for (auto& team : icons_)
            for (auto& icon : team)
                if (icon[0] == 5)
                    icon[0] = 4;
    }
    int32_t GetIconKind(int32_t team, int32_t slot) const {
        return (team == 0 || team == 1) && slot >= 0 && slot < 11 ? icons_[team][slot][0] : 0;
    }
    int32_t GetIconMode(int32_t team, int32_t slot) const {
        return (team == 0 || team == 1) && slot >= 0 && slot < 11 ? icons_[team][slot][1] : 0;
    }
    // A name pop-up, in a ring of 4.
    virtual void ShowPopup(int32_t team, int32_t member) {
        popups_[popupCount_ % 4][0] = team;
        popups_[popupCount_ % 4][1] = member;
        ++popupCount_;
    }
    int32_t GetPopupCount() const { return popupCount_; }
    // The i-th pop-up shown {team, member}, of the last 4.
    const int32_t* GetPopup(int32_t i) const { return popups_[(i % 4 + 4) % 4]; }
    // A player's status markers {byte A, byte B, highlighted}; zeros outside the teams.
    const uint8_t* GetStatusMarkers(int32_t team, int32_t slot) const {
        static constexpr uint8_t kNone[3] = {0, 0, 0};
        return (team == 0 || team == 1) && slot >= 0 && slot < 11 ? markers_[team][slot] : kNone;
    }
    // The chance cut-in of a big chance (cut-in 23), counted.
    virtual void PlayChanceCutIn() { ++chanceCutIns_; }
    int32_t GetChanceCutIns() const { return chanceCutIns_; }
    virtual void SetStatusMarkers(int32_t team, int32_t slot, uint8_t a, uint8_t b,
                                  bool highlighted) {
        if ((team == 0 || team == 1) && slot >= 0 && slot < 11) {
            markers_[team][slot][0] = a;
            markers_[team][slot][1] = b;
            markers_[team][slot][2] = highlighted ? 1 : 0;
        }
    }
    // A foul or card notice {kind, team, side, slot, cue code, class, 0}.
    virtual void AddNotice(int32_t kind, int32_t team, int32_t side, int32_t slot, int32_t code,
                           int32_t cueClass, int32_t value) {
        (void)kind, (void)team, (void)side, (void)slot, (void)cueClass, (void)value;
        lastNoticeCode_ = code;
        ++noticeCount_;
    }
    int32_t GetNoticeCount() const { return noticeCount_; }
    int32_t GetLastNoticeCode() const { return lastNoticeCode_; }
    // The name plate of a team instruction: its kind (18), the team and the instruction. The
    // team's plate is asked for (1); the match interface shows it (2) and ends it, and only
    // then does the instruction, held in state 2 while it shows, start its time.
    virtual void ShowNamePlate(int32_t kind, int32_t team, int32_t instruction) {
        (void)kind;
        plate_[0] = team;
        plate_[1] = instruction;
        ++plateCount_;
        if (team == 0 || team == 1)
            namePlates_[team] = NamePlate{1, instruction};
    }
    int32_t GetPlateCount() const { return plateCount_; }
    struct NamePlate {
        int32_t state = 0;  // 0 none, 1 asked for, 2 shown
        int32_t instruction = 0;
    };
    NamePlate GetNamePlate(int32_t team) const {
        return team == 0 || team == 1 ? namePlates_[team] : NamePlate{};
    }
    void StartNamePlate(int32_t team) {
        if ((team == 0 || team == 1) && namePlates_[team].state == 1)
            namePlates_[team].state = 2;
    }
    // The plate has played (or cannot be shown): the team's timed order in state 2 moves to
    // state 4 with its remaining time set to its duration.
    void EndNamePlate(int32_t team);
    // The cut-in's player {team, slot} and its status record {kind, status}.
    virtual void SetCutInInfo(int32_t team, int32_t slot, const int32_t status[2]) {
        cutInInfo_[0] = team;
        cutInInfo_[1] = slot;
        cutInInfo_[2] = status[0];
        cutInInfo_[3] = status[1];
    }
    const int32_t* GetCutInInfo() const { return cutInInfo_; }
    // The display a presentation request starts, its two waits (done at once until the match
    // interface draws them), the cut-in display's drop and the first of its two flags.
    virtual void StartRequestDisplay(int32_t id) { requestDisplay_ = id; }
    int32_t GetRequestDisplay() const { return requestDisplay_; }
    virtual bool WaitDisplay(int32_t which) {
        (void)which;
        return true;
    }
    virtual void DropCutInDisplay() { ++cutInDrops_; }
    int32_t GetCutInDrops() const { return cutInDrops_; }
    virtual void SetFirstFlag() { firstFlag_ = true; }
    bool GetFirstFlag() const { return firstFlag_; }
    int32_t GetSubIndex(int32_t i) const { return (i == 0 || i == 1) ? subIndex_[i] : -1; }
    bool IsModeStarted() const { return modeStarted_; }
    bool IsRedrawRequested() const { return redraw_; }

    // The markers' draw order: the 22 markers (side 0's slots 0-10, then side 1's) sorted by
    // their screen y ascending (a slot without a marker keys 100000) by exchange; the k-th of
    // that order is drawn at priority 17 + k.
    static constexpr int32_t kMarkers = 22;
    static constexpr int32_t kNoMarkerKey = 100000;
    static void MarkerPriorities(const int32_t keys[kMarkers], int32_t priorities[kMarkers]);
    // The digits of a number plate: one below 10, two below 100, none from 100 up (or for a
    // negative number); the count, the digits first the highest.
    static int32_t SquadNumberDigits(int32_t number, int32_t digits[2]);
    // The number-plate mode (0 none, 1 side 0, 2 side 1) moved by delta and wrapped.
    void StepNumberMode(int32_t delta) {
        numberMode_ += delta;
        numberMode_ = numberMode_ > 2 ? 0 : numberMode_ < 0 ? 2 : numberMode_;
    }
    int32_t GetNumberMode() const { return numberMode_; }
    // A side's notice banner: shown (2) until, its animation ended and without the hold byte,
    // its hold counter of 30 falls below 0 by speed level + 1 a frame; then closing (3).
    struct NoticeBanner {
        int32_t state = 0;
        uint8_t hold = 0;
        int32_t holdCounter = 30;
    };
    void ShowNoticeBanner(int32_t side, bool hold) {
        if (side == 0 || side == 1)
            banners_[side] = NoticeBanner{2, static_cast<uint8_t>(hold ? 1 : 0), 30};
    }
    // One frame of the banner after its opening animation; true in the frame it closes.
    bool StepNoticeBanner(int32_t side, int32_t speedLevel);
    // The engine closes the held banners.
    void CloseHeldBanners() {
        for (NoticeBanner& b : banners_)
            if (b.state == 2 && b.hold != 0)
                b.state = 3;
    }
    // The closing animation of a banner has ended: it is free again.
    void EndNoticeBanner(int32_t side) {
        if ((side == 0 || side == 1) && banners_[side].state == 3)
            banners_[side].state = 0;
    }
    int32_t GetBannerState(int32_t side) const {
        return side == 0 || side == 1 ? banners_[side].state : 0;
    }

  private:
    int32_t numberMode_ = 0;
    NoticeBanner banners_[2];
    int32_t panelState_ = 0;
    CHeap* heap_ = nullptr;
    int32_t lastSubstitution_[2] = {-1, -1};
    int32_t substitutionsShown_ = 0;
    int32_t swapNotices_ = 0;
    int32_t roleNotices_ = 0;
    int32_t animationRestarts_[2] = {0, 0};
    int32_t mode_ = 0;
    int32_t subIndex_[2] = {-1, -1};
    bool modeStarted_ = false;
    bool redraw_ = false;
    int32_t countdown_ = -1;
    uint8_t countdownShown_ = 0;
    int32_t countdownDraws_ = 0;
    int32_t waitStarts_ = 0;
    int32_t waitDraws_ = 0;
    int32_t icons_[2][11][2] = {};
    int32_t popups_[4][2] = {};
    int32_t popupCount_ = 0;
    uint8_t markers_[2][11][3] = {};
    int32_t chanceCutIns_ = 0;
    int32_t lastNoticeCode_ = -1;
    int32_t noticeCount_ = 0;
    int32_t plate_[2] = {-1, -1};
    NamePlate namePlates_[2];
    int32_t plateCount_ = 0;
    int32_t cutInInfo_[4] = {-1, -1, 0, 0};
    int32_t requestDisplay_ = -1;
    int32_t cutInDrops_ = 0;
    bool firstFlag_ = false;
    int32_t wipe_ = kWipeIdle;
    int32_t wipeValue_ = 0;
    int32_t displayTimer_ = 0;
    bool displayFlag_ = false;
};

// The match interface's scene control is this component.
using PkbSceneControl = PkbMatchPresenter;
