#include "standard/menu/system/MenuCtrl_MainMenu.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MainMenuScreens.h"
#include "standard/menu/system/MenuPushController.h"
#include "standard/menu/system/SystemScreenAdd.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"

namespace {

uint8_t gVisitSeen[MenuCtrl_MainMenu::kMaxVisits];

bool Feature(int32_t i) {
    return gTutorialTrigger != nullptr && gTutorialTrigger->IsEligible(i) != 0;
}

// The areas of the office entries 1..6.
struct Area {
    const char* screenId;
    uint32_t kb;
    const char* className;
    int32_t background;
};
constexpr Area kAreas[7] = {
    {nullptr, 0, nullptr, 0},
    {"PERSON", 256, "MenuCtrl_Person", 39},
    {"TRAINING", 2816, "MenuCtrl_Training", 6},
    {"SCHEDULE", 5248, "MenuCtrl_Schedule", 2},
    {"CONSTRUCTION_TOP", 3072, "MenuCtrl_ConstructionTop", 2},
    {"INFORMATION", 512, "MenuCtrl_Information", 39},
    {"SETTINGS_MENU", 256, "MenuCtrl_SettingsMenu", 2},
};

}  // namespace

void MenuCtrl_MainMenu::ClearVisitSeenFlags() {
    std::memset(gVisitSeen, 0, sizeof gVisitSeen);
}

MenuCtrl_MainMenu::MenuCtrl_MainMenu(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    ClearVisitSeenFlags();
}

void MenuCtrl_MainMenu::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    SetScreenLayer(office_, 48);
    SetScreenLayer(messageWindowHandle_, 200);
    SetScreenLayer(helpWindowHandle_, 201);
    SetScreenLayer(list_, p + 2);
}

void MenuCtrl_MainMenu::CreateScreens() {
    AllocScreenHandles(8);
    // Visitor events of the queue.
    int32_t count = 0;
    SimEvent collected[kSimEventSlots];  // the collector clears a whole queue's worth
    sim_collect_events(&count, collected, 6);
    visitCount_ = 0;
    for (int32_t i = 0; i < count && i < 16 && visitCount_ < kMaxVisits; ++i) {
        visits_[visitCount_++] = collected[i];
    }
    locks_[1] = Feature(0) ? 0 : 1;
    locks_[3] = Feature(2) ? 0 : 1;
    locks_[4] = Feature(1) ? 0 : 1;
    locks_[5] = Feature(3) ? 0 : 1;
    office_ = AddSystemScreen<OfficeMenuScreen>(*this);
    if (auto* o = static_cast<OfficeMenuScreen*>(GetScreen(office_))) {
        o->SetLocks(locks_);
    }
    // The shortcut entries from the season.
    MainMenuFacts facts;
    for (int32_t i = 0; i < 5; ++i) {
        facts.feature[i] = Feature(i);
    }
    const SeasonDate& date = sim_state().date;
    facts.month = date.month;
    facts.week = date.week;
    facts.half = date.half;
    facts.flag30 = sim_game_flag_test(30);
    facts.flag31 = sim_game_flag_test(31);
    facts.specialVisitDone = specialVisitDone_ != 0;
    facts.visitCount = visitCount_;
    for (int32_t i = 0; i < visitCount_; ++i) {
        const int32_t subject = visits_[i].subject;
        const bool player = sim_is_valid_player_id(subject);
        facts.visitKind[i] = !player ? 2 : (sim_own_member_by_player(subject) != nullptr ? 1 : 0);
        facts.visitSeen[i] = gVisitSeen[i] != 0;
    }
    int32_t icons[3] = {};
    int32_t iconCount = 0;
    shortcutCount_ = BuildMainMenuShortcuts(facts, shortcuts_, icons, &iconCount);
    // The notice sound plays at most once for this controller, at its first build.
    if (noticeDone_ == 0) {
        noticePending_ = iconCount != 0 ? 1 : 0;
        noticeDone_ = 1;
    } else {
        noticePending_ = 0;
    }
    list_ = AddSystemScreen<ShortcutListScreen>(*this);
    if (auto* l = static_cast<ShortcutListScreen*>(GetScreen(list_))) {
        l->SetEntries(shortcuts_, shortcutCount_);
    }
    CreateMessageWindow(Heap());
    text_.Acquire(*this, kTextFile);
    musicId = GetMenuBgm();
    step_ = 0;
}

void MenuCtrl_MainMenu::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
}

