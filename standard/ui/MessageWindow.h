#pragma once
// MessageWindow: the running-text window at the bottom of the menus. A frame in one of five
// styles (0 and 1 timed, 2-4 talk styles with a name plate), the text typed out page by page,
// a blinking next-page arrow, paging and acknowledgement by the enter button, and timed
// messages that interrupt the current text for 60 frames and then give it back.
// Module of the screen framework; it uses the layouts of the common pack (file 155), the
// message text window and font of the system services and the sound system.
#include <cstdint>

#include "standard/sys/Font.h"
#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvSprite.h"

class DrawObjectQlvBase;
class QlvPart;
class QlvTextureSet;

// A drawable that shows a font at the place of the part it is attached to.
class MessageWindowFontDrawable : public AttachedDrawable {
  public:
    void Draw() override;
    Font* font = nullptr;
};

// A drawable that shows the window's typed text.
class MessageWindow;
class MessageWindowTextDrawable : public AttachedDrawable {
  public:
    void Draw() override;
    MessageWindow* window = nullptr;
};

class MessageWindow : public MenuScreen {
  public:
    static constexpr int32_t kStyles = 5;
    static constexpr int32_t kCommonPack = 155;
    static constexpr int32_t kTimedFrames = 60;
    enum StyleState : int32_t { kHidden = 0, kOpening = 1, kOpen = 2, kClosing = 3, kClosed = 4 };
    enum Status : int32_t {
        kStatusOpening = 2,
        kStatusOpen = 3,
        kStatusClosing = 5,
        kStatusClosed = 6,
        kStatusIdle = 7
    };
    enum TextState : int32_t { kTextNone = -1, kTextTyping = 0, kTextComplete = 1 };
    enum ArrowState : int32_t {
        kArrowIdle = 0,
        kArrowAppearing = 1,
        kArrowShown = 2,
        kArrowLeaving = 3
    };

    // A message: page p shows message `messageId` + p of the table.
    struct Message {
        const MessageTable* table = nullptr;
        int32_t messageId = -1;
    };

    MessageWindow(TaskBase* owner, int32_t id, CHeap* heap);
    ~MessageWindow() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }
    int32_t IsReady() override { return 1; }

    void SetStyle(int32_t style, int32_t force);
    void OpenStyle();
    void CloseStyle();
    int32_t SetMessage(const Message& message, int32_t page, int32_t pageCount);
    void SetPage(int32_t page);
    void SetNameText(const char16_t* text);
    // Shows a text of the caller's as a one-page message (at most 255 units; the rest is cut
    // and said once).
    void SetText(const char16_t* text);
    static constexpr int32_t kTextUnits = 255;
    void ShowTimed(const Message& message, int32_t page, int32_t style);
    int32_t IsAcknowledged() const { return acknowledged_; }
    int32_t IsTextComplete() const { return textState_ == kTextComplete ? 1 : 0; }
    int32_t IsTyping() const { return textState_ == kTextTyping ? 1 : 0; }
    int32_t IsTimedStyleOne() const { return style_ == 1 ? 1 : 0; }
    int32_t RestartPage();
    // Keeps the next-page arrow hidden (paging still works).
    void SetArrowOff(int32_t off) { arrowOff_ = off; }

    int32_t GetStyle() const { return style_; }
    int32_t GetSavedStyle() const { return savedStyle_; }
    int32_t GetStyleState(int32_t style) const;
    int32_t GetPage() const { return page_; }
    int32_t GetPageCount() const { return pageCount_; }
    int32_t GetTypingSpeed() const { return speed_; }
    int32_t GetHold() const { return hold_; }
    int32_t GetArrowState() const { return arrowState_; }
    int32_t HasNamePlate() const { return style_ >= 2 ? 1 : 0; }
    int32_t GetTextColourStyle() const { return colourStyle_; }
    // Glyphs typed of the page and glyphs the page holds.
    int32_t GetTypedCount() const { return typed_; }
    int32_t GetPageLength();
    const Message& GetMessage() const { return message_; }
    MessageTextWindow& GetTextBox() { return box_; }
    const DrawObjectQlvBase* GetArrow() const { return arrow_; }
    const DrawObjectQlvBase* GetStyleInstance(int32_t style) const;
    Font& GetNamePlate() { return namePlate_; }
    int32_t GetTextX() const { return textX_; }
    int32_t GetTextY() const { return textY_; }
    // Draws the typed part of the page (the text box's drawable).
    void DrawText();

  private:
    struct StyleSlot {
        DrawObjectQlvBase* instance = nullptr;
        QlvPart* framePart = nullptr;
    };
    static bool IsTimed(int32_t style) { return style == 0 || style == 1; }
    static bool EnterPressed(PadInput& input);
    void ShowPage();
    void StartSound();
    void StopSound();
    void TextStep();
    void ArrowStep(bool turned);
    void TimedStep();
    void PlaceNamePlate();

    CommonPackLayout frameLayout_;
    DrawObjectQlvBase* frame_ = nullptr;
    CommonPackLayout partsLayout_;
    StyleSlot styles_[kStyles];
    DrawObjectQlvBase* arrow_ = nullptr;
    MessageWindowFontDrawable nameDrawable_;
    MessageWindowTextDrawable textDrawable_;
    Font namePlate_;
    MessageTextWindow box_;
    bool boxCreated_ = false;
    int32_t page_ = 0;
    int32_t pageCount_ = 0;
    int32_t textX_ = 0, textY_ = 0, textW_ = 0, textH_ = 0;
    int32_t textState_ = kTextNone;
    Message message_;
    int32_t styleStates_[kStyles] = {};
    float offset_[2] = {0, 0};
    int32_t status_ = kStatusIdle;
    int32_t style_ = 0;
    int32_t wait_ = 0;
    int32_t acknowledged_ = 0;
    int32_t arrowBlink_ = 0;
    int32_t sound_ = -1;
    int32_t hold_ = 0;
    int32_t savedPage_ = 0;
    int32_t savedPageCount_ = 0;
    Message savedMessage_;
    int32_t savedStyle_ = 0;
    int32_t arrowState_ = kArrowIdle;
    int32_t arrowOff_ = 0;
    int32_t speed_ = 8;
    int32_t colourStyle_ = 1;
    int32_t typed_ = 0;
    int32_t scroll_ = 0;
    // A table of one message (id 0) holding the text of SetText.
    alignas(4) uint8_t textTable_[12 + 2 + 2 * (kTextUnits + 1) + 2] = {};
    MessageTable textMessages_;
};
