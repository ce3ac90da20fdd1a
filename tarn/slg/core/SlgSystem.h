#pragma once
// SlgSystem: the battle system task. It owns the state machine (one current state, at most
// one stored), the three group tasks under which states, battle servers and debug tools live,
// the control flags, and what must be undone when the battle ends.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/core/SlgControl.h"

class BmSlgGameInfo;
class BmSlgPlayer;
class BmUnitGroup;
class SlgSysState;
class SlgUnit;
class SvCamera;
struct CamSysEventParam;

constexpr int32_t kSlgSysMesChangeState = 10000;
constexpr int32_t kSlgSysMesStoreState = 10001;
constexpr int32_t kSlgSysMesRestoreState = 10002;
constexpr int32_t kSlgSysMesEndUnitAction = 10003;
constexpr int32_t kSlgSysMesPostStateMessage = 10004;

// The third interface of the battle system: one query that answers 1.
class SlgSystemInterface {
  public:
    virtual ~SlgSystemInterface() = default;
    virtual int IsBattleSystem() const { return 1; }
};

class SlgSystem : public KdUnit, public SlgSystemInterface {
  public:
    explicit SlgSystem(Task* parent, int32_t mode = 0);
    ~SlgSystem() override;

    void Phase1Begin() override;
    void Phase1End() override {}
    void Phase4Begin() override {}
    void Kill() override;
    void OnMessage(KdMessageRecord* message) override;

    int OnChangeState(KdMessageRecord* message);
    int OnStoreState(KdMessageRecord* message);
    int OnRestoreState(KdMessageRecord* message);
    int OnEndUnitAction(KdMessageRecord* message);
    int OnPostStateMessage(KdMessageRecord* message);

    static SlgSysState* CreateSysState(int32_t number, Task* parent, KdMessageRecord* message);

    void PreFrame();
    int BeginPhase(int32_t influence);
    void SaveMemberArms(int32_t memberId, int8_t armsByte, int16_t armsKind,
                        const int16_t weapons[5]);
    int BackupSquad();
    // Asks the end of the battle to put the squad backup back.
    void RequestSquadRestore() { squadRestore_ = 1; }
    int HasSquadBackup() const { return squadTaken_; }
    // The battle camera's work: A the close-up of the record's unit or map object, B the return
    // to the overview (the default record). Keep 0 applies the work and ends it at once; keep 1
    // lets it run, and the camera system's step ends it.
    void StartCameraWorkA(const CamSysEventParam& param, int keep);
    void StartCameraWorkB(int keep);
    // 1 when no camera work runs or it has ended.
    int IsCameraWorkDone() const;
    // The follow request: the close-up of a unit looking along its heading turned by `yawOffset`,
    // the camera then in `mode`; nothing without the camera system or the unit.
    void StartFollowCamera(int32_t unitId, int32_t yawOffset, int32_t mode, int keep);
    // 2 from boot until the first return to the overview, 1 in a close-up, 0 after a return.
    int32_t GetViewFlag() const { return viewFlag_; }
    void SetViewFlag(int32_t flag) { viewFlag_ = flag; }
    int32_t GetReturnMark() const { return returnMark_; }
    void SetReturnMark(int32_t mark) { returnMark_ = mark; }
    int32_t GetCameraWorkKind() const { return cameraWorkKind_; }

