/*
 * Builds the battle's debug menu tree and carries the decisions made in it over to the battle.
 * Entries with an id from 0 up are recorded in a slot table indexed by that id, which serves both
 * the static readers and the check before a decision is handled. A focused frame reads the pad,
 * refreshes the level entry, lets the base menu run its input, then hands a decided entry to a
 * switch that calls the installed hooks, the collision server or the game information. Drawing is
 * bracketed by a change of the current environment.
 */
#include "tarn/vok/SlgDebugMenu.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/DebugCameraEditor.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugPad.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/vok/DisplaySettingsEditor.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgDebugMenu* g_menu = nullptr;
SlgDebugMenuHooks g_hooks{};

constexpr int32_t kOff = 0, kWrap = 1;
// Set together while the menu has no focus, so that neither the debug update nor the debug draw
// walk goes down into its entries.
constexpr uint32_t kNoDebugWalks = Task::kNoDescendDebugUpdate | Task::kNoDescendDebugDraw;
constexpr uint32_t kUnitStopExec = 0x1fd00000u;
constexpr uint32_t kStopDraw = 0x8000u | 0x200000u;

// The order matters: the level page turns an id into an array index by subtracting the first id of
// its group, so each group of three must stay consecutive and in the order of the arrays in
// SlgDebugUnitLod.
enum : int32_t {
    kLodHigh = -11000,
    kLodMiddle,
    kLodLow,
    kKeyHigh,
    kKeyMiddle,
    kKeyLow,
    kMotSuspend,
};

}  // namespace

// The table is copied, so the caller's struct need not outlive the call. Null puts back an empty
// table, after which each hook test fails and the entries do nothing.
void SlgDebugMenuSetHooks(const SlgDebugMenuHooks* hooks) {
    g_hooks = hooks ? *hooks : SlgDebugMenuHooks{};
}

SlgDebugUnitLodPage::SlgDebugUnitLodPage(DebugMenuItem* parent)
    : DebugMenu(parent, -11001, "Unit Lod Control") {
    SetTag(YqMakeTag("VDUL"));
    // Start values for the items when the hook is missing. The suspend range is stored squared but
    // shown as a distance, so 25600 appears as 160.
    SlgDebugUnitLod lod{{1, 0, 0}, {-100.0f, -160.0f, -230.0f}, 25600.0f};
    if (g_hooks.getUnitLod)
        g_hooks.getUnitLod(&lod);
    new DebugIntItem(this, kLodHigh, "Level High num", "%d", 1, 12, lod.levelNum[0], 1, kOff);
    new DebugIntItem(this, kLodMiddle, "Level Middle num", "%d", 0, 12, lod.levelNum[1], 1, kOff);
    new DebugIntItem(this, kLodLow, "Level Low num", "%d", 0, 12, lod.levelNum[2], 1, kOff);
    new DebugFloatItem(this, kKeyHigh, "Key High", "%4.1f", -1000.0f, 0.0f, lod.keys[0], 10.0f,
                       kOff);
    new DebugFloatItem(this, kKeyMiddle, "Key Middle", "%4.1f", -1000.0f, 0.0f, lod.keys[1], 10.0f,
                       kOff);
    new DebugFloatItem(this, kKeyLow, "Key Low", "%4.1f", -1000.0f, 0.0f, lod.keys[2], 10.0f, kOff);
    new DebugFloatItem(this, kMotSuspend, "Mot Suspend Range", "%4.1f", 0.0f, 1000.0f,
                       std::sqrt(lod.motionSuspendSquared), 10.0f, kOff);
}

// Handles only decisions on this page's own items. It reads the current settings, replaces the one
// decided value and writes the whole struct back, so the other six values keep what the unit
// system holds now rather than what the page showed when it was built.
void SlgDebugUnitLodPage::DebugUpdateBegin() {
    const DebugMenuContext* c = context_;
    if (!c || c->decisionKind == 0 || c->decidedParent != this || !c->decided)
        return;
    if (!g_hooks.getUnitLod || !g_hooks.setUnitLod)
        return;
    SlgDebugUnitLod lod{};
    if (!g_hooks.getUnitLod(&lod))
        return;
    const DebugValue v = c->decided->GetValue();
    const int32_t id = c->decidedId;
    // Key Middle, for example, is -10996 and Key High is -10997, so the index is 1 and keys[1]
    // changes.
    if (id >= kLodHigh && id <= kLodLow)
        lod.levelNum[id - kLodHigh] = v.GetInt();
    else if (id >= kKeyHigh && id <= kKeyLow)
        lod.keys[id - kKeyHigh] = v.GetFloat();
    else if (id == kMotSuspend)
        lod.motionSuspendSquared = v.GetFloat() * v.GetFloat();
    g_hooks.setUnitLod(&lod);
}

