#pragma once
// MOVE: the state in which the acting unit acts. It keeps at most one action request of the AI
// and the other states (occupy, drop out, end of action), sends it from its main loop, takes
// the unit back when the stored state restores it, and ends the unit's action.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"
#include "tarn/sv/SvMath.h"

class SlgSysRequest;
class YqPadClient;

// The target of the cover attack a unit may join: kind 1 a unit, 2 a map entity, 0 a point.
struct SlgCoverTarget {
    int32_t kind = 0;
    int32_t unitId = -1;
    int32_t objectId = -1;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
};

// What the action button offers the acting unit now (see `SysStateMove::kOffer*`), the map
// object or unit it acts on, the last answer of the offer checks and whether a ladder contact
// leads down; the cover attack's target and the value that goes with it.
struct SlgMoveOffer {
    int32_t offer = 0;
    int32_t offerKind = -1;
    int32_t targetObject = 0;
    int32_t targetUnit = -1;
    int32_t ladderDown = 0;
    SlgCoverTarget coverTarget;
    int32_t coverWeapon = -1;
};

// What MOVE asks of the unit folder (installed by it; without it there is no acting unit and
// the action ends): whether the acting unit exists and lives; its offer (`offerKind` comes in
// with its last value); its interface mode; a posture offer (4..7) carried out; whether it is a
// character; whether the local player sees it (`ai`: discovered by the local side, else not
// hidden); its id and its character id (-1 none); the aid and rescue of its neighbours (1 when
// it acted: with `rescue` set to the unit to rescue, or left -1 when the downed unit was
// reported lost instead); whether it may attack now; a switch (map object of kind 12) toggled
// (0 when the object is missing or of another kind). The player's control: whether the unit is
// in its MOVE state and whether that state is done; a change to MOVE (1) or STAY (0) unless it
// is there; whether it can move (in the battle, move gauge left); the turn toward a 16-bit yaw
// and the stop of a turn (STAY's messages); whether a blocking condition holds. A map object's
// state flags and kind (0 when it is missing); the point the object's collision gives the acting
// unit (a ladder's or a warp's far end; the unit's own position when it gives none; 0 without a
// unit); the acting unit marked as joining a cover attack (status bit 30).
struct SlgMoveUnitHooks {
    int (*actingUnitLives)();
    void (*evaluateOffer)(SlgMoveOffer* offer);
    void (*setInterfaceMode)(int32_t mode);
    void (*posture)(int32_t offer);
    int (*isCharacter)();
    int (*visible)(int ai);
    int32_t (*actingUnitId)();
    int32_t (*characterId)();
    int (*aidAndRescue)(int32_t* rescue);
    int (*canAttack)();
    int (*toggleSwitch)(int32_t objectId);
    int (*walking)();
    int (*stateDone)();
    void (*toState)(int move);
    int (*canMove)();
    void (*turn)(int32_t yaw);
    void (*stopTurn)();
    int (*blocked)();
    // Whether the unit's move gauge is spent; whether it is knocked down.
    int (*outOfMove)();
    int (*down)();
    int (*mapObject)(int32_t objectId, uint32_t* flags, int32_t* kind);
    int (*contactPoint)(int32_t objectId, float point[3]);
    void (*markCover)();
    // The acting unit's posture (member status bits: 0x8 crouching, 0x10 prone, 0x20 hidden);
    // whether it may keep crouching where it is (the marked-area test, forced), lying (the
    // hide-area test, forced) and hiding (the hide test, forced); its hidden bit cleared.
    uint32_t (*postureBits)();
    int (*mayCrouch)();
    int (*mayLie)();
    int (*mayHide)();
    void (*clearHidden)();
};
void SlgSetMoveUnitHooks(const SlgMoveUnitHooks* hooks);
const SlgMoveUnitHooks& SlgGetMoveUnitHooks();
// The enemies' interception of the acting unit while it acts (the map's interception manager,
// installed with the units' hooks; without it nothing is switched): whether it is on, on (its
// interceptors found again for the acting unit), off, and off with every engaged interceptor
// stopped whoever drives it (the battle's end).
struct SlgMoveInterceptHooks {
    int (*enabled)();
    void (*enable)();
    void (*disable)();
    void (*disableAll)();
};
void SlgSetMoveInterceptHooks(const SlgMoveInterceptHooks* hooks);
const SlgMoveInterceptHooks& SlgGetMoveInterceptHooks();
// Whether the computer still thinks for a unit (its unit AI runs); null restores the AI
// system's own answer.
void SlgSetMoveAiQuery(int (*thinking)(int32_t unitId));

