#pragma once
// The match task's head-up display (component 23), its presenter of wipes and displays
// (component 25, the scene control) and the hooks to the match heaps. Only what the game phases
// and the instruction queue reach is in place.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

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
inline const void* PkbMatchSquadImage(int32_t side) {
    const PkbResourceHooks& hooks = PkbResourceHookTable();
    return hooks.squadImage != nullptr ? hooks.squadImage(side) : nullptr;
}

// A line of commentary: its code 1..128, the play serial (-1 for restarts and stoppages), the
// clock block, the team (-1 none) and the squad member (-1 none).
struct PkbCommentary {
    int32_t code;
    int32_t serial;
    int32_t clock[4];
    int32_t team;
    int32_t member;
};

// A notice of the head-up display: its kind, -1, the four clock words, the side and the squad
// index it is about.
struct PkbHudNotice {
    int32_t kind;
    int32_t word;
    int32_t clock[4];
    int32_t side;
    int32_t member;
};

class PkbMatchHud : public PkbComponent {
  public:
    static constexpr int32_t kId = 23;
    static constexpr int32_t kCommentaryLines = 16;
    static constexpr int32_t kNotices = 8;
    // Keeps the newest notices for the display.
    virtual void PostNotice(const PkbHudNotice& notice) {
        notices_[noticeCount_ % kNotices] = notice;
        ++noticeCount_;
    }
    int32_t GetNoticeCount() const { return noticeCount_; }
    // The i-th newest notice kept (0 the newest); null past them.
    const PkbHudNotice* GetNotice(int32_t i) const {
        if (i < 0 || i >= kNotices || i >= noticeCount_)
            return nullptr;
        return &notices_[(noticeCount_ - 1 - i) % kNotices];
    }
    // Keeps the newest lines for the commentary display; a code outside 1..128 is ignored.
    virtual void PostCommentary(const PkbCommentary& line) {
        if (line.code < 1 || line.code > 128)
            return;
        commentary_[commentaryCount_ % kCommentaryLines] = line;
        ++commentaryCount_;
    }
    // Lines posted since the match began, and the i-th newest (0 the newest) of those kept.
    int32_t GetCommentaryCount() const { return commentaryCount_; }
    const PkbCommentary* GetCommentary(int32_t i) const {
        if (i < 0 || i >= kCommentaryLines || i >= commentaryCount_)
            return nullptr;
        return &commentary_[(commentaryCount_ - 1 - i) % kCommentaryLines];
    }
    virtual void Create(CHeap* heap) { heap_ = heap; }
    virtual void Update(int32_t flag) { (void)flag; }
    virtual void Draw() {}
    virtual void DrawOverlay() {}
    // The match is over: the display is taken down.
    virtual void Stop() { heap_ = nullptr; }
    CHeap* GetHeap() const { return heap_; }
    // One step back (-1) or forward (+1) in the display's list.
    virtual void StepList(int32_t delta) { listIndex_ += delta < 0 ? -1 : 1; }
    int32_t GetListIndex() const { return listIndex_; }
    // The start serial of the scene the display waits for; -1 none.
    virtual void TakeSceneSerial(int32_t serial) { sceneSerial_ = serial; }
    virtual void ForgetScene() { sceneSerial_ = -1; }
    int32_t GetSceneSerial() const { return sceneSerial_; }
    // The presentation state the display shows (a caption of 14, 16, 17 or 22 among them;
    // 0 none); the match interface sets it as it shows them.
    virtual int32_t PresentationState() const { return presentationState_; }
    void SetPresentationState(int32_t state) { presentationState_ = state; }

  private:
    CHeap* heap_ = nullptr;
    int32_t listIndex_ = 0;
    int32_t sceneSerial_ = -1;
    int32_t presentationState_ = 0;
    PkbCommentary commentary_[kCommentaryLines] = {};
    int32_t commentaryCount_ = 0;
    PkbHudNotice notices_[kNotices] = {};
    int32_t noticeCount_ = 0;
};

class PkbMatchPresenter : public PkbComponent {
  public:
    static constexpr int32_t kId = 25;
    enum Wipe : int32_t { kWipeIdle, kWipeIn, kWipeCovered, kWipeOut, kWipeDone };
    static constexpr int32_t kDisplayFrames = 2700;

    virtual void Create(CHeap* heap) { heap_ = heap; }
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

    // The view cycle 0, 1, 2, then 0 again.
    virtual void AdvanceCycle() { cycle_ = (cycle_ + 1) % 3; }
    int32_t GetCycle() const { return cycle_; }
    // Restarts a side's default animation (counted per side; the animations are not drawn
    // yet).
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

    // A versus match's displays: the countdown (started with a number of frames; a step
    // answers true in the frame it runs out) and the waiting display (mode 2, its waiting
    // animations started again). The digits and animations are drawn by the match interface.
    virtual void StartCountdown(int32_t frames) { countdown_ = frames > 0 ? frames : 0; }
    virtual bool CountdownStep() {
        if (countdown_ <= 0)
            return false;
        return --countdown_ == 0;
    }
    int32_t GetCountdown() const { return countdown_; }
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
    // The name plate of a team instruction: its kind (18), the team and the instruction.
    virtual void ShowNamePlate(int32_t kind, int32_t team, int32_t instruction) {
        (void)kind;
        plate_[0] = team;
        plate_[1] = instruction;
        ++plateCount_;
    }
    int32_t GetPlateCount() const { return plateCount_; }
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

  private:
    CHeap* heap_ = nullptr;
    int32_t lastSubstitution_[2] = {-1, -1};
    int32_t substitutionsShown_ = 0;
    int32_t swapNotices_ = 0;
    int32_t roleNotices_ = 0;
    int32_t cycle_ = 0;
    int32_t animationRestarts_[2] = {0, 0};
    int32_t mode_ = 0;
    int32_t subIndex_[2] = {-1, -1};
    bool modeStarted_ = false;
    bool redraw_ = false;
    int32_t countdown_ = 0;
    int32_t countdownDraws_ = 0;
    int32_t waitStarts_ = 0;
    int32_t waitDraws_ = 0;
    int32_t icons_[2][11][2] = {};
    int32_t popups_[4][2] = {};
    int32_t popupCount_ = 0;
    uint8_t markers_[2][11][3] = {};
    int32_t lastNoticeCode_ = -1;
    int32_t noticeCount_ = 0;
    int32_t plate_[2] = {-1, -1};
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
