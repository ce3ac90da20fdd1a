/*
 * Runs a text window as a state machine stepped once per Update: the current style's layout opens,
 * loops or leaves, while the page's glyphs are revealed at a speed set by the style. SetMessage,
 * SetPage and ShowTimed all end in ShowPage, which lays the page out, and RestartPage, which
 * rewinds the reveal; TextStep then advances typed_, and the drawable attached to the style's text
 * part calls DrawText with that count. A timed message in style 1 borrows the same fields, so the
 * saved* members keep what TimedStep puts back when hold_ runs out. OnStart has to build the
 * layouts and the text box before anything shows.
 */
#include "standard/ui/MessageWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "standard/sys/sound.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

// These are the animation ids passed to PlayAnimation: the frame has its own, while the style
// instances and the arrow share appear, loop and leave.
constexpr int32_t kAnimFrame = 0x10000;
constexpr int32_t kAnimLoop = 0x10001;
constexpr int32_t kAnimAppear = 0x10002;
constexpr int32_t kAnimLeave = 0x10003;
constexpr int32_t kArrowItem = 32;
constexpr int32_t kTalkSound = 7;

// Per style: parts item, frame part, text area (top-left, bottom-right), name area.
struct StyleItems {
    int32_t item, framePart, textTopLeft, textBottomRight, nameTopLeft, nameBottomRight;
};
// The row index is the style number. Style 2, for example, creates parts item 12, places it at
// frame part 4, and takes its text area from parts 17 and 18 and its name area from 19 and 20. An
// id of -1 marks a missing name area, which PartOf turns into null.
constexpr StyleItems kStyleItems[MessageWindow::kStyles] = {
    {0, 1, 4, 5, -1, -1},    {6, 3, 10, 11, -1, -1},  {12, 4, 17, 18, 19, 20},
    {21, 5, 26, 27, 28, 29}, {34, 7, 36, 37, 38, 39},
};

// Folds a missing instance and a negative id into one null result, so callers test only the
// returned part.
QlvPart* PartOf(DrawObjectQlvBase* instance, int32_t id) {
    return instance != nullptr && id >= 0 ? instance->FindPartById(id) : nullptr;
}

}  // namespace

void MessageWindowFontDrawable::Draw() {
    if (font != nullptr) {
        font->Draw();
    }
}

void MessageWindowTextDrawable::Draw() {
    if (window != nullptr) {
        window->DrawText();
    }
}

