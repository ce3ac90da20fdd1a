#pragma once
// MatchPresentationView: the drawn side of the match presentation (component 25): the layout
// draw objects made from the match layouts, and per frame the wipe between scenes, the side's
// cut-in, the versus tactics countdown, the waiting circle, the player markers with their
// number plates, the ball marker and its shadow, the team instructions' name plates (each
// side's player panel), the scoreboard with clock and speed lamps, and the
// notice banners. The states the engine keeps (the countdown counter, the banners, the number-plate
// mode, the marker order) are the presenter's; this view draws them. A missing layout or item
// leaves its object null, and every operation skips a null object. Module of the match interface;
// it uses the engine's presenter and the screen framework.
#include <cstdint>

#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/QlvPartModifiers.h"

class CameraSet;
class CHeap;
class DrawObjectQlvBase;
class PkbMatchCore;
class PkbMatchPresenter;
class PkbResourceManager;

class MatchPresentationView {
  public:
    static constexpr int32_t kSlots = 11;
    static constexpr int32_t kMarkers = 22;
    // Layer and priorities of the presentation's draw order.
    static constexpr uint8_t kCountdownLayer = 210;

    // A player's screen point for his marker (side 0's slots 0-10, then side 1's).
    struct MarkerPoint {
        uint8_t enabled = 0;
        uint8_t facingRight = 1;
        int32_t x = 0, y = 0;
        int32_t animation = 4;  // 27 for the role-6 player, 14-17 special markers
        int32_t squadNumber = -1;
        int32_t line = 0;  // 0 keeper, 1 defence, 2 midfield, 3 attack
    };
    // The ball's screen point, its ground point (height 0) and its speed along the ground.
    struct BallPoint {
        uint8_t enabled = 0;
        float x = 0, y = 0;
        float groundX = 0, groundY = 0;
        float groundSpeed = 0;
    };
    // The scoreboard's figures.
    struct Board {
        int32_t score[2] = {0, 0};
        int32_t timeFrames = 0;  // the match time in frames
        int32_t speedLevel = 0;  // 0..2
        uint8_t versus = 0;
        uint8_t lampAlternate = 0;
    };

    MatchPresentationView() = default;
    MatchPresentationView(const MatchPresentationView&) = delete;
    MatchPresentationView& operator=(const MatchPresentationView&) = delete;
    ~MatchPresentationView() { Release(); }

    // The presentation camera: a view of the whole pitch from beside its near touch line, in
    // the camera set's slot 6, through which the markers are projected.
    static constexpr int32_t kCameraSlot = 6;
    static void SetupCamera(CameraSet& cameras);

    // Binds every draw object of the match layouts the manager holds, on the heap, and the
    // presentation camera of the program's camera set.
    void Setup(const PkbResourceManager& manager, CHeap* heap);
    // Destroys every draw object and clears the feature states.
    void Release();
    void Reset();

    // Wipe: animation 0x10000 from frame 0; without the object the wipe stays inactive.
    // StepWipe answers 1 once it is over, and draws nothing in the frame its animation ends.
    bool StartWipe();
    int32_t StepWipe();
    bool IsWipeActive() const { return wipeActive_ != 0; }

    // Cut-in of a side in the side's colour (0xRRGGBBAA); 0 without both objects.
    int32_t StartCutIn(uint32_t rgba);
    int32_t StepCutIn();
    bool IsCutInActive() const { return cutInActive_ != 0; }
    // While the cut-in plays: the rectangle from its part 5 to part 6 and the position and
    // value of part 2, in whole pixels, and its current frame; false (or -1) otherwise.
    struct CutInRect {
        int32_t x, y, width, height;
    };
    bool GetCutInRect(CutInRect* rect) const;
    bool GetCutInAnchor(int32_t* x, int32_t* y, int32_t* value) const;
    int32_t GetCutInFrame() const;

    // The versus countdown: counts the presenter's counter down (true once when it runs out),
    // then draws the frame, label, digits and gauge; DrawVersusCountdown only draws.
    bool StepVersusCountdown(PkbMatchPresenter& presenter);
    void DrawVersusCountdown(const PkbMatchPresenter& presenter);

    // Waiting circle: 0 hidden, 1 opening, 2 looping, 3 closing.
    void ShowWaiting(int32_t value);
    void HideWaiting();
    void StepWaiting();
    int32_t GetWaitingState() const { return waitState_; }
    int32_t GetWaitingValue() const { return waitValue_; }

    // Markers at their points in the presenter's order, with the number plates (and their
    // squad number's digits, the three decorations of the player's marker) of the side the
    // presenter's number-plate mode names. A player's icon that the engine set (with its
    // change request, mode 1 or 2) plays on his marker once; then the icon is cleared and his
    // own marker animation comes back.
    void DrawMarkers(const MarkerPoint points[kMarkers], PkbMatchPresenter& presenter);
    // The ball on "DefaultAnim" at priority 39, which advances (and rewinds at its end) only
    // while the ball's ground speed is 0.1 or more; its shadow at the ground point, priority 7.
    void DrawBall(const BallPoint& ball);
    void DrawBoard(const Board& board);
    // The user side's indicator while the core's user-mark (toggle) byte is set, at part 12
    // (side 0) or 13 (side 1) of the board, priority 4; a side's indicator whose restart the
    // presenter has counted since the last call starts "DefaultAnim" again from frame 0.
    void DrawUserMark(const PkbMatchPresenter& presenter, int32_t userSide, bool shown);
    // A team's name plate asked for is shown on the side's player panel (item 461 for team 0,
    // 517 for team 1) on "DefaultAnim" at priority 54, with its five texts between the panel's
    // parts 464 + 2k and 465 + 2k (520 + 2k and 521 + 2k): common text 110, the club's name and
    // the instruction's three texts of match message table 3. The plate ends with its
    // animation, at once without a panel, and the presenter then starts the instruction's time.
    static constexpr int32_t kPanelTexts = 5;
    void DrawNamePlates(PkbMatchPresenter& presenter, PkbMatchCore* core, int32_t speedLevel);
    // The notice banners of both sides, stepped at the speed level.
    void DrawBanners(PkbMatchPresenter& presenter, int32_t speedLevel);