class SysStateMove : public SlgSysStateSimple {
  public:
    static constexpr int32_t kRequestOccupy = 10;
    static constexpr int32_t kRequestDropOut = 13;
    static constexpr int32_t kRequestEndAction = 6;
    static constexpr uint32_t kPadStart = 0x1000;
    static constexpr uint32_t kPadAttack = 0x80;
    static constexpr uint32_t kPadCancel = 0x2000;
    // Offers of the action button.
    static constexpr int32_t kOfferRepair = 1;
    static constexpr int32_t kOfferOccupy = 2;
    static constexpr int32_t kOfferDropOut = 3;
    static constexpr int32_t kOfferCrouch = 4;
    static constexpr int32_t kOfferStandUp = 5;
    static constexpr int32_t kOfferProne = 6;
    static constexpr int32_t kOfferGetUp = 7;
    static constexpr int32_t kOfferContact = 8;
    static constexpr int32_t kOfferContactShown = 9;
    static constexpr int32_t kOfferRepairShown = 10;
    static constexpr int32_t kOfferOccupyShown = 11;
    static constexpr int32_t kOfferCover = 12;
    static constexpr int32_t kOfferCoverShown = 13;
    static constexpr int32_t kOfferVehicleGimmick = 14;
    static constexpr int32_t kOfferSwitch = 15;
    static constexpr int32_t kOfferRide = 16;
    static constexpr int32_t kCommandRescue = 18;
    // Status bits.
    static constexpr uint32_t kOfferDone = 0x1;
    static constexpr uint32_t kRestored = 0x2;
    static constexpr uint32_t kOverview = 0x4;
    static constexpr uint32_t kCharacter = 0x10;
    // The acting unit's posture bits.
    static constexpr uint32_t kPostureCrouch = 0x8;
    static constexpr uint32_t kPostureProne = 0x10;
    static constexpr uint32_t kPostureHidden = 0x20;

    SysStateMove(Task* parent, KdMessageRecord* message);
    ~SysStateMove() override;
    void Phase1Begin() override;
    void Phase4Begin() override;
    void Kill() override;
    void Suspend() override;
    void Resume() override;

    static SysStateMove* GetInstance();
    // The prepared message of the request, which the caller fills and the main loop sends;
    // null when another request runs or no MOVE state runs.
    static SlgSysRequest* RequestOccupy();
    static SlgSysRequest* RequestDropOut();
    static SlgSysRequest* RequestEndAction();
    // The AI's word: the MOVE state walks the acting unit along its move points (nothing
    // without a MOVE state). Once the walk is over MOVE reports itself done and waits for the
    // AI's next walk or request; when the AI has stopped thinking for the unit, the action ends.
    static void RunPlannedMove();
    int IsWaitingForAi();
    int IsRunningPlannedMove() const { return plannedMove_ != 0; }

    // The player's pad bits of this frame: 1 when taken.
    int HandleInput(uint32_t pressed);
    void Run();

    int32_t GetRequestId() const { return requestId_; }
    int IsRequestStarted() const { return requestStarted_; }
    const SlgMoveOffer& GetOffer() const { return offer_; }
    uint32_t GetStatus() const { return status_; }
    int32_t IsCameraFollowing() const { return cameraFollow_; }
    int32_t IsAttackRequested() const { return attackRequested_; }

    // The interface mode an offer shows over the unit (-1 none).
    static int32_t InterfaceModeOf(int32_t offer, int32_t offerKind);

  private:
    SlgSysRequest* request(int32_t id);
    void dropRequest();
    void cancelRequest();
    void evaluateOffer();
    void cameraFollow();
    void postureUpkeep();
    void playerControl();
    // 1 when the walk is over.
    int plannedMove();
    void setDone(int on);
    // 1 when a state was stored for the command.
    int carryOut(int32_t command);
    int useContact(int32_t object);
    void endByPlayer();

    SlgSysRequest* request_ = nullptr;
    int32_t requestId_ = 0;
    int32_t requestStarted_ = 0;
    int32_t command_ = 0;
    // 0 none; 1 asked, 2 the unit walks (its MOVE state), as the AI asks.
    int32_t plannedMove_ = 0;
    int32_t ready_ = 0;
    uint32_t status_ = 0;
    SlgMoveOffer offer_;
    int32_t cameraFollow_ = 0;
    int32_t attackRequested_ = 0;
    float followTimer_ = 0.0f;
    float sightTimer_ = 0.0f;
    int32_t firstFrame_ = 1;
    int32_t noMoveEventRaised_ = 0;
    // The interception was on when another state was stored over MOVE; a command stored one.
    int32_t interceptWasOn_ = 0;
    int32_t commandStored_ = 0;
    // Display flag 4 was switched on by the player's end of the action.
    int32_t displayFlag4On_ = 0;
    YqPadClient* pad_ = nullptr;
};