// The drawables hold plain pointers back into this window, so they are valid only as long as it
// lives.
MessageWindow::MessageWindow(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuScreen(owner, id, heap) {
    nameDrawable_.font = &namePlate_;
    textDrawable_.window = this;
}

// During destruction the call resolves to this class's own ReleaseResources, not to an override
// further down.
MessageWindow::~MessageWindow() {
    ReleaseResources();
}

// Stops the voice first, then destroys the instances before closing the layouts they were created
// from. Pointers and boxCreated_ are cleared along the way, so the destructor's later call doesn't
// free the same objects again.
void MessageWindow::ReleaseResources() {
    StopSound();
    if (boxCreated_) {
        box_.Release();
        namePlate_.Release();
        boxCreated_ = false;
    }
    DrawObjectQlvBase::Destroy(frame_);
    frame_ = nullptr;
    for (StyleSlot& s : styles_) {
        DrawObjectQlvBase::Destroy(s.instance);
        // Resetting the whole slot also drops framePart, which pointed into the frame instance
        // destroyed just above.
        s = StyleSlot();
    }
    DrawObjectQlvBase::Destroy(arrow_);
    arrow_ = nullptr;
    frameLayout_.Close();
    partsLayout_.Close();
}

void MessageWindow::OnStart() {
    HeapScope scope(heap);
    frameLayout_.Open(kCommonPack, "message_window_layout", heap);
    partsLayout_.Open(kCommonPack, "message_window_parts", heap);
    frame_ = frameLayout_.CreateFirst(heap);
    DrawObjectQlvBase::PlayAnimation(frame_, kAnimFrame);
    for (int32_t i = 0; i < kStyles; ++i) {
        const StyleItems& items = kStyleItems[i];
        StyleSlot& slot = styles_[i];
        slot.instance = partsLayout_.Create(items.item, heap);
        // The frame has to exist by now, because the place of each style is looked up among its
        // parts.
        slot.framePart = PartOf(frame_, items.framePart);
        if (slot.instance == nullptr) {
            continue;
        }
        DrawObjectQlvBase::PlayAnimation(slot.instance, kAnimAppear);
        slot.instance->SetPartsSortPriority(2);
        // Slot 0 carries the typed text and slot 1 the name plate; styles without a name area
        // leave slot 1 empty.
        slot.instance->CreateAttachments(2);
        slot.instance->AttachById(0, items.textTopLeft, &textDrawable_);
        if (items.nameTopLeft >= 0) {
            slot.instance->AttachById(1, items.nameTopLeft, &nameDrawable_);
        }
    }
    arrow_ = partsLayout_.Create(kArrowItem, heap);
    if (arrow_ != nullptr) {
        arrow_->SetPartsSortPriority(2);
    }
    DrawObjectQlvBase::PlayAnimation(arrow_, kAnimAppear);
    box_.Create(heap, 4);
    // The whole page is laid out at once; the window reveals it at its own speed.
    box_.SetMode(MessageTextWindow::kModeCursor);
    namePlate_.Create(heap, 24, 0);
    namePlate_.SetText(u"");
    namePlate_.SetAlign(0);
    namePlate_.SetSize(0);
    // From here on the methods that touch box_ may do so; before this they skip it or return
    // early.
    boxCreated_ = true;
    SetStyle(style_, 0);
    status_ = kStatusOpening;
    arrowState_ = kArrowIdle;
    acknowledged_ = 0;
}

// While the screen is loading or ready, the framework's state decides the answer (0 or 1); status_
// counts only once it has started, and other states read as idle.
int32_t MessageWindow::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    return state == kStarted ? status_ : kStatusIdle;
}

int32_t MessageWindow::GetStyleState(int32_t style) const {
    return style >= 0 && style < kStyles ? styleStates_[style] : kHidden;
}

const DrawObjectQlvBase* MessageWindow::GetStyleInstance(int32_t style) const {
    return style >= 0 && style < kStyles ? styles_[style].instance : nullptr;
}

// Gives 0 without a box or a message, which makes a talk page complete on its first TextStep.
int32_t MessageWindow::GetPageLength() {
    return boxCreated_ && message_.messageId >= 0 ? box_.GetFormatter().GlyphCount() : 0;
}

// While style 1 is showing, an unforced change is only remembered in savedStyle_ and takes effect
// when TimedStep restores the text. Out-of-range styles are ignored.
void MessageWindow::SetStyle(int32_t style, int32_t force) {
    if (style < 0 || style >= kStyles) {
        return;
    }
    if (style_ == 1 && force == 0) {
        savedStyle_ = style;
        return;
    }
    style_ = style;
    speed_ = IsTimed(style) ? 8 : 2;
    // The voice is stopped and started anew because timed styles are silent: going from style 2 to
    // style 0 while typing ends the sound, and the reverse begins it.
    StopSound();
    if (textState_ == kTextTyping) {
        StartSound();
    }
    colourStyle_ = style == 4 ? 2 : 1;
}

void MessageWindow::OpenStyle() {
    DrawObjectQlvBase::PlayAnimation(styles_[style_].instance, kAnimAppear);
    styleStates_[style_] = kOpening;
}

// Acts on style_ as it stands, so it must run before SetStyle picks another. It also zeroes hold_,
// which lets a following SetMessage through.
void MessageWindow::CloseStyle() {
    DrawObjectQlvBase::PlayAnimation(styles_[style_].instance, kAnimLeave);
    styleStates_[style_] = kClosing;
    DrawObjectQlvBase::PlayAnimation(arrow_, kAnimLeave);
    arrowState_ = kArrowLeaving;
    StopSound();
    hold_ = 0;
}