SlgDebugUnitDrawPage::SlgDebugUnitDrawPage(DebugMenuItem* parent)
    : DebugMenu(parent, -11101, "Unit Draw Control") {
    SetTag(YqMakeTag("VDUD"));
    new DebugSwitchItem(this, -11100, "STOP DRAW HEAD", 0, kWrap);
    new DebugSwitchItem(this, -11099, "STOP DRAW ARMS", 0, kWrap);
}

// The newest menu becomes the one the static readers use, even if an older one still exists.
SlgDebugMenu::SlgDebugMenu(Task* parent) : DebugPadMenu(nullptr, 0, "Slg Debug", parent) {
    SetTag(YqMakeTag("SDBG"));
    toggleMask = 0x1000;
    holdMask = 0;
    context_->originX = 5;
    context_->originY = 5;
    context_->lineHeight = 12;
    g_menu = this;
    build();
}

SlgDebugMenu::~SlgDebugMenu() {
    // The test keeps the destruction of an older menu from unregistering a newer one.
    if (g_menu == this)
        g_menu = nullptr;
}

// Creates the pages and entries. The helpers write slots_[id] without a range check, so an id
// given to them must lie in 0..99 and be used once; a second use would replace the first entry in
// the table. Ids are what readers and handle() go by, so renumbering an entry means changing them
// too. Start values are not sent to the battle from here: handle() runs only on a decision.
void SlgDebugMenu::build() {
    auto page = [](DebugMenuItem* parent, int32_t id, const char* label) {
        return new DebugMenu(parent, id, label);
    };
    auto sw = [this](DebugMenuItem* parent, int32_t id, const char* label, int32_t on = 0) {
        slots_[id] = new DebugSwitchItem(parent, id, label, on, kWrap);
    };
    auto in = [this](DebugMenuItem* parent, int32_t id, const char* label, int32_t min, int32_t max,
                     int32_t initial) {
        slots_[id] = new DebugIntItem(parent, id, label, "%d", min, max, initial, 1, kOff);
    };
    auto fl = [this](DebugMenuItem* parent, int32_t id, const char* label, const char* format,
                     float min, float max, float step, float initial) {
        slots_[id] = new DebugFloatItem(parent, id, label, format, min, max, initial, step, kOff);
    };
    auto en = [this](DebugMenuItem* parent, int32_t id, const char* label, const char* const* names,
                     int32_t count) {
        slots_[id] = new DebugEnumItem(parent, id, label, names, count, kWrap);
    };
    auto cmd = [this](DebugMenuItem* parent, int32_t id, const char* label) {
        slots_[id] = new DebugCommandItem(parent, id, label);
    };
    // Page ids are the tree's own (negative, below the entry ids the battle reads).
    DebugMenu* p = page(this, -100, "Debug Package");
    new DebugCameraEditor(p, g_pEnvServer ? g_pEnvServer->GetCamera(0) : nullptr, -101,
                          "Camera Editor");
    new DisplaySettingsEditor(p, g_pEnvServer ? g_pEnvServer->GetScreen(0) : nullptr, -102,
                              "Screen Editor");

    p = page(this, -103, "Unit Param");
    sw(p, 1, "Infinity Action");
    sw(p, 2, "Infinity Move");
    // These two pages and their items stay out of slots_. Their negative ids never reach handle(),
    // so the level page deals with its own decisions.
    new SlgDebugUnitLodPage(p);
    new SlgDebugUnitDrawPage(p);
    sw(p, 4, "Enable Suicide");

    p = page(this, -104, "System");
    // Static, so the array outlives build() and the pointer given to the item stays valid. The
    // same holds for the other name lists below.
    static const char* const kKeyAssign[] = {"2-1", "2-2", "1"};
    en(p, 5, "Pad Key Assign", kKeyAssign, 3);
    sw(p, 6, "Unit Stop Exec");
    sw(p, 7, "Unit Stop Draw");
    sw(p, 8, "Map Stop Exec");
    sw(p, 9, "Map Stop Draw");
    sw(p, 10, "Unit Motion Stop");

    p = page(this, -105, "Attack");
    sw(p, 11, "No Damage");
    sw(p, 12, "No Damage Active Unit Only");
    sw(p, 13, "No Damage Interception");
    sw(p, 14, "1 Damage");
    sw(p, 15, "1 Interception Damage");
    sw(p, 16, "Force Kill");
    sw(p, 17, "Force Kill Without Active Unit");
    sw(p, 18, "Force Kill Interception");
    sw(p, 19, "Force Avoidance");
    sw(p, 20, "Force No Avoidance");
    sw(p, 21, "Force Abnormal State");
    sw(p, 22, "Shot no scattering");
    sw(p, 23, "CalcDamage Log");
    sw(p, 24, "InterceptCalcDamage Log");

    p = page(this, -106, "Interface");
    sw(p, 25, "Hide Interface");
    sw(p, 26, "Stop Interface");
    sw(p, 27, "Hide Font");
    sw(p, 28, "Draw Fast Mode", 1);
    sw(p, 29, "Stop Timer");
    in(p, 30, "Change Priority", 0, 5, 3);
    sw(p, 31, "Rader Map Fixed", 1);

    p = page(this, -107, "Active Unit Param");
    sw(p, 32, "Base Param");
    sw(p, 33, "Ability");
    sw(p, 34, "Landform Type");
    sw(p, 35, "Selected Weapon Param");
    sw(p, 37, "Plus Param");
    // The upper bound of 98 agrees with the v < 99 test in handle(). The start value is soon
    // replaced, since Step() writes the acting unit's level here.
    in(p, 36, "Level", 0, 98, 0);

    p = page(this, -108, "Game Mode Switch");
    sw(p, 38, "Disable AI");
    sw(p, 39, "Disable Interception");
    in(p, 40, "Live Camera", -1, 4, -1);

    p = page(this, -109, "Debug Draw");
    sw(p, 41, "Draw Performance");
    sw(p, 42, "Draw Attack Range");
    sw(p, 43, "Draw Effect Performance");

    p = page(this, -110, "Collision");
    sw(p, 44, "Draw AI Grid");
    static const char* const kInfo[] = {"OFF", "PERFORMANCE", "COLLISION NUM"};
    en(p, 45, "Collision Server Info", kInfo, 3);
    // The position of a name is the value handle() uses to index kMasks, so the two lists must
    // keep the same length and order.
    static const char* const kDraw[] = {"OFF",      "MOVE",     "HIT",        "EVENT",
                                        "LANDFORM", "B.SPHERE", "MOVE&EVENT", "ALL"};
    en(p, 46, "Draw Unit Collision", kDraw, 8);
    in(p, 47, "Draw Cluster Num", -1, 255, -1);
    static const char* const kField[] = {"OFF",    "HEIGHT", "ENTER", "MATERIAL",
                                         "IGNORE", "LIGHT",  "RAY"};
    en(p, 48, "Draw Height Field", kField, 7);
    in(p, 49, "Raycast Check Max Num", -1, 10, -1);
    sw(p, 50, "Camera Gaze Collision");

    p = page(this, -111, "Buddy");
    sw(p, 51, "Debug Disp");
    fl(p, 52, "Limit Time", "%.0f", 1.0f, 1000.0f, 1.0f, 5.0f);
    sw(p, 53, "Check Enable Buddy", 1);

    p = page(this, -112, "Potential & Order");
    sw(p, 54, "Always Invoke Potential");
    sw(p, 55, "Full Open Order List");
    sw(p, 56, "Infinity Order");

    p = page(this, -113, "Force Command");
    cmd(p, 57, "Victory");
    cmd(p, 58, "Defeat");
    in(p, 59, "Add Morale", -1000, 1000, 0);
    new DebugCommandItem(this, -1, "Wait Class Data");

    p = page(this, -114, "Special Param");
    sw(p, 60, "Scout Check Only AI GRID");
    sw(p, 61, "Effect Disable");

    p = page(this, -115, "TargetMode Param");
    sw(p, 62, "Sniper Clip");
    // The ranges cover the 480 by 272 PSP screen. The start values give a 140 by 132 rectangle
    // around its centre: (170 + 310) / 2 = 240 and (70 + 202) / 2 = 136.
    fl(p, 63, "Clip Rect X1", "%.0f", 0.0f, 480.0f, 1.0f, 170.0f);
    fl(p, 64, "Clip Rect X2", "%.0f", 0.0f, 480.0f, 1.0f, 310.0f);
    fl(p, 65, "Clip Rect Y1", "%.0f", 0.0f, 272.0f, 1.0f, 70.0f);
    fl(p, 66, "Clip Rect Y2", "%.0f", 0.0f, 272.0f, 1.0f, 202.0f);
    fl(p, 67, "Mipmap Bias", "%.4f", 0.0f, 1.0f, 0.0001f, 0.005f);

    p = page(this, -116, "ScreenVibration");
    sw(p, 68, "Debug Use");
    fl(p, 69, "Vib Frame", "%.1f", 0.0f, 1000.0f, 1.0f, 0.0f);
    fl(p, 70, "Vib Amp", "%.1f", 0.0f, 100.0f, 1.0f, 0.0f);
}

