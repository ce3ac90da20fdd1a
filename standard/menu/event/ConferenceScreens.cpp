/*
 * Builds each conference screen from one layout of its pack and advances it by frame counters in
 * UpdateContents. Some simulation data is taken in the constructors and so outlives a restart,
 * while the rest is read again in OnStart, after the base class has created the control. The board
 * ties everything to seat numbers: titles, balloons and cursor use the same arrangement. Its
 * balloons follow a repeating timetable that SetPage starts and ResetVoices stops, and enter fixes
 * a choice that holds until ResetDecision.
 */
#include "standard/menu/event/ConferenceScreens.h"

#include <algorithm>

#include "standard/core/MemoryManager.h"
#include "standard/menu/club/ClubHelpers.h"
#include "standard/menu/system/MenuText.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayoutSet = 0;
constexpr int32_t kSeBank = 9;

}  // namespace

void ConferenceView::ReleaseResources() {
    // The control goes first because it was created from an item and a set that the pack holds.
    control.Release();
    pack_.Release(*this);
}

void ConferenceView::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayoutSet, LayoutName(), heap);
    control.Create(pack_.Item(kLayoutSet, item_), pack_.Set(kLayoutSet), Input(), 0, 0, heap);
}

// ---- The last commitment ----

CommitmentResultScreen::CommitmentResultScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : ConferenceView(owner, id, heap, kPack, 0) {}

void CommitmentResultScreen::OnStart() {
    ConferenceView::OnStart();
    commitment_ = sim_current_commitment();
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddTextBox(kTitleParts[0], kTitleParts[1], Title(), 0, 32);
    if (commitment_.person != 0) {
        MessageArgB(PersonName(commitment_.person), 0);
    }
    static constexpr int32_t kClassAnimations[6] = {11, 11, 12, 13, 14, 15};
    // The class is shifted by one so that -1 is a valid index: -1 and 0 both play 11, 1 plays 12,
    // and 4 or more stays at 15.
    classAnimation_ = kClassAnimations[std::clamp(commitment_.cls + 1, 0, 5)];
    frames_ = 0;
    resultAnimation_ = 0;
    met_ = false;
    finished_ = false;
}

void CommitmentResultScreen::UpdateContents() {
    // Frames count only in phase 1. The outcome appears at frame 30 and its closing animation at
    // frame 50, where the screen freezes.
    if (phase != 1 || finished_) {
        return;
    }
    ++frames_;
    if (frames_ == kWait) {
        // Until this frame Met() answers false even for a met commitment, so a caller has to wait
        // for Finished() before relying on it.
        met_ = commitment_.result > 0;
        resultAnimation_ = met_ ? 17 : 18;
        MenuPlaySeOfBank(kSeBank, 1);
    } else if (frames_ == kWait + kResultFrames) {
        resultAnimation_ = met_ ? 19 : 20;
        finished_ = true;
        MenuPlaySeOfBank(kSeBank, met_ ? 3 : 4);
    }
}

const char16_t* CommitmentResultScreen::Title() const {
    return ConferenceTableText(kTitleEntry, commitment_.kind);
}

// ---- The gauge ----

CommitmentJudgeScreen::CommitmentJudgeScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : ConferenceView(owner, id, heap, kPack, 0) {
    ConferenceEvaluation e{};
    sim_conference_evaluate(&e);
    // The gauge is loaded here rather than in OnStart, so it can be used before the screen starts
    // and a restart does not rewind it.
    gauge_.Set(e);
}

void CommitmentJudgeScreen::BarScale::Apply(QlvPart* part) {
    part->SetFloatProperty(QlvPart::kScaleX, scale);
}

void CommitmentJudgeScreen::OnStart() {
    ConferenceView::OnStart();
    for (int32_t i = 0; i < 3; ++i) {
        if (QlvPart* part = control.FindPart(kFirstBar + i)) {
            // The part receives the address of bars_[i]; later frames change only the scale in it
            // and never set the modifier again.
            part->SetModifier(&bars_[i]);
        }
    }
}