// Always records the message as the one to restore. During a hold it stops there and returns 0,
// leaving the timed page on display; otherwise the page starts at once and the result is 1 for a
// timed style, 0 for a talk style.
int32_t MessageWindow::SetMessage(const Message& message, int32_t page, int32_t pageCount) {
    message_ = message;
    savedMessage_ = message;
    savedPage_ = page;
    savedPageCount_ = pageCount;
    if (hold_ > 0) {
        return 0;
    }
    page_ = page;
    pageCount_ = pageCount;
    ShowPage();
    return RestartPage();
}

void MessageWindow::SetPage(int32_t page) {
    // A page turned during a hold is kept here and appears when the timed message ends.
    savedPage_ = page;
    if (hold_ > 0) {
        return;
    }
    page_ = page;
    ShowPage();
    RestartPage();
}

void MessageWindow::SetNameText(const char16_t* text) {
    namePlate_.Clear();
    namePlate_.SetText(text != nullptr ? text : u"");
}

// Builds a one-message table inside the window and shows it like any other message. The caller's
// text is copied, so it need not outlive the call, but the next SetText overwrites the same
// buffer. Null gives an empty page.
void MessageWindow::SetText(const char16_t* text) {
    int32_t n = 0;
    while (text != nullptr && text[n] != 0 && n < kTextUnits) {
        ++n;
    }
    // A unit other than zero at n means the loop stopped at the limit and not at the end of the
    // text.
    if (text != nullptr && text[n] != 0) {
        static bool told = false;
        if (!told) {
            std::fprintf(stderr, "message window: text cut to %d units\n",
                         static_cast<int>(kTextUnits));
            told = true;
        }
    }
    // Count 1 at byte 2, the index {id 0, offset 0}, then the record: its byte length with the
    // terminator, the units, the terminator, no tags and no arguments.
    std::memset(textTable_, 0, sizeof textTable_);
    textTable_[2] = 1;
    uint8_t* r = textTable_ + 12;
    // The length counts bytes including the terminator: three units give 2 * (3 + 1) = 8, stored
    // low byte first. The terminator itself comes from the memset.
    const auto length = static_cast<uint16_t>(2 * (n + 1));
    r[0] = static_cast<uint8_t>(length);
    r[1] = static_cast<uint8_t>(length >> 8);
    for (int32_t i = 0; i < n; ++i) {
        r[2 + 2 * i] = static_cast<uint8_t>(text[i]);
        r[3 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
    }
    // Header and index take 12 bytes, the length field 2 and the tail 2. At the full 255 units
    // this is 12 + 2 + 512 + 2 = 528, exactly the size of textTable_.
    const uint32_t size = 12 + 2 + length + 2;
    textMessages_ = MessageTable(textTable_, size);
    SetMessage({&textMessages_, 0}, 0, 1);
}

void MessageWindow::ShowTimed(const Message& message, int32_t page, int32_t style) {
    // Only the first timed message saves the running text. One that arrives while style 1 is still
    // showing replaces the page and renews the hold, so the saved text stays the interrupted one.
    if (style_ != 1) {
        savedPage_ = page_;
        savedPageCount_ = pageCount_;
        savedMessage_ = message_;
        savedStyle_ = style_;
        CloseStyle();
        SetStyle(style, 1);
        OpenStyle();
    }
    message_ = message;
    page_ = page;
    // Makes the shown page the last one: page 3 gets a count of 4.
    pageCount_ = page + 1;
    ShowPage();
    RestartPage();
    // Set after CloseStyle, which would have cleared it.
    hold_ = kTimedFrames;
}

void MessageWindow::ShowPage() {
    if (!boxCreated_) {
        return;
    }
    MessageSourceRecord record;
    record.source.table = message_.table;
    // Pages are consecutive messages, so message 10 at page 2 shows id 12. A negative id stays -1
    // and isn't shifted by the page.
    record.messageId = message_.messageId >= 0 ? message_.messageId + page_ : -1;
    box_.SetFromRecord(record);
}

// Rewinds reveal, scroll and acknowledgement for the page now in the box. The result tells whether
// the current style is a timed one.
int32_t MessageWindow::RestartPage() {
    textState_ = kTextTyping;
    if (arrow_ != nullptr) {
        arrow_->SetTime(0);
    }
    if (boxCreated_) {
        box_.SetPosition(textX_, textY_);
        box_.RestartText();
    }
    typed_ = 0;
    scroll_ = 0;
    wait_ = kTimedFrames;
    acknowledged_ = 0;
    StartSound();
    input.Unlock();
    return IsTimed(style_) ? 1 : 0;
}

void MessageWindow::StartSound() {
    // A voice already held in sound_ is kept, so repeated page starts don't stack sounds.
    if (!IsTimed(style_) && sound_ < 0) {
        sound_ = sound_play_se(0, kTalkSound);
    }
}

void MessageWindow::StopSound() {
    if (sound_ >= 0) {
        sound_stop_voice(sound_);
    }
    sound_ = -1;
}

// Key repeat counts too, so holding enter keeps speeding up the text and turning pages.
bool MessageWindow::EnterPressed(PadInput& pad) {
    return pad.IsPressed(kPadEnter) || pad.IsRepeat(kPadEnter);
}

// Moves the frame first, since the styles are updated at its parts, then the styles, the text and
// the timed hold. The status is read from the style state before the styles advance, so a finished
// opening shows in status_ one Update later.
void MessageWindow::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    if (frame_ != nullptr) {
        frame_->Update();
        frame_->Advance();
    }
    switch (styleStates_[style_]) {
        case kClosed:
            status_ = kStatusClosed;
            break;
        case kOpen:
            status_ = kStatusOpen;
            break;
        case kOpening:
            status_ = kStatusOpening;
            break;
        default:
            break;
    }
    // All styles are visited, not just the current one: after a switch the old style still plays
    // its leave animation while the new one appears.
    for (int32_t i = 0; i < kStyles; ++i) {
        StyleSlot& s = styles_[i];
        const int32_t st = styleStates_[i];
        if (st != kOpening && st != kOpen && st != kClosing) {
            continue;
        }
        ctx.PushTransform();
        const int32_t finished =
            DrawObjectQlvBase::UpdateAtPart(s.framePart, s.instance, st == kOpen);
        ctx.PopTransform();
        if (st == kOpening && finished != 0) {
            DrawObjectQlvBase::PlayAnimation(s.instance, kAnimLoop);
            styleStates_[i] = kOpen;
        } else if (st == kClosing && finished != 0) {
            styleStates_[i] = kClosed;
        }
    }
    TextStep();
    if (!IsTimed(style_)) {
        PlaceNamePlate();
    }
    if (status_ == kStatusOpening || status_ == kStatusOpen || status_ == 4) {
        TimedStep();
    }
}

