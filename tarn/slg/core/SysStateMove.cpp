#include "tarn/slg/core/SysStateMove.h"

#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

SysStateMove* g_instance = nullptr;
SlgMoveUnitHooks g_units = {};
SlgMoveInterceptHooks g_intercept = {};

int aiThinksFor(int32_t unitId) {
    AISystem* ai = AISystem::IsActive() ? AISystem::GetInstance() : nullptr;
    const AIUnit* unit = ai ? ai->FindUnitAI(unitId) : nullptr;
    return unit && !unit->IsIdle();
}
int (*g_aiThinking)(int32_t) = &aiThinksFor;

constexpr int32_t kCommandEnd = 1;
constexpr int32_t kCommandRepair = 2;
constexpr int32_t kCommandOccupy = 3;
constexpr int32_t kCommandRide = 4;
constexpr int32_t kCommandDropOut = 6;
constexpr int32_t kCommandContact = 7;
constexpr int32_t kCommandRequest = 14;
constexpr int32_t kCommandCover = 16;
constexpr int32_t kCommandObjectAction = 17;

// Map-object kinds and state flags the commands ask for.
constexpr int32_t kStrongholdKind = 4;
constexpr uint32_t kRepairableFlag = 0x100;
constexpr uint32_t kObjectActionFlag = 0x40;
// The contact-point answers that climb (a ladder, a warp) and that destroy the object.
constexpr int32_t kLadderKind = 7;
constexpr int32_t kWarpKind = 9;
constexpr int32_t kDestroyKind = 11;

enum Step : int32_t {
    kPrepare = 0,
    kMainLoop = 1,
    // A living unit knocked down: the loop waits until it is up again.
    kDown = 60,
    kUp = 61,
    // The AI's walk is over: MOVE is done until the AI walks the unit again or asks for more.
    kAiWait = 70,
    kEnd = 90,
    kIdle = 91
};
constexpr uint32_t kDownDisplayFlag = 0x4000;
constexpr uint32_t kEndDisplayFlag = 0x4;

const KdActionRow kMoveActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SysStateMove, Run)},
    {nullptr, -1, nullptr},
};

bool unitLives() {
    return g_units.actingUnitLives && g_units.actingUnitLives();
}

void interceptOn() {
    if (g_intercept.enable)
        g_intercept.enable();
}

void interceptOff() {
    if (g_intercept.disable)
        g_intercept.disable();
}

int32_t actingUnitId() {
    return g_units.actingUnitId ? g_units.actingUnitId() : -1;
}

// Whether the map object exists, is of `kind` (-1 any) and carries every bit of `flags`.
bool mapObjectIs(int32_t object, int32_t kind, uint32_t flags) {
    uint32_t has = 0;
    int32_t is = -1;
    return g_units.mapObject && g_units.mapObject(object, &has, &is) && (kind < 0 || is == kind) &&
           (has & flags) == flags;
}

// The display flags of MOVE's camera: while a camera request runs, else by whose phase it is.
uint32_t cameraDisplayFlags() {
    if (g_pSlgSystem && !g_pSlgSystem->IsCameraWorkDone())
        return 0x714cbc;
    return BmGetActiveBattlePhase() != SlgGetMyInfluence() ? 0x16f94a0 : 0x16d94a0;
}

uint32_t decideBit() {
    const KdSettings* s = KdSystemGetSettings();
    return s && s->words[kKdSettingConfirmButton] ? 0x10 : 0x20;
}

}  // namespace

void SlgSetMoveUnitHooks(const SlgMoveUnitHooks* hooks) {
    g_units = hooks ? *hooks : SlgMoveUnitHooks{};
}

const SlgMoveUnitHooks& SlgGetMoveUnitHooks() {
    return g_units;
}

void SlgSetMoveInterceptHooks(const SlgMoveInterceptHooks* hooks) {
    g_intercept = hooks ? *hooks : SlgMoveInterceptHooks{};
}

const SlgMoveInterceptHooks& SlgGetMoveInterceptHooks() {
    return g_intercept;
}

void SlgSetMoveAiQuery(int (*thinking)(int32_t unitId)) {
    g_aiThinking = thinking ? thinking : &aiThinksFor;
}

