#pragma once
// PkbMatchHud (component 23): the head-up display's event list of the running match: up to
// 249 events (goals, cards, substitutions and the like) with the text each shows (id
// 100 x type + variant of match message table 0, the variant drawn from the event's float),
// the goal marks that animate until shown, the icons of types 46-52, five visible rows that
// follow the newest events unless scrolled, the two arrows and the pop-up that announces an
// event. The match logic's commentary lines are its events; the notices of the team changes
// and the commentary are also kept for the displays that read them.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class CHeap;

// A line of commentary: its code 1..128, the play serial (-1 for restarts and stoppages), the
// clock block (period, two counters, the time as a float), the team (-1 none) and the squad
// member (-1 none). The head-up display takes it as an event record: type, second word, time,
// the float that draws the text variant, side and member.
struct PkbCommentary {
    int32_t code;
    int32_t serial;
    int32_t clock[4];
    int32_t team;
    int32_t member;
};
static_assert(sizeof(PkbCommentary) == 32);

// A notice of the head-up display: its kind, -1, the four clock words, the side and the squad
// index it is about.
struct PkbHudNotice {
    int32_t kind;
    int32_t word;
    int32_t clock[4];
    int32_t side;
    int32_t member;
};

// One listed event: the event record, its text id, its row kind (0 plain, 1 mark animating,
// 2 mark shown), the mark's frame counter, the goal mark side (1 or 2, 0 none) and the icon
// kind (0 none, 1..7).
struct HudEventEntry {
    uint8_t used = 0;
    PkbCommentary event{};
    int32_t textId = 0;
    int32_t rowKind = 0;
    int32_t markFrames = 0;
    int32_t markSide = 0;
    int32_t iconKind = 0;
};

class PkbMatchHud : public PkbComponent {
  public:
    static constexpr int32_t kId = 23;
    static constexpr int32_t kCommentaryLines = 16;
    static constexpr int32_t kNotices = 8;
    static constexpr int32_t kEvents = 250;
    static constexpr int32_t kMaxEvents = 249;
    static constexpr int32_t kRows = 5;
    enum ArrowState : int32_t { kArrowIdle = 0, kArrowInactive = 1, kArrowPressed = 2 };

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
    // Keeps the newest lines for the commentary display (a code outside 1..128 is ignored) and
    // lists the line as an event.
    virtual void PostCommentary(const PkbCommentary& line);
    // Lines posted since the match began, and the i-th newest (0 the newest) of those kept.
    int32_t GetCommentaryCount() const { return commentaryCount_; }
    const PkbCommentary* GetCommentary(int32_t i) const {
        if (i < 0 || i >= kCommentaryLines || i >= commentaryCount_)
            return nullptr;
        return &commentary_[(commentaryCount_ - 1 - i) % kCommentaryLines];
    }
    virtual void Create(CHeap* heap) { heap_ = heap; }
    virtual void Update(int32_t flag) { (void)flag; }
    // One frame of the list: the visible rows' texts when dirty, the marks by the frames the
    // play clock advanced, the arrows.
    virtual void Draw();
    virtual void DrawOverlay() {}
    // The match is over: the display is taken down.
    virtual void Stop() { heap_ = nullptr; }
    CHeap* GetHeap() const { return heap_; }
    // One step back (-1) or forward (+1) in the display's list.
    virtual void StepList(int32_t delta) { Scroll(delta < 0 ? -1 : 1); }
    int32_t GetListIndex() const { return firstRow_; }
    // The start serial of the scene the display waits for; -1 none.
    virtual void TakeSceneSerial(int32_t serial) { sceneSerial_ = serial; }
    virtual void ForgetScene() { sceneSerial_ = -1; }
    int32_t GetSceneSerial() const { return sceneSerial_; }
    // The presentation state the display shows (a caption of 14, 16, 17 or 22 among them;
    // 0 none); the match interface sets it as it shows them.
    virtual int32_t PresentationState() const { return presentationState_; }
    void SetPresentationState(int32_t state) { presentationState_ = state; }
    // A scene's caption (14, 15, 16, 17 or 22), shown by the match interface; the newest is
    // kept, with how many were asked for.
    virtual void ShowCaption(int32_t caption) {
        caption_ = caption;
        ++captions_;
    }
    int32_t GetCaption() const { return caption_; }
    int32_t GetCaptionCount() const { return captions_; }