// Reads the text area from the current style's parts, then advances the page. Typing ends by glyph
// count in talk styles and by wait_ in timed ones; afterwards timed pages scroll and talk pages
// wait for enter.
void MessageWindow::TextStep() {
    const StyleItems& items = kStyleItems[style_];
    DrawObjectQlvBase* instance = styles_[style_].instance;
    const QlvPart* topLeft = PartOf(instance, items.textTopLeft);
    const QlvPart* bottomRight = PartOf(instance, items.textBottomRight);
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    float x = 0;
    float y = 0;
    if (topLeft != nullptr) {
        topLeft->GetPosition(&x, &y);
        textX_ = static_cast<int32_t>(x);
        textY_ = static_cast<int32_t>(y);
        if (boxCreated_) {
            box_.SetColour(topLeft->GetTextColor());
        }
    }
    if (IsTimed(style_) && topLeft != nullptr && bottomRight != nullptr) {
        float x2 = 0;
        float y2 = 0;
        bottomRight->GetPosition(&x2, &y2);
        textW_ = static_cast<int32_t>(std::abs(x2 - x));
        textH_ = static_cast<int32_t>(std::abs(y2 - y));
    }
    ctx.PopTransform();
    if (boxCreated_) {
        box_.Draw();
    }
    if (textState_ == kTextTyping) {
        if (boxCreated_) {
            box_.SetPosition(textX_, textY_);
        }
        const bool fast = EnterPressed(input);
        const int32_t length = GetPageLength();
        // Talk styles reveal 2 glyphs per frame, or 4 on frames where enter registers. A page of
        // 41 glyphs at speed 2 reaches 42 on frame 21 and is clamped to 41, which completes it.
        typed_ += fast ? 2 * speed_ : speed_;
        if (typed_ > length) {
            typed_ = length;
        }
        bool complete;
        if (IsTimed(style_)) {
            // Counting down from 60, this turns true on the 61st step, however many glyphs are
            // out.
            complete = --wait_ < 0;
        } else {
            complete = typed_ >= length;
        }
        if (complete) {
            textState_ = kTextComplete;
            arrowBlink_ = 3;
            DrawObjectQlvBase::PlayAnimation(arrow_, kAnimAppear);
            arrowState_ = kArrowAppearing;
            StopSound();
        }
        return;
    }
    if (textState_ != kTextComplete) {
        return;
    }
    if (IsTimed(style_)) {
        if (wait_ < 0 && boxCreated_) {
            // The overflow of the text beyond its area. With 5 lines of 24 and an area 72 high the
            // limit is 48, so the text climbs one unit a frame for 48 frames; text that fits gives
            // zero or less and stays put.
            const int32_t limit = box_.GetLineCount() * box_.GetLineHeight() - textH_;
            if (scroll_ < limit) {
                ++scroll_;
            }
            box_.SetPosition(textX_, textY_ - scroll_);
        }
        return;
    }
    bool turned = false;
    if (EnterPressed(input)) {
        if (page_ + 1 < pageCount_) {
            // Restarts typing at once, so the ArrowStep below is the last until the new page
            // completes; turned lets it start the leave animation.
            SetPage(page_ + 1);
        } else {
            acknowledged_ = 1;
        }
        turned = true;
    }
    ArrowStep(turned);
}