SlgDebugMenu* SlgDebugMenu::GetInstance() {
    return g_menu;
}

// Null also comes back for an id in range that build() left without an entry, such as 0 or 3, so
// callers must test the result.
DebugMenuItem* SlgDebugMenu::GetEntry(int32_t id) {
    if (!g_menu || id < 0 || id >= kSlotCount)
        return nullptr;
    return g_menu->slots_[id];
}

int32_t SlgDebugMenu::GetInt(int32_t id) {
    const DebugMenuItem* e = GetEntry(id);
    return e ? e->GetValue().GetInt() : 0;
}

float SlgDebugMenu::GetFloat(int32_t id) {
    const DebugMenuItem* e = GetEntry(id);
    return e ? e->GetValue().GetFloat() : 0.0f;
}

// Searches the slots in id order for an exact match, so with equal labels the lowest id wins.
// Pages, the two editors and the items of the unit pages are not in the slots and are not found.
DebugValue SlgDebugMenu::GetValueByLabel(const char* label) {
    if (g_menu && label)
        for (const DebugMenuItem* e : g_menu->slots_)
            if (e && std::strcmp(e->GetLabel(), label) == 0)
                return e->GetValue();
    return DebugValue::Int(0);
}

// The flag test makes a second call harmless. The instance pointer is cleared here and not left to
// the destructor, so the static readers see no menu as soon as it is killed.
void SlgDebugMenu::Kill() {
    if (GetFlags() & kKilled)
        return;
    // The loop variable is a reference so that the null lands in the table itself; a copy would
    // leave pointers to killed entries.
    for (DebugMenuItem*& e : slots_) {
        if (e)
            e->Kill();
        e = nullptr;
    }
    if (g_menu == this)
        g_menu = nullptr;
    DebugPadMenu::Kill();
}