SysStateMove::SysStateMove(Task* parent, KdMessageRecord*)
    : SlgSysStateSimple(parent, kSlgStateMove) {
    SetTag(YqMakeTag("SSMV"));
    g_instance = this;
    SetActionTable(kMoveActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1 | kSkipPhase4);
    if (g_units.isCharacter && g_units.isCharacter())
        status_ |= kCharacter;
    LogStart("MOVE");
}

SysStateMove::~SysStateMove() {
    dropRequest();
    delete pad_;
    if (g_instance == this)
        g_instance = nullptr;
}

SysStateMove* SysStateMove::GetInstance() {
    return g_instance;
}

void SysStateMove::Kill() {
    if (GetFlags() & kKilled)
        return;
    // A unit still walking stops where it is.
    if (unitLives() && g_units.toState)
        g_units.toState(0);
    // The unit shows no offer once its action is over, the interface no target cursor.
    if (g_units.setInterfaceMode)
        g_units.setInterfaceMode(-1);
    const int32_t noTarget = -1;
    SlgRaiseBattleEvent(kSlgTargetCursorEvent, &noTarget, 1);
    if (displayFlag4On_) {
        displayFlag4On_ = 0;
        SlgMaskDisplayFlags(~kEndDisplayFlag, 0);
    }
    dropRequest();
    if (g_instance == this)
        g_instance = nullptr;
    SlgSysStateSimple::Kill();
}

void SysStateMove::dropRequest() {
    delete request_;
    request_ = nullptr;
}

// The acting unit is gone: a request not yet started is cancelled.
void SysStateMove::cancelRequest() {
    if (requestId_ != 0 && !requestStarted_) {
        YqPrintWarning("[SysStateMove] Cancel action request:%d", static_cast<int>(requestId_));
        requestId_ = 0;
        dropRequest();
    }
}

SlgSysRequest* SysStateMove::request(int32_t id) {
    if (requestStarted_) {
        YqPrintWarning("[SysStateMove] Deny action request:%d", static_cast<int>(id));
        return nullptr;
    }
    SlgSysRequest* message = nullptr;
    if (id == kRequestOccupy) {
        auto* occupy = new SlgSysStoreStateOccupy();
        occupy->SetInt(0, 0);
        occupy->SetInt(1, -1);
        occupy->SetInt(2, 0);
        occupy->SetInt(3, 0);
        message = occupy;
    } else if (id == kRequestDropOut) {
        message = new SlgSysStoreStateDropOut();
    } else {
        message = new SlgSysChangeStateEndUnitAction();
    }
    YqPrintWarning("[SysStateMove] Accept action request:%d", static_cast<int>(id));
    dropRequest();
    request_ = message;
    requestId_ = id;
    return message;
}

// The requests of the AI and the other states need a running MOVE: without one they answer
// none.
SlgSysRequest* SysStateMove::RequestOccupy() {
    return g_instance ? g_instance->request(kRequestOccupy) : nullptr;
}

SlgSysRequest* SysStateMove::RequestDropOut() {
    return g_instance ? g_instance->request(kRequestDropOut) : nullptr;
}

SlgSysRequest* SysStateMove::RequestEndAction() {
    return g_instance ? g_instance->request(kRequestEndAction) : nullptr;
}

void SysStateMove::RunPlannedMove() {
    if (g_instance && !g_instance->plannedMove_)
        g_instance->plannedMove_ = 1;
}

// Enemies keep intercepting through an attack (ATTACK, 17); any other state stored over MOVE
// stops them until MOVE is back.
void SysStateMove::Suspend() {
    interceptWasOn_ = g_intercept.enabled && g_intercept.enabled();
    const int32_t next = g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : 0;
    if (interceptWasOn_ && next != kSlgStateAttack && next != 17)
        interceptOff();
    if (Step() == kAiWait)
        setDone(0);
    SlgSysStateSimple::Suspend();
}

void SysStateMove::Resume() {
    if ((interceptWasOn_ || commandStored_) && unitLives())
        interceptOn();
    commandStored_ = 0;
    SlgSetDisplayFlags(actingUnitId() >= 0 ? cameraDisplayFlags()
                                           : cameraDisplayFlags() & 0xffefb7f7u);
    // The AI stored a state over the waiting MOVE: the unit acts on in the main loop.
    if (Step() == kAiWait)
        Step() = kMainLoop;
    if (requestStarted_) {
        YqPrintWarning("[SysStateMove] End action request:%d", static_cast<int>(requestId_));
        requestId_ = 0;
        dropRequest();
        requestStarted_ = 0;
    }
    attackRequested_ = 0;
    status_ |= kRestored;
    SlgSysStateSimple::Resume();
}