void MenuCtrl_MainMenu::Start() {
    for (int32_t h : {office_, list_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    StartScreens();
    SetScreenCursor(office_, cursor_);
    ResetGuide();
    step_ = 1;
}

void MenuCtrl_MainMenu::Guide(int32_t page) {
    if (page == guidePage_) {
        return;
    }
    guidePage_ = page;
    if (const MessageWindow::Message* m = text_.Message()) {
        SetGuide(1, m, page);
    }
}

void MenuCtrl_MainMenu::Timed(int32_t page) {
    lastTimed_ = page;
    if (!text_.ShowTimed(*this, page, 1)) {
        sound_play_se(0, 8);
    }
}

bool MenuCtrl_MainMenu::OpenArea(const char* screenId, uint32_t kb, const char* className,
                                 int32_t background, const void* block, uint32_t size) {
    MenuPushRequest r{screenId, kb * 1024u, className, block, size, background};
    r.flags = TaskMenu::kCoverRelease;
    return MenuPushController(*this, "main menu", r);
}

void MenuCtrl_MainMenu::OpenShortcut(const MainMenuShortcut& s) {
    switch (s.kind) {
        case 0:
            OpenArea("TOPIC", 2048, "MenuCtrl_Topic", 2, nullptr, 0);
            break;
        case 1: {
            const int32_t block[1] = {0};
            OpenArea("PLAYER_LISTUP", 4224, "MenuCtrl_PlayerListUp", 39, block, sizeof block);
            break;
        }
        case 2:
            OpenArea("CHECKOFFER", 4608, "MenuCtrl_CheckOffer", 39, nullptr, 0);
            break;
        case 3:
            OpenArea("SPVOICE", 1536, "MenuCtrl_SpVoice", 2, nullptr, 0);
            break;
        case 4:
        case 5:
            if (s.index >= 0 && s.index < visitCount_) {
                gVisitSeen[s.index] = 1;
                OpenArea("EV_VISIT", 2048, "MenuCtrl_EvVisit", 2, &visits_[s.index],
                         sizeof(SimEvent));
            }
            break;
        case 6: {
            SimEvent record{};
            record.type = kMainMenuSpecialVisit;
            specialVisitDone_ = 1;
            OpenArea("EV_VISIT", 2048, "MenuCtrl_EvVisit", 2, &record, sizeof record);
            break;
        }
        case 7: {
            const int32_t block[3] = {0, 1, 0};
            OpenArea("MATCH_COMPEINFO", 1536, "MenuCtrl_MatchCompeInfo", 2, block, sizeof block);
            break;
        }
        case 8:
            OpenArea("MAGAZINE", 7168, "MenuCtrl_Magazine", 39, nullptr, 0);
            break;
        default:
            break;
    }
}

int32_t MenuCtrl_MainMenu::Update() {
    PadState* pad = GetPadState();
    switch (step_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            step_ = 2;
            return 2;
        case 2: {
            if (IsScreenStatus(office_, 3) && noticePending_ != 0) {
                sound_play_se(5, 3);
                ++noticeSounds_;
                noticePending_ = 0;
            }
            const int32_t cursor = GetScreenCursor(office_);
            if (cursor >= 0 && cursor < 7) {
                cursor_ = cursor;
                Guide(locks_[cursor] != 0 ? cursor + 50 : cursor + 10);
            }
            if (IsScreenStatus(office_, 4)) {
                const int32_t d = GetScreenDecision(office_);
                if (d == 0 || d == 7) {
                    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                        menu->PopScreen();
                    }
                    CloseScreens();
                    step_ = 12;
                } else if (d >= 1 && d <= 6 && locks_[d] != 0) {
                    // A locked entry: its notice for 60 frames, then the office menu again.
                    Timed(50 + d);
                    step_ = 14;
                } else if (d >= 1 && d <= 6) {
                    const Area& a = kAreas[d];
                    OpenArea(a.screenId, a.kb, a.className, a.background, nullptr, 0);
                    CloseScreens();
                    step_ = 12;
                } else {
                    Guide(d + 50);
                    step_ = 14;
                }
                return 2;
            }
            if (pad != nullptr && pad->IsPressed(kPadR) && shortcutCount_ > 0) {
                SetScreenFlags(office_, 12);
                sound_play_se(5, 1);
                ClearScreenFlags(list_, 0x1F);
                OpenScreen(list_);
                Guide(100);
                step_ = 4;
            }
            return 2;
        }
        case 4: {
            const int32_t d = GetScreenDecision(list_);
            if (d >= 0) {
                shortcutDecision_ = d;
                CloseScreen(list_);
                step_ = 7;
            } else if (pad != nullptr && (pad->IsPressed(kPadR) || pad->IsCancelPressed())) {
                // R or cancel closes the list (the list itself takes no cancel).
                sound_play_se(5, 2);
                shortcutDecision_ = -1;
                CloseScreen(list_);
                step_ = 7;
            }
            return 2;
        }
        case 7:
            if (!IsScreenStatus(list_, 6)) {
                return 2;
            }
            ClearScreenFlags(office_, 12);
            SetScreenFlags(list_, MenuScreen::kFlagHidden);
            if (shortcutDecision_ < 0 || shortcutDecision_ >= shortcutCount_) {
                step_ = 2;
                return 2;
            }
            OpenShortcut(shortcuts_[shortcutDecision_]);
            CloseScreens();
            step_ = 12;
            return 2;
        case 12:
            return AreScreensStatus(6) ? 3 : 2;
        case 14:
            OpenScreen(office_);
            step_ = 2;
            return 2;
        default:
            return 2;
    }
}