// Without the focus the entries are cut off from both debug walks and Step() is skipped, so the
// level entry is not refreshed either. The flags are cleared again on the first frame with the
// focus.
void SlgDebugMenu::DebugUpdateBegin() {
    BmPad* pad = DebugFocusPad("BATTLE");
    if (!pad) {
        SetFlags(kNoDebugWalks);
        return;
    }
    ClearFlags(kNoDebugWalks);
    DebugReadPad(pad, &pad_);
    Step();
}

void SlgDebugMenu::Step() {
    context_->pad = &pad_;
    // Must come before Update(): the player then edits the real current level, and the edit
    // survives until handle() reads it. Written afterwards, it would overwrite the new value. A
    // negative level means no acting unit and leaves the entry alone.
    if (g_hooks.getActingLevel && slots_[36]) {
        const int32_t level = g_hooks.getActingLevel();
        if (level >= 0)
            slots_[36]->SetValue(DebugValue::Int(level));
    }
    // Both bits must be held to move the menu. A full tilt moves it 20 units a frame; the cast
    // drops fractions, so a tilt of 0.04 gives 0.8 and no movement.
    if ((pad_.held & 0xC00u) == 0xC00u) {
        context_->originX += static_cast<int32_t>(pad_.stickX * 20.0f);
        context_->originY += static_cast<int32_t>(-pad_.stickY * 20.0f);
    }
    Update();
    const DebugMenuContext* c = context_;
    const int32_t id = c->decidedId;
    // The id alone is not enough, because an item outside the table could carry the same number.
    // Only the very entry recorded under that id is handled.
    if (c->decisionKind != 0 && c->decided && id >= 0 && id < kSlotCount &&
        slots_[id] == c->decided)
        handle(id, c->decisionKind, c->decided->GetValue());
}