int32_t SysStateMove::InterfaceModeOf(int32_t offer, int32_t offerKind) {
    static const int32_t kModes[] = {-1, 4, 1, 2,  12, 13, 14, 13, -1,
                                     -1, 3, 0, 16, 15, 24, 22, 23, 23};
    if (offer == kOfferContact || offer == kOfferContactShown)
        return offerKind;
    return offer >= 0 && offer < 18 ? kModes[offer] : -1;
}

void SysStateMove::evaluateOffer() {
    if (status_ & kOfferDone)
        return;
    status_ |= kOfferDone;
    if (g_units.evaluateOffer)
        g_units.evaluateOffer(&offer_);
    else
        offer_ = SlgMoveOffer{0, offer_.offerKind, 0, -1, offer_.ladderDown, {}, -1};
}

void SysStateMove::Phase4Begin() {
    status_ &= ~kOfferDone;
    if (Step() == kMainLoop) {
        offer_.targetObject = 0;
        offer_.targetUnit = -1;
        offer_.offer = 0;
    }
}

// A crouching unit where crouching is not allowed stands up; a prone one out of a hide area
// gets up, and one that can no longer hide there loses its hidden bit.
void SysStateMove::postureUpkeep() {
    if (!g_units.postureBits || !g_units.posture)
        return;
    const uint32_t bits = g_units.postureBits();
    if ((bits & kPostureCrouch) && g_units.mayCrouch && !g_units.mayCrouch())
        g_units.posture(kOfferStandUp);
    if (!(bits & kPostureProne))
        return;
    if (g_units.mayLie && !g_units.mayLie())
        g_units.posture(kOfferGetUp);
    else if ((bits & kPostureHidden) && g_units.mayHide && !g_units.mayHide() &&
             g_units.clearHidden)
        g_units.clearHidden();
}

// The camera follows the acting unit while the player sees it; out of sight for more than 180
// frame steps (or at once after a restore) it switches to the overview until the unit is seen
// again.
void SysStateMove::cameraFollow() {
    CamSys* camera = CamSys::GetInstance();
    if (status_ & kOverview) {
        if (g_pSlgSystem)
            g_pSlgSystem->StartCameraWorkB(0);
        SlgSetDisplayFlags(cameraDisplayFlags());
        cameraFollow_ = 0;
        sightTimer_ = 0.0f;
        status_ &= ~kOverview;
    }
    const int ai = AISystem::IsActive();
    const int visible = g_units.visible && g_units.visible(ai);
    if (!cameraFollow_ && visible && !(ai && sightTimer_ <= 20.0f && !firstFrame_)) {
        followTimer_ = 0.0f;
        if (camera) {
            if (camera->mode == 3)
                camera->flags |= CamSys::kSnap;
            camera->mode = 2;
        }
        // The close-up of the acting unit at once (refused while one holds).
        if (g_pSlgSystem && camera)
            g_pSlgSystem->StartFollowCamera(actingUnitId(), 0x8000, 2, 0);
        SlgSetDisplayFlags(0x714cbc);
        cameraFollow_ = 1;
    }
    if (cameraFollow_ && !visible) {
        followTimer_ += SlgFrameStep();
        const int automatic = g_pSlgSystem && g_pSlgSystem->GetSettingWord(0);
        if ((followTimer_ > 180.0f || (status_ & kRestored)) && automatic) {
            status_ |= kOverview;
            if (camera) {
                camera->mode = (status_ & kCharacter) ? 1 : 2;
                camera->flags |= CamSys::kSnap;
            }
        }
    }
}

