#pragma once
// MatchControlProtocol: what every in-match control adds to its screen: the four operations
// through which the match task drives it (Activate when it takes the focus, Poll each frame
// while focused, Step each frame while not, Finish to close it by force), the pad state it
// holds only while focused, and its bindings: the match resource manager, the match set-up,
// the match core and, for the substitution controls, the substitution being put together.
// A control answers Poll and Finish with 1 when it has filled the request; it may name the
// control to focus next (0-12) and leaves -1 otherwise.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchRequest.h"

class CHeap;
class MenuScreen;
class PadState;
class PkbMatchCore;
class PkbResourceManager;
struct MatchDayHeader;
struct SubstitutionState;

class MatchControlProtocol {
  public:
    MatchControlProtocol();
    virtual ~MatchControlProtocol() = default;
    MatchControlProtocol(const MatchControlProtocol&) = delete;
    MatchControlProtocol& operator=(const MatchControlProtocol&) = delete;

    virtual void Activate() {}
    virtual int32_t Poll(MatchRequest& request, int32_t& nextFocus) {
        (void)request, (void)nextFocus;
        return 0;
    }
    virtual void Step() {}
    virtual int32_t Finish(MatchRequest& request, int32_t& nextFocus) {
        (void)request, (void)nextFocus;
        return 0;
    }
    // The screen of the control.
    virtual MenuScreen& Screen() = 0;
    // A new substitution batch (the lists and the panel start again).
    virtual void ResetBatch() {}
    // What the substitution card shows: both list cursors and the list in focus (0 the
    // starters, 1 the bench, 2 neither).
    virtual void SetCardView(int32_t startersCursor, int32_t benchCursor, int32_t mode) {
        (void)startersCursor, (void)benchCursor, (void)mode;
    }
    // The substitution pair the role choice is on.
    virtual void SetPairIndex(int32_t pair) { (void)pair; }

    void Bind(PkbMatchCore* core, const MatchDayHeader* setup) {
        matchCore = core;
        matchSetup = setup;
    }
    void BindSubstitution(const SubstitutionState* state) { substitution = state; }
    bool HoldsPad() const { return padState != nullptr; }

    PadState* padState = nullptr;
    PkbResourceManager* resources;
    const MatchDayHeader* matchSetup = nullptr;
    PkbMatchCore* matchCore = nullptr;
    const SubstitutionState* substitution = nullptr;

  protected:
    // Creates the control's pad state on its heap and reads the buttons through it.
    void TakePad();
    // Destroys the pad state; the screen reads no buttons until the next TakePad.
    void ReleasePad();
    // The screen's standard start: status 1 starts it. Returns the status.
    int32_t StartWhenReady();
    // The user's side (side 0 before the core is bound).
    int32_t UserSide();
    // An option panel runs only in its match state, with the versus flag and the input lock
    // clear and a side taking the user's orders.
    bool PanelMayRun(int32_t state) const;
    // A forced close: {user side, kind, code}, focus 0, the pad state given back; 1.
    int32_t FinishWith(MatchRequest& request, int32_t& nextFocus, int32_t kind, int32_t code);
};