    // The states' queries and switches.
    SlgSysState* GetCurrentState() const { return current_; }
    SlgSysState* GetStoredState() const { return stored_; }
    int32_t GetCurrentNumber() const { return currentNumber_; }
    int32_t GetPreviousNumber() const { return previousNumber_; }
    void SetLock(int32_t on) { lock_ = on; }
    int32_t GetLock() const { return lock_; }
    void SetActive(int on) { active_ = on; }
    int IsActive() const { return active_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetSettingWord(int i) const { return i == 0 ? setting_[0] : setting_[1]; }
    void SetSettingWord(int i, int32_t value) { setting_[i == 0 ? 0 : 1] = value; }
    Task* GetStateGroup() const { return stateGroup_; }
    Task* GetManagerGroup() const { return managerGroup_; }
    Task* GetDebugGroup() const { return debugGroup_; }
    SlgControl& GetControl() { return control_; }
    int32_t GetTextPack() const { return textPack_; }
    void SetTextPack(int32_t pack) { textPack_ = pack; }
    int32_t GetMemberBackupId() const { return memberBackup_.id; }
    // The selected unit, the local player's custom vehicle unit and the draw switch.
    SlgUnit* GetSelectedUnit() const { return selectedUnit_; }
    void SetSelectedUnit(SlgUnit* unit) { selectedUnit_ = unit; }
    SlgUnit* GetCustomVehicleUnit() const { return customVehicleUnit_; }
    void SetCustomVehicleUnit(SlgUnit* unit) { customVehicleUnit_ = unit; }
    int32_t GetDrawSwitch() const { return drawSwitch_; }
    // The other player LIVE_CAMERA shows (255 none) and that player's unit (-1 none).
    void SetLiveView(uint8_t player, int32_t unit) {
        liveViewPlayer_ = player;
        liveViewUnit_ = unit;
    }
    uint8_t GetLiveViewPlayer() const { return liveViewPlayer_; }
    int32_t GetLiveViewUnit() const { return liveViewUnit_; }
    void SetDrawSwitch(int32_t on) { drawSwitch_ = on; }
    // The battle area an influence's phases open on (its unit list's current area; -1 none).
    int8_t GetInfluenceArea(int32_t influence) const {
        return influence == 0 || influence == 1 ? influenceArea_[influence] : -1;
    }
    void SetInfluenceArea(int32_t influence, int32_t area) {
        if (influence == 0 || influence == 1)
            influenceArea_[influence] = static_cast<int8_t>(area);
    }
    // 1 while an occupation runs.
    void SetOccupation(int32_t on) { occupation_ = on; }
    int32_t GetOccupation() const { return occupation_; }
    // The objects each side has placed with placement weapons (sides 0 and 1; others 0).
    int32_t GetPlacedObjectCount(int32_t side) const {
        return side == 0 || side == 1 ? placedObjects_[side] : 0;
    }
    void AddPlacedObject(int32_t side, int32_t n) {
        if (side == 0 || side == 1)
            placedObjects_[side] += n;
    }

  private:
    struct MemberBackup {
        int32_t id = -1;
        int8_t armsByte = -1;
        int16_t armsKind = -1;
        int16_t weapons[5] = {-1, -1, -1, -1, -1};
    };
    bool blocked() const;
    void killState(SlgSysState*& state);
    void endBattle();
    void supersedeQueued(KdMessageRecord* forced);
    void restoreMemberArms();

    Task* stateGroup_ = nullptr;
    Task* managerGroup_ = nullptr;
    Task* debugGroup_ = nullptr;
    BmSlgGameInfo* info_ = nullptr;
    int32_t setting_[2] = {2, 1};
    int32_t textPack_ = 8;
    SvCamera* camera_ = nullptr;
    float savedPad_ = 0.0f;
    int32_t frameWord_ = 0;
    int32_t currentNumber_ = 0;
    SlgSysState* current_ = nullptr;
    SlgSysState* stored_ = nullptr;
    int32_t previousNumber_ = 0;
    int32_t lock_ = 0;
    int active_ = 0;
    int32_t mode_ = 0;
    SlgControl control_;
    MemberBackup memberBackup_;
    uint8_t squadBackup_[128] = {};
    uint8_t liveViewPlayer_ = 255;
    int32_t liveViewUnit_ = -1;
    int32_t squadTaken_ = 0;
    int32_t squadRestore_ = 0;
    bool killed_ = false;
    int32_t viewFlag_ = 2;
    int32_t returnMark_ = 0;
    int32_t cameraWorkKind_ = 0;
    SlgUnit* selectedUnit_ = nullptr;
    SlgUnit* customVehicleUnit_ = nullptr;
    int32_t drawSwitch_ = 1;
    int32_t occupation_ = 0;
    int32_t placedObjects_[2] = {};
    int8_t influenceArea_[2] = {-1, -1};

    static const KdMessageMapEntry kMessageMap[];
};

// The battle pointer table's live entries.
extern SlgSystem* g_pSlgSystem;
void SlgSetLocalPlayer(BmSlgPlayer* player, BmUnitGroup* group);
BmSlgPlayer* SlgGetLocalPlayer();
BmUnitGroup* SlgGetLocalGroup();
BmUnitGroup* SlgGetViewGroup();
int32_t SlgGetMyInfluence();
int32_t SlgGetMySide();
int32_t SlgGetMyPlayerNo();
// The country of the local player's unit group (-1 without one).
int32_t SlgGetMyCountryId();
void SlgSetViewInfluence(int32_t influence);

// What the battle asks of the layers above it; each call answers its "nothing there" value
// while no hook is installed.
// The battle interface's command point gauge: busy while it counts towards new points.
constexpr int32_t kSlgScreenCommandGauge = 25;
struct SlgInterfaceHooks {
    // The briefing: 0 running, 1 done, 2 leave the battle.
    int (*runBriefing)();
    // Whether the battle interface is busy with a screen (25, 42, 43, 44) or the phase banner (0).
    int (*isScreenBusy)(int32_t screen);
    // Opens battle interface screen 42, 43 or 44.
    void (*openScreen)(int32_t screen);
};
void SlgSetInterfaceHooks(const SlgInterfaceHooks* hooks);
const SlgInterfaceHooks& SlgGetInterfaceHooks();
// BOOT's interface step (the battle interface installs it): the interface manager made under
// the battle system, then awaited until ready (1 also without a hook); once it is, the
// briefing's event background starts loading, unless the debug set-up skips the briefing.
struct SlgBootInterfaceHooks {
    void (*create)(Task* battle);
    int (*ready)();
    void (*startEventBackground)();
};
void SlgSetBootInterfaceHooks(const SlgBootInterfaceHooks* hooks);
const SlgBootInterfaceHooks& SlgGetBootInterfaceHooks();
// Whether an event script runs (the script server installs the query).
void SlgSetEventScriptQuery(int (*query)());
int SlgIsEventScriptActive();
// Battle script event `event` (1..16) with two arguments, handed to the script server through
// the hook it installs: 1 when an event script now runs. Without the hook, or for an event
// outside 1..16, nothing is raised (0).
void SlgSetBattleScriptEventHook(int (*raise)(int32_t event, int32_t a, int32_t b));
int SlgRaiseBattleScriptEvent(int32_t event, int32_t a, int32_t b);
// The current mission entry's type word (4: versus), -1 without an entry.
int32_t SlgGetMissionType();
// The framework's frame step in display ticks.
float SlgFrameStep();
// Installs what the battle camera's events need of the battle system: its view flag and return
// mark, the screen fade, whether the AI acts or an event script runs, the display flags.
void SlgSystemCameraLink();
// The framework's pre-walk step of the game.
void BmSystemPreUpdate();
// The units' per-frame step of the battle's frame (the unit folder installs it).
void SlgSetUnitFrameStep(void (*step)());
// The battle start's unit steps (the unit folder installs them): the leader's start placement,
// whose member table reaches every member; the creation pass over the placement records, the
// units hanging under `parent`; whether every created unit is deployed; the end of the units
// with the battle; the creation pass over the sortie records (`quiet` reports nothing), after
// which the units are deployed together again.
struct SlgBootUnitHooks {
    void (*placeUnits)();
    void (*createUnits)(Task* parent);
    int (*unitsStarted)();
    void (*endUnits)();
    void (*createSortieUnits)(int quiet);
    // After the sortie pass: the local influence's units take their unit numbers.
    void (*numberUnits)();
    // Fills the army's current squad with the members who fight (`withFixed`: the mission's
    // fixed participants and placement entries first).
    void (*prepareSquad)(int32_t withFixed);
    // The battle area manager made `area` current: the units of the area join it, the others
    // leave it.
    void (*areaChanged)(int32_t area);
};
void SlgSetBootUnitHooks(const SlgBootUnitHooks* hooks);
const SlgBootUnitHooks& SlgGetBootUnitHooks();
// The battle start's map steps (the map folder installs them): the mission's map file asked
// for, whether it is read (1 also when there is none), and the map's end with the battle.
struct SlgBootMapHooks {
    void (*startLoad)(int32_t mission);
    int (*isLoaded)();
    void (*endMap)();
    // The battle area manager switches or holds a request; asks it to show an area (0..4).
    int (*areaBusy)();
    void (*selectArea)(int32_t area);
};
void SlgSetBootMapHooks(const SlgBootMapHooks* hooks);
const SlgBootMapHooks& SlgGetBootMapHooks();
// Asks the area manager to show battle area `area` (refused outside 0..4).
void SlgRequestBattleArea(int32_t area);
// An area asked for in the local player's own phase becomes the one the local influence's
// phases open on (the area manager tells every request).
void SlgKeepLocalArea(int32_t area);
// The servers above the core that BOOT creates under the manager group (null: none).
using SlgBootServerHook = void (*)(Task* group);
void SlgSetBootServerHook(SlgBootServerHook hook);
SlgBootServerHook SlgGetBootServerHook();
// The battle start's effect steps (the effect folder installs them): the effect manager made
// under `parent`, its resources asked for, whether they are enabled (1 also without a manager),
// and their release with the battle's clean-up.
struct SlgBootEffectHooks {
    void (*create)(Task* parent);
    void (*loadResources)();
    int (*resourcesLoaded)();
    void (*releaseResources)();
};
void SlgSetBootEffectHooks(const SlgBootEffectHooks* hooks);
const SlgBootEffectHooks& SlgGetBootEffectHooks();