// The player steers the acting unit: the stick (else the direction buttons) relative to the
// camera walks it while it can move, and turns it on the spot when it cannot; let go, it stops.
void SysStateMove::playerControl() {
    const SlgMoveUnitHooks& u = g_units;
    if (!u.walking || !u.toState)
        return;
    const int walking = u.walking();
    if (walking && u.stateDone && u.stateDone()) {
        u.toState(0);
        return;
    }
    SvVector v;
    SlgMovementVector(&v, 1);
    if (v.x == 0.0f && v.z == 0.0f)
        SlgMovementVector(&v, 2);
    const bool stick = v.x != 0.0f || v.z != 0.0f;
    // Without a stick only a route in progress would keep it walking; the player's unit has none.
    if (stick && u.canMove && u.canMove()) {
        if (!walking)
            u.toState(1);
        return;
    }
    if (walking)
        u.toState(0);
    if (stick && !(u.blocked && u.blocked())) {
        if (u.turn)
            u.turn(static_cast<int32_t>(atan2f(v.x, v.z) * kSlgRadToAngle));
    } else if (u.stopTurn) {
        u.stopTurn();
    }
}

// The AI's planned move: the acting unit goes into its MOVE state, which walks it along its
// move points; a walk that reports done or a unit that cannot move any more goes back to STAY;
// once it is out of that state again the walk is over.
int SysStateMove::plannedMove() {
    const SlgMoveUnitHooks& u = g_units;
    if (!u.walking || !u.toState) {
        command_ = kCommandEnd;
        return 0;
    }
    const int walking = u.walking();
    if (plannedMove_ == 1) {
        if (walking)
            plannedMove_ = 2;
        else
            u.toState(1);
    } else if (!walking) {
        plannedMove_ = 0;
        return 1;
    } else if ((u.stateDone && u.stateDone()) || (u.canMove && !u.canMove())) {
        u.toState(0);
    }
    return 0;
}

int SysStateMove::IsWaitingForAi() {
    return Step() == kAiWait;
}

// The done flag the AI reads while MOVE waits for it.
void SysStateMove::setDone(int on) {
    if (on)
        MarkFinished();
    else
        SetStatus(GetStatus() & ~kStatusFinished);
}

// The commands that store the state carrying out the offer; the stored state restores MOVE. A
// command on a map object needs one (else the warning); an object that is missing or lacks the
// kind or flag the command needs is ignored.
int SysStateMove::carryOut(int32_t command) {
    const int32_t object = offer_.targetObject;
    switch (command) {
        case kCommandRepair:
        case kCommandOccupy:
        case kCommandContact:
        case kCommandObjectAction:
            if (object == 0) {
                YqPrintWarning("[SLG][SysStateMove] Action Button Warning!");
                return 0;
            }
            if (command == kCommandRepair) {
                if (!mapObjectIs(object, -1, kRepairableFlag))
                    return 0;
                SlgSysStoreStateRepair repair;
                repair.SetInt(0, object);
                repair.Send();
            } else if (command == kCommandOccupy) {
                if (!mapObjectIs(object, kStrongholdKind, 0))
                    return 0;
                if (g_units.setInterfaceMode)
                    g_units.setInterfaceMode(-1);
                SlgSysStoreStateOccupy occupy;
                occupy.SetInt(0, object);
                occupy.SetInt(1, g_units.characterId ? g_units.characterId() : -1);
                occupy.SetInt(2, SlgGetMissionType() == 4 ? 1 : 0);
                occupy.SetInt(3, 0);
                occupy.Send();
            } else if (command == kCommandObjectAction) {
                if (!mapObjectIs(object, -1, kObjectActionFlag))
                    return 0;
                SlgSysStoreStateRepairObject act;
                act.SetInt(0, object);
                act.Send();
            } else {
                return useContact(object);
            }
            break;
        case kCommandCover: {
            // The unit joins its partner's attack on the partner's target.
            const SlgCoverTarget& t = offer_.coverTarget;
            SlgSysStoreStateAttack attack;
            attack.SetInt(0, t.unitId);
            attack.SetInt(1, t.objectId);
            attack.SetInt(2, 1);
            attack.SetInt(3, t.kind);
            attack.SetInt(4, offer_.coverWeapon);
            attack.SetFloat(0, t.position.x);
            attack.SetFloat(1, t.position.y);
            attack.SetFloat(2, t.position.z);
            if (g_units.markCover)
                g_units.markCover();
            if (g_units.setInterfaceMode)
                g_units.setInterfaceMode(-1);
            attack.Send();
            break;
        }
        case kCommandRide: {
            SlgSysStoreStateRideOnVehicle ride;
            ride.SetInt(0, actingUnitId());
            ride.Send();
            break;
        }
        case kCommandRescue: {
            SlgSysStoreStateRescue rescue;
            rescue.SetInt(0, offer_.targetUnit);
            rescue.Send();
            break;
        }
        case kCommandDropOut: {
            SlgSysStoreStateDropOut drop;
            drop.SetInt(0, 3);
            drop.SetInt(1, 5);
            drop.SetInt(2, actingUnitId());
            drop.Send();
            break;
        }
        default:
            return 0;
    }
    return 1;
}