// Puts the arrow behind the last revealed glyph and steps its appear, loop and leave cycle.
void MessageWindow::ArrowStep(bool turned) {
    if (arrow_ == nullptr) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    // Drops the window offset that Update put on the transform, so that it isn't added to textX_
    // and textY_ here.
    ctx.ResetTransform();
    float endX = 0;
    float endY = 0;
    // Right after a page turn typed_ is 0 and there is no last glyph; the arrow then falls back to
    // the text origin.
    if (boxCreated_ && typed_ > 0) {
        FontVertex v[2];
        if (box_.GetFont().GetGlyphVertices(typed_ - 1, v) == 0) {
            endX = v[1].x;
            endY = v[0].y;
        }
    }
    ctx.Translate(static_cast<float>(textX_) + endX, static_cast<float>(textY_) + endY);
    arrow_->Update();
    const int32_t finished = arrow_->Advance();
    ctx.PopTransform();
    switch (arrowState_) {
        case kArrowAppearing:
        case kArrowShown:
            if (turned) {
                DrawObjectQlvBase::PlayAnimation(arrow_, kAnimLeave);
                arrowState_ = kArrowLeaving;
            } else if (arrowState_ == kArrowAppearing && finished != 0) {
                DrawObjectQlvBase::PlayAnimation(arrow_, kAnimLoop);
                arrowState_ = kArrowShown;
            } else if (finished != 0) {
                arrow_->SetTime(0);
            }
            break;
        case kArrowLeaving:
            if (finished != 0) {
                DrawObjectQlvBase::PlayAnimation(arrow_, kAnimAppear);
                arrowState_ = kArrowIdle;
            }
            break;
        default:
            break;
    }
    // Holds the arrow on its first frame for the three steps after a page completes.
    if (arrowBlink_ > 0) {
        --arrowBlink_;
        arrow_->SetTime(0);
    }
}