    // The event list. An event is dropped beyond 249, outside types 0..128 and for a type
    // without text.
    void AddEvent(const PkbCommentary& event);
    // The first row moved by delta within 0..max(0, count - 5); when it moved, the scroll
    // sound and the arrow of the direction pressed.
    void Scroll(int32_t delta);
    // Back to the newest events.
    void ShowNewest();
    // The current pop-up type, then its pop-up.
    void SetPopup(int32_t type);
    // The goal marks of the frame: each animating mark counts the frames plus one and is
    // shown past 30 (side 1) or 72 (side 2) frames.
    void AnimateMarks(int32_t frameStep);
    // The text variants of a type (1, 3 or 5).
    static int32_t VariantCount(int32_t type);
    // The variant drawn by an event's float: through a signed value, so that a negative or
    // not-a-number draw gives 0.
    static int32_t DrawVariant(float draw, int32_t count);

    int32_t GetEventCount() const { return count_; }
    const HudEventEntry* GetEvent(int32_t i) const {
        return i >= 0 && i < count_ ? &events_[i] : nullptr;
    }
    int32_t GetFirstRow() const { return firstRow_; }
    int32_t GetHeldFirstRow() const { return heldFirstRow_; }
    void SetHoldMark(int32_t mark) { holdMark_ = mark; }
    int32_t GetHoldMark() const { return holdMark_; }
    int32_t GetArrowState(int32_t i) const { return i == 0 || i == 1 ? arrows_[i] : 0; }
    int32_t GetPopupState() const { return popupState_; }
    int32_t GetPopupType() const { return popupType_; }
    bool IsDirty() const { return dirty_ != 0; }
    // The entry shown in visible row 0..4 (from the held first row while held); null for an
    // empty row.
    const HudEventEntry* RowEntry(int32_t row) const;
    // Whether the pop-up instances are built; pop-ups start only then.
    bool HasPopups() const { return popupsBuilt_; }
    // The drawn display has (or no longer has) the three pop-up objects.
    void SetPopupsBuilt(bool built) {
        popupsBuilt_ = built;
        if (!built)
            popupState_ = 0;
    }
    // The running pop-up's animation has finished.
    void EndPopup() { popupState_ = 0; }

  private:
    int32_t LastRow() const { return count_ > kRows ? count_ - kRows : 0; }
    bool TypeHasText(int32_t type, int32_t variant) const;
    void StartPopup(int32_t type);
    void PlayScrollSound();

    CHeap* heap_ = nullptr;
    int32_t sceneSerial_ = -1;
    int32_t caption_ = 0;
    int32_t captions_ = 0;
    int32_t presentationState_ = 0;
    PkbCommentary commentary_[kCommentaryLines] = {};
    int32_t commentaryCount_ = 0;
    PkbHudNotice notices_[kNotices] = {};
    int32_t noticeCount_ = 0;

    int32_t count_ = 0;
    uint8_t dirty_ = 0;
    int32_t arrows_[2] = {kArrowInactive, kArrowInactive};
    int32_t firstRow_ = 0;
    int32_t firstRowCopy_ = 0;
    HudEventEntry events_[kEvents];
    int32_t popupState_ = 0;
    int32_t popupType_ = 0;
    int32_t holdMark_ = -1;
    int32_t heldFirstRow_ = 0;
    bool popupsBuilt_ = false;
    int32_t lastClock_ = -1;
};