    // The objects, for the drawn checks: null when not made.
    DrawObjectQlvBase* Wipe() const { return wipe_; }
    DrawObjectQlvBase* CutIn(int32_t i) const { return i == 0 || i == 1 ? cutIn_[i] : nullptr; }
    DrawObjectQlvBase* CountdownLabel() const { return label_; }
    DrawObjectQlvBase* CountdownDigit(int32_t i) const {
        return i >= 0 && i < 3 ? digits_[i] : nullptr;
    }
    DrawObjectQlvBase* CountdownGauge() const { return gauge_; }
    DrawObjectQlvBase* Circle() const { return circle_; }
    DrawObjectQlvBase* Marker(int32_t i) const {
        return i >= 0 && i < kMarkers ? markers_[i] : nullptr;
    }
    DrawObjectQlvBase* Plate(int32_t i) const {
        return i >= 0 && i < kMarkers ? plates_[i] : nullptr;
    }
    // Marker i's plate digit k (0 and 1 the two digits' tens and ones, 2 a single digit).
    DrawObjectQlvBase* PlateDigit(int32_t i, int32_t k) const {
        return i >= 0 && i < kMarkers && k >= 0 && k < 3 ? decorations_[i][k] : nullptr;
    }
    DrawObjectQlvBase* Ball() const { return ball_; }
    DrawObjectQlvBase* BallShadow() const { return ballShadow_; }
    DrawObjectQlvBase* BoardObject() const { return board_; }
    DrawObjectQlvBase* PlayerPanel(int32_t side) const {
        return side == 0 || side == 1 ? panels_[side] : nullptr;
    }
    const ControlTextBox* PanelText(int32_t side, int32_t k) const {
        return (side == 0 || side == 1) && k >= 0 && k < kPanelTexts ? panelTexts_[side][k]
                                                                     : nullptr;
    }
    DrawObjectQlvBase* UserMark(int32_t side) const {
        return side == 0 || side == 1 ? userMarks_[side] : nullptr;
    }
    DrawObjectQlvBase* ClockDigit(int32_t i) const { return i >= 0 && i < 5 ? clock_[i] : nullptr; }
    DrawObjectQlvBase* Score(int32_t side) const {
        return side == 0 || side == 1 ? scores_[side] : nullptr;
    }
    DrawObjectQlvBase* Banner(int32_t side) const {
        return side == 0 || side == 1 ? banners_[side] : nullptr;
    }
    // The number of draw objects made.
    int32_t ObjectCount() const;

  private:
    DrawObjectQlvBase* wipe_ = nullptr;
    DrawObjectQlvBase* cutIn_[2] = {nullptr, nullptr};
    DrawObjectQlvBase* countdownFrame_ = nullptr;
    DrawObjectQlvBase* label_ = nullptr;
    DrawObjectQlvBase* digits_[3] = {nullptr, nullptr, nullptr};
    DrawObjectQlvBase* gauge_ = nullptr;
    DrawObjectQlvBase* circleFrame_ = nullptr;
    DrawObjectQlvBase* circle_ = nullptr;
    DrawObjectQlvBase* markers_[kMarkers] = {};
    DrawObjectQlvBase* decorations_[kMarkers][3] = {};
    DrawObjectQlvBase* plates_[kMarkers] = {};
    DrawObjectQlvBase* highlights_[kMarkers] = {};
    DrawObjectQlvBase* ball_ = nullptr;
    DrawObjectQlvBase* ballShadow_ = nullptr;
    DrawObjectQlvBase* board_ = nullptr;
    DrawObjectQlvBase* boardFrame_ = nullptr;
    DrawObjectQlvBase* scores_[2] = {nullptr, nullptr};
    DrawObjectQlvBase* clock_[5] = {};
    DrawObjectQlvBase* lamps_ = nullptr;
    DrawObjectQlvBase* banners_[2] = {nullptr, nullptr};
    DrawObjectQlvBase* userMarks_[2] = {nullptr, nullptr};
    DrawObjectQlvBase* panels_[2] = {nullptr, nullptr};
    CHeap* heap_ = nullptr;
    ControlAttachSlots panelSlots_[2];
    ControlTextBoxSet panelBoxes_;
    ControlTextBox* panelTexts_[2][kPanelTexts] = {};
    int32_t userMarkRestarts_[2] = {0, 0};
    QlvPartColorModifier cutInColour_;
    uint8_t wipeActive_ = 0;
    uint8_t cutInActive_ = 0;
    uint8_t bannerShown_[2] = {0, 0};
    int32_t waitState_ = 0;
    int32_t waitValue_ = 0;
};