void MessageWindow::PlaceNamePlate() {
    const StyleItems& items = kStyleItems[style_];
    DrawObjectQlvBase* instance = styles_[style_].instance;
    const QlvPart* topLeft = PartOf(instance, items.nameTopLeft);
    const QlvPart* bottomRight = PartOf(instance, items.nameBottomRight);
    if (topLeft == nullptr || bottomRight == nullptr || !boxCreated_) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    float x = 0, y = 0, x2 = 0, y2 = 0;
    topLeft->GetPosition(&x, &y);
    bottomRight->GetPosition(&x2, &y2);
    namePlate_.SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
    namePlate_.SetBoxSize(static_cast<int32_t>(x2 - x), static_cast<int32_t>(y2 - y));
    namePlate_.SetColour(topLeft->GetTextColor());
    ctx.PopTransform();
}

// Ends a style 1 message once hold_ is used up. Set to 60, it is lowered on 60 updates and the
// 61st restores the text. The order matters: CloseStyle must still see style 1 and clears hold_,
// SetStyle needs force to leave style 1, and SetMessage would only save the text if hold_ were
// positive.
void MessageWindow::TimedStep() {
    if (style_ != 1) {
        return;
    }
    const int32_t st = styleStates_[1];
    if (hold_ <= 0 && st != kHidden && st != kClosing && st != kClosed) {
        CloseStyle();
        SetStyle(savedStyle_, 1);
        // The page count is saved with the page so that the pages after it stay.
        SetMessage(savedMessage_, savedPage_, savedPageCount_);
        OpenStyle();
    }
    --hold_;
}

// Limits the font to the typed glyphs; the page is already laid out in full, so words don't move
// while they appear.
void MessageWindow::DrawText() {
    if (!boxCreated_) {
        return;
    }
    Font& font = box_.GetFont();
    font.SetVisibleLength(typed_);
    font.Draw();
}

// Does nothing without a message. A closed window starts its style again only if that style is
// hidden or closed; otherwise the status alone changes.
void MessageWindow::ResetDecision() {
    if (message_.messageId < 0) {
        return;
    }
    if (status_ == 1 || status_ == kStatusClosing || status_ == kStatusClosed) {
        if (styleStates_[style_] == kHidden || styleStates_[style_] == kClosed) {
            OpenStyle();
        }
        status_ = kStatusOpening;
    } else {
        status_ = kStatusOpen;
    }
    acknowledged_ = 0;
}

void MessageWindow::Close() {
    if (status_ == kStatusClosed) {
        // On a window already closed, this also cuts short styles still playing their leave
        // animation, since Update skips closed ones.
        for (int32_t& s : styleStates_) {
            s = kClosed;
        }
        return;
    }
    const int32_t st = styleStates_[style_];
    if ((status_ >= kStatusOpening && status_ <= 4) || (st >= kHidden && st <= kClosing)) {
        status_ = kStatusClosing;
        CloseStyle();
    }
}

void MessageWindow::DrawContents() {
    const int32_t st = styleStates_[style_];
    if (status_ < kStatusOpening || status_ > kStatusClosing || st < kOpening || st > kClosing) {
        return;
    }
    DrawObjectQlvBase::AddToScene(styles_[style_].instance);
    // The arrow shows only for a complete, unacknowledged talk page. SetArrowOff hides it here
    // alone, so paging in TextStep goes on.
    if (!IsTimed(style_) && arrowOff_ == 0 && textState_ == kTextComplete && acknowledged_ == 0) {
        DrawObjectQlvBase::AddToScene(arrow_);
    }
}

void MessageWindow::SetSortLayer(int32_t layer) {
    // Only the low 8 bits are kept, so layer 300 would become 44.
    const auto b = static_cast<uint8_t>(layer);
    if (frame_ != nullptr) {
        frame_->SetPartsSortLayer(b);
    }
    for (StyleSlot& s : styles_) {
        if (s.instance != nullptr) {
            s.instance->SetPartsSortLayer(b);
        }
    }
    if (arrow_ != nullptr) {
        arrow_->SetPartsSortLayer(b);
    }
}

void MessageWindow::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}