// A contact point: a ladder or a warp climbs to the far end its collision gives (the foot
// searches the grid for a place unless the ladder leads down); a destroyable object is
// destroyed; any other answer does nothing.
int SysStateMove::useContact(int32_t object) {
    const int32_t kind = offer_.offerKind;
    if (kind == kLadderKind || kind == kWarpKind) {
        float end[3] = {};
        if (!g_units.contactPoint || !g_units.contactPoint(object, end))
            return 0;
        SlgSysStoreStateClimbLadder climb;
        climb.SetInt(0, offer_.ladderDown ? 0 : 1);
        climb.SetInt(1, 0);
        for (int i = 0; i < 3; ++i)
            climb.SetFloat(i, end[i]);
        climb.Send();
        return 1;
    }
    if (kind == kDestroyKind) {
        SlgSysStoreStateDestroyMapObject destroy;
        destroy.SetInt(0, object);
        destroy.Send();
        return 1;
    }
    return 0;
}

// The player ends the action: the radio falls silent, the display shows the action's end and
// the camera takes no input until the end's camera work.
void SysStateMove::endByPlayer() {
    if (g_pSlgRadioVoice)
        g_pSlgRadioVoice->SetEnabled(0);
    SlgSetDisplayFlags(0x710cbc);
    SlgMaskDisplayFlags(~0u, kEndDisplayFlag);
    displayFlag4On_ = 1;
    if (CamSys* camera = CamSys::GetInstance())
        camera->flags |= CamSys::kInputOff;
}

void SysStateMove::Phase1Begin() {
    ProcessMessages();
    if (SlgIsEventScriptActive())
        return;
    HandleInput(SlgPollPad(pad_));
    Update();
    firstFrame_ = 0;
}

int SysStateMove::HandleInput(uint32_t pressed) {
    // While the computer plays, the pad steers none of its units.
    if (Step() != kMainLoop || !ready_ || !unitLives() || command_ || AISystem::IsActive())
        return 0;
    if (requestId_ != 0)
        return 1;
    if (pressed & kPadStart) {
        command_ = kCommandEnd;
        return 1;
    }
    evaluateOffer();
    if (!(pressed & decideBit())) {
        if ((pressed & kPadCancel) || !(pressed & kPadAttack) || !g_units.canAttack ||
            !g_units.canAttack())
            return 0;
        // The attack button: ATTACK with no target chosen yet.
        SlgSysStoreStateAttack attack;
        attack.SetInt(0, -1);
        attack.SetInt(1, -1);
        attack.SetInt(2, 0);
        attack.SetInt(3, 0);
        attack.SetInt(4, -1);
        attack.Send();
        attackRequested_ = 1;
        return 0;
    }
    switch (offer_.offer) {
        case kOfferRepair:
            command_ = kCommandRepair;
            return 1;
        case kOfferOccupy:
            command_ = kCommandOccupy;
            return 1;
        case kOfferDropOut:
            command_ = kCommandDropOut;
            return 1;
        case kOfferRide:
            command_ = kCommandRide;
            return 1;
        case kOfferContact:
            command_ = kCommandContact;
            return 1;
        case kOfferCover:
            command_ = kCommandCover;
            return 1;
        case kOfferVehicleGimmick:
            command_ = kCommandObjectAction;
            return 1;
        case kOfferCrouch:
        case kOfferStandUp:
        case kOfferProne:
        case kOfferGetUp:
            if (g_units.posture)
                g_units.posture(offer_.offer);
            return 1;
        case kOfferSwitch:
            return g_units.toggleSwitch && g_units.toggleSwitch(offer_.targetObject) ? 1 : 0;
        default:
            return 0;
    }
}