// Entries that set a state follow any kind of decision, while one-time actions and the live camera
// wait for kind 1, so changing the morale number does not send it at each step. Ids without a case
// have no immediate effect and matter only to code that reads their value.
void SlgDebugMenu::handle(int32_t id, int32_t kind, const DebugValue& value) {
    const int32_t v = value.GetInt();
    const bool on = v != 0;
    const bool decided = kind == 1;
    const bool hasIf = g_hooks.hasInterface && g_hooks.hasInterface();
    KdCollisionServer* collision = KdCollisionServer::GetInstance();
    switch (id) {
        case 6:
        case 7:
            if (g_hooks.skipUnitSystem)
                g_hooks.skipUnitSystem(id == 6 ? kUnitStopExec : kStopDraw, on);
            break;
        case 8:
        case 9:
            if (g_hooks.skipMap)
                g_hooks.skipMap(id == 8 ? kUnitStopExec : kStopDraw, on);
            break;
        case 10:
            if (g_hooks.setUnitMotionStop)
                g_hooks.setUnitMotionStop(on);
            break;
        case 25:
        case 26:
        case 27:
        case 29:
            if (hasIf && g_hooks.setInterfaceFlag)
                g_hooks.setInterfaceFlag(id == 29 ? 67 : 64 + (id - 25), on);
            break;
        case 28:
            if (hasIf && g_hooks.setSlgActive)
                g_hooks.setSlgActive(on);
            break;
        case 30:
            if (hasIf && g_hooks.setPriority)
                g_hooks.setPriority(v);
            break;
        case 31:
            if (hasIf && g_hooks.setRadarFixed)
                g_hooks.setRadarFixed(on);
            break;
        case 36:
            // Asks for the level again so that nothing is set when there is no acting unit.
            if (v < 99 && g_hooks.getActingLevel && g_hooks.setActingLevel &&
                g_hooks.getActingLevel() >= 0)
                g_hooks.setActingLevel(v);
            break;
        case 40:
            if (!decided || !g_hooks.setLiveCamera)
                break;
            // A negative value goes through unchecked. A player number is passed on only if the
            // hook confirms that this player operates a unit; without that hook it is ignored.
            if (v < 0 || (g_hooks.playerOperatesUnit && g_hooks.playerOperatesUnit(v)))
                g_hooks.setLiveCamera(v);
            break;
        case 41:
            if (decided && g_hooks.printPerformance)
                g_hooks.printPerformance();
            break;
        case 45:
            if (collision)
                collision->SetDebugInfoMode(v);
            break;
        case 46: {
            // Indexed by the names in kDraw. The masks combine: MOVE is 40 and EVENT is 64, so
            // MOVE&EVENT is 104.
            static constexpr uint32_t kMasks[] = {0, 40, 16, 64, 32, 2, 104, 0xffffff};
            if (collision && v >= 0 && v < 8)
                collision->SetDebugDrawMask(kMasks[v]);
            break;
        }
        case 47:
            if (collision)
                collision->SetDrawNode(v);
            break;
        case 48:
            if (collision)
                collision->SetDrawCount(v);
            break;
        case 49:
            if (g_hooks.setRayCheckMax)
                g_hooks.setRayCheckMax(v < 0 ? 6 : v);
            break;
        case 55:
            // Orders 0 to 39 are learned in the game information itself, and nothing here takes
            // them back when the switch goes off.
            if (BmGameInfo* gi = BmGetGameInfo())
                for (int32_t order = 0; order < 40; ++order)
                    gi->LearnOrder(order);
            break;
        case 57:
        case 58:
            if (decided && g_hooks.sendForceEnd)
                g_hooks.sendForceEnd(id == 57 ? 1 : 0);
            break;
        case 59:
            if (decided && g_hooks.sendMorale)
                g_hooks.sendMorale(v);
            break;
        case 61:
            if (g_hooks.setEffectDisable)
                g_hooks.setEffectDisable(on);
            break;
        default:
            break;
    }
}

void SlgDebugMenu::DebugDrawBegin() {
    // The focus is tested once and kept, so DebugDrawEnd() matches this call even if the focus
    // changes in between.
    drawing_ = DebugHasFocus("BATTLE") != 0;
    if (!drawing_)
        return;
    if (KdEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr)
        SvSetCurrentEnv(env);
    context_->lineHeight = 12;
    DebugPadMenu::DebugDrawBegin();
}

void SlgDebugMenu::DebugDrawEnd() {
    if (!drawing_)
        return;
    drawing_ = false;
    // The base class finishes drawing while root 1 is still current. Root 2 is then selected
    // outright; the environment that was current before the menu is not remembered.
    DebugPadMenu::DebugDrawEnd();
    if (KdEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(2) : nullptr)
        SvSetCurrentEnv(env);
}