void CommitmentJudgeScreen::UpdateContents() {
    // Unlike the result screen, the gauge keeps stepping in phases after 1 as well.
    if (phase >= 1) {
        gauge_.Step(input.IsEnterPressed() || input.IsRepeat(kPadEnter));
    }
    for (int32_t i = 0; i < 3; ++i) {
        // A bar reaches only its own share when full: a fill of 0.5 with a length of 0.4 gives a
        // scale of 0.2.
        bars_[i].scale = static_cast<float>(gauge_.Fill(i) * gauge_.Length(i));
    }
}

// ---- The summary ----

void CommitmentSupportPage::OnStart() {
    ConferenceView::OnStart();
    sim_conference_evaluate(&evaluation_);
    sim_club_rating(nullptr, &clubLevel_, &squadLevel_);
}

// ---- The board ----

CommitmentBoardScreen::CommitmentBoardScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : ConferenceView(owner, id, heap, kPack, 0) {
    // Drawn once per screen object, so a restart offers the same candidates and voices.
    count_ = sim_commitment_draw(candidates_);
    BuildConferenceVoices(&voices_);
}

void CommitmentBoardScreen::OnStart() {
    ConferenceView::OnStart();
    if (!arranged_) {
        // One arrangement per conference.
        ArrangeConferenceSeats(&seats_);
        arranged_ = true;
        for (int32_t k = 0; k < kCandidates; ++k) {
            // The third group may have fewer seats than there are candidate rows; a row without a
            // seat gets style 0.
            const int32_t seat = k < seats_.groupCount[2] ? seats_.groupSeats[2][k] : -1;
            styles_[k] = seat >= 0 ? ConferenceBoardStyle(seats_.figure[seat]) : 0;
        }
    }
    // Each candidate's commitment title at its seat's anchor item; missing rows stay empty.
    static constexpr int32_t kSeatAnchors[ConferenceSeats::kSeats] = {
        26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 38, 39, 40, 41, 42};
    control.AllocAttachSlots(kCandidates + kBalloons);
    control.AllocTextBoxes(kCandidates + kBalloons);
    // Titles stop at the smaller of candidates and seats: five candidates on four seats give four
    // titles.
    const int32_t n = std::min(count_, seats_.groupCount[2]);
    int32_t box = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t anchor = kSeatAnchors[seats_.groupSeats[2][k]];
        // Boxes are addressed later by creation number, so only a successful add may advance the
        // count. After five titles the first balloon is box 5.
        if (control.AddTextBox(anchor, anchor, Title(k), 0, 32)) {
            ++box;
        }
    }
    // The balloons: the first five at the seats of the second group, the next five at the
    // first group's.
    for (int32_t w = 0; w < kBalloons; ++w) {
        balloonBox_[w] = -1;
        // New boxes start empty, and forgetting the last text makes ShowBalloonTexts send it again
        // after a restart.
        balloonText_[w] = nullptr;
        const int32_t group = w < 5 ? 1 : 0;
        const int32_t k = w % 5;
        if (k < seats_.groupCount[group] &&
            control.AddEmptyTextBox(kSeatAnchors[seats_.groupSeats[group][k]],
                                    kSeatAnchors[seats_.groupSeats[group][k]], 0, 32)) {
            balloonBox_[w] = box++;
        }
    }
}

const char16_t* CommitmentBoardScreen::BalloonText(int32_t w) const {
    return w >= 0 && w < kBalloons && balloonText_[w] != nullptr ? balloonText_[w] : u"";
}

void CommitmentBoardScreen::ShowBalloonTexts() {
    const uint32_t shown = BalloonsShown();
    for (int32_t w = 0; w < kBalloons; ++w) {
        const char16_t* text = (shown & (1u << w)) != 0 && page_ >= 0
                                   ? ConferenceText(BalloonVoice(w, page_))
                                   : nullptr;
        // Pointers are compared, not characters, so SetText runs only when a balloon's text
        // changes. The text is recorded even for a balloon without a box.
        if (text != balloonText_[w]) {
            balloonText_[w] = text;
            if (balloonBox_[w] >= 0) {
                control.SetText(balloonBox_[w], text != nullptr ? text : u"");
            }
        }
    }
}

const char16_t* CommitmentBoardScreen::Title(int32_t k) const {
    return k >= 0 && k < count_ ? CommitmentTitle(candidates_[k].index) : u"";
}