void SysStateMove::Run() {
    int32_t& step = Step();
    switch (step) {
        case kPrepare:
            if (!unitLives()) {
                step = kEnd;
                break;
            }
            interceptOn();
            ready_ = 1;
            step = kMainLoop;
            break;
        case kMainLoop:
            if (attackRequested_)
                break;
            if (!unitLives() || command_ == kCommandEnd) {
                if (!unitLives())
                    cancelRequest();
                else if (!AISystem::IsActive())
                    endByPlayer();
                interceptOff();
                step = kEnd;
                break;
            }
            if (g_units.down && g_units.down()) {
                if (!AISystem::IsActive()) {
                    if (g_units.setInterfaceMode)
                        g_units.setInterfaceMode(-1);
                    SlgMaskDisplayFlags(~kDownDisplayFlag, 0);
                }
                interceptOff();
                step = kDown;
                break;
            }
            if (command_ != 0 && command_ != kCommandRequest) {
                const int32_t command = command_;
                command_ = 0;
                // The state carrying the command out runs without interception; a command
                // that stores nothing leaves the unit acting as before.
                interceptOff();
                commandStored_ = carryOut(command);
                if (!commandStored_)
                    interceptOn();
                break;
            }
            // A unit out of move raises its event once; the loop waits while its script runs.
            if (!noMoveEventRaised_ && g_units.outOfMove && g_units.outOfMove()) {
                noMoveEventRaised_ = 1;
                SlgRaiseBattleScriptEvent(kSlgScriptEventNoMoveLeft, actingUnitId(), -1);
                if (SlgIsEventScriptActive())
                    break;
            }
            if (requestId_ != 0 && !requestStarted_)
                command_ = kCommandRequest;
            if (command_ == kCommandRequest) {
                command_ = 0;
                // The end of the action leaves the loop; the root sends that very message.
                interceptOff();
                if (requestId_ == kRequestEndAction) {
                    step = kEnd;
                    break;
                }
                YqPrintWarning("[SysStateMove] Start action request:%d",
                               static_cast<int>(requestId_));
                requestStarted_ = 1;
                SlgSysRequest* message = request_;
                request_ = nullptr;
                commandStored_ = 1;
                message->Send();
                delete message;
                break;
            }
            evaluateOffer();
            cameraFollow();
            postureUpkeep();
            status_ &= ~kRestored;
            if (g_units.aidAndRescue && g_units.aidAndRescue(&offer_.targetUnit)) {
                if (offer_.targetUnit >= 0) {
                    interceptOff();
                    commandStored_ = carryOut(kCommandRescue);
                }
                break;
            }
            if (plannedMove_) {
                if (plannedMove()) {
                    setDone(1);
                    step = kAiWait;
                }
            } else if (!AISystem::IsActive()) {
                playerControl();
            } else if (!g_aiThinking(actingUnitId())) {
                // The computer is done with its unit and asks for nothing more: its action ends.
                command_ = kCommandEnd;
            }
            if (g_units.setInterfaceMode)
                g_units.setInterfaceMode(InterfaceModeOf(offer_.offer, offer_.offerKind));
            break;
        case kDown:
            if (!(g_units.down && g_units.down()))
                step = kUp;
            break;
        case kUp:
            // A frame after it got up; a unit that did not live through it ends the action.
            if (!unitLives()) {
                cancelRequest();
                step = kEnd;
                break;
            }
            if (!AISystem::IsActive())
                SlgMaskDisplayFlags(~0u, kDownDisplayFlag);
            interceptOn();
            step = kMainLoop;
            break;
        case kAiWait:
            // A unit that did not live through the walk ends its action; a new walk or a
            // request of the AI takes it back into the loop. The AI that has stopped thinking for
            // the unit asks for nothing more, so the action ends rather than waiting for good.
            if (!unitLives()) {
                cancelRequest();
                step = kEnd;
            } else if (plannedMove_ || requestId_ != 0) {
                setDone(0);
                step = kMainLoop;
            } else if (!g_aiThinking(actingUnitId())) {
                step = kEnd;
            }
            break;
        case kEnd:
            if (request_ && requestId_ == kRequestEndAction) {
                request_->Send();
                dropRequest();
            } else {
                SlgSysChangeStateEndUnitAction end;
                end.SetInt(0, 0);
                end.Send();
            }
            MarkFinished();
            EndAction();
            step = kIdle;
            break;
        default:
            break;
    }
}