void CommitmentBoardScreen::ResetDecision() {
    ConferenceView::ResetDecision();
    // UpdateContents takes input again once this is negative; the cursor keeps its place.
    decided_ = -1;
}

void CommitmentBoardScreen::SetPage(int32_t page) {
    // Asking for the current page again must not restart its balloon cycle. A new page starts at
    // frame 0 with the shorter interval.
    if (page == page_) {
        return;
    }
    page_ = page;
    cycleFrame_ = 0;
    interval_ = 25;
}

void CommitmentBoardScreen::ResetVoices() {
    std::fill(balloonUntil_, balloonUntil_ + kBalloons, 0);
    page_ = -1;
    // The entrance lasts 20 frames, with a sound at 20, 16, 12, 8 and 4 left. The cycle counters
    // can stay as they are because SetPage resets them when it leaves page -1.
    entering_ = 20;
    decided_ = -1;
    cursor_ = 0;
}

int32_t CommitmentBoardScreen::BalloonVoice(int32_t w, int32_t page) const {
    const int32_t* list = page == 0 ? voices_.list2 : voices_.list1;
    const int32_t n = page == 0 ? voices_.count2 : voices_.count1;
    // Short lists repeat over the balloons: with three voices, balloon 7 shows entry 1. An empty
    // list gives id 0.
    return n > 0 ? list[w % n] : 0;
}

uint32_t CommitmentBoardScreen::BalloonsShown() const {
    uint32_t bits = 0;
    for (int32_t w = 0; w < kBalloons; ++w) {
        if (balloonUntil_[w] > cycleFrame_) {
            bits |= 1u << w;
        }
    }
    return bits;
}

void CommitmentBoardScreen::UpdateContents() {
    if (entering_ > 0) {
        if (entering_ % 4 == 0) {
            MenuPlaySeOfBank(kSeBank, 2);
        }
        --entering_;
    }
    if (page_ >= 0) {
        // Each row is an order of appearance. Its first five entries are the second group's
        // balloons and its last five the first group's, matching the numbering in OnStart.
        static constexpr int32_t kOrders[2][kBalloons] = {{0, 3, 4, 1, 2, 8, 9, 5, 6, 7},
                                                          {3, 4, 0, 1, 2, 5, 8, 9, 6, 7}};
        const int32_t g = cycleFrame_;
        for (int32_t k = 0; k < kBalloons; ++k) {
            // At interval 25 the first five rise at 25, 50, 75, 100 and 125, the others at 85,
            // 110, 135, 160 and 185. At interval 30 some times coincide, such as 90, so the loop
            // must run through all ten.
            const int32_t at = k < 5 ? (k + 1) * interval_ : 60 + (k - 4) * interval_;
            if (g == at) {
                balloonUntil_[kOrders[order_][k]] = g + kBalloonFrames;
                MenuPlaySeOfBank(kSeBank, 2);
            }
        }
        // At interval 25 the cycle runs past frame 370, while the last balloon ends at 185 + 140 =
        // 325. The end frames are cleared with the counter, since old values would count as up
        // from frame 0.
        if (++cycleFrame_ > 2 * (60 + 5 * interval_)) {
            cycleFrame_ = 0;
            interval_ = 30;
            order_ ^= 1;
            std::fill(balloonUntil_, balloonUntil_ + kBalloons, 0);
        }
    }
    // Placed before the input checks so that the voices go on changing while the cursor is locked.
    ShowBalloonTexts();
    if (phase != 1 || entering_ > 0 || decided_ >= 0 || count_ == 0) {
        return;
    }
    const int32_t* seats = seats_.groupSeats[2];
    // The same limit as for the titles keeps the cursor off candidates without a seat.
    const int32_t n = std::min(count_, seats_.groupCount[2]);
    // The order must match the direction numbers of ConferenceCursorMove.
    static constexpr int32_t kButtons[4] = {kPadUp, kPadDown, kPadLeft, kPadRight};
    for (int32_t d = 0; d < 4; ++d) {
        if (input.IsRepeat(kButtons[d])) {
            const int32_t next = ConferenceCursorMove(seats, n, cursor_, d);
            if (next != cursor_) {
                cursor_ = next;
                MenuPlaySe(1);
            }
        }
    }
    if (input.IsEnterPressed()) {
        decided_ = cursor_;
        MenuPlaySe(0);
    }
}
