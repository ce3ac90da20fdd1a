/*
 * Opens menus from two constant tables and from one fixed tutorial entry. Each opener reserves a
 * menu slot, whose heap will hold the controller, has the factory build the controller there with
 * a set-up block, and then pushes it on the menu stack or, for the kinds, stores it in the
 * caller's stack entry. Hooks installed from outside supply the set-up blocks and the one query
 * that this code cannot answer itself. A failure undoes the earlier steps in reverse, so no slot,
 * controller or scratch buffer stays behind.
 */
#include "standard/app/MenuOpeners.h"

#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// One numbered menu: where it is built, which class runs it, how it is pushed and what its set-up
// block starts with.
struct MenuRow {
    const char* screenId;  // null: menu 0, on the work heap without a slot
    // Size in bytes of the slot requested for the menu.
    uint32_t slotSize;
    const char* className;
    bool bgMode;  // push with a background variant instead of an image
    // Passed to PushScreen as the image or to PushScreenBgMode as the variant, depending on
    // bgMode.
    int32_t background;
    uint32_t coverFlags;
    // May exceed the five stored values: menu 11 has 17 words, the largest count in the table, and
    // the local block in OpenMenu is sized for it.
    int32_t words;  // set-up block size in words (0: none)
    // The leading words of the block; entries left out are zero.
    int32_t values[5];
};

// Indexed directly by menu number, so the order of the rows is part of the interface, and the
// range check in OpenMenu must agree with the 81 rows. Several numbers share a class and differ in
// their values: menus 41 and 80 both open the match result, but 80 sets the second word to 1.
const MenuRow kMenus[81] = {
    {nullptr, 0u, "MenuCtrl_Dummy", false, 0, 0u, 0, {}},                                      // 0
    {"START", 1048576u, "MenuCtrl_Start", false, 1, 0u, 0, {}},                                // 1
    {"EVENT_CLIB_EDIT_END", 1048576u, "MenuCtrl_EventClibEditEndOption", true, 1, 0u, 0, {}},  // 2
    {"EVENT_CLIB_EDIT_END", 1048576u, "MenuCtrl_EventClibEditEndOption", true, 1, 0u, 0, {}},  // 3
    {"MAINMENU", 524288u, "MenuCtrl_MainMenu", false, 2, 0u, 0, {}},                           // 4
    {"SCHEDULE", 5373952u, "MenuCtrl_Schedule", false, 2, 0u, 8, {}},                          // 5
    {"PROMO_PLAN", 7340032u, "MenuCtrl_PromoPlan", false, 2, 0u, 0, {}},                       // 6
    {"EV_TRANSFER", 2097152u, "MenuCtrl_EvTransfer", false, 0, 0u, 3, {}},                     // 7
    {"EV_INTRO", 4194304u, "MenuCtrl_EvIntro", false, 0, 0u, 0, {}},                           // 8
    {"EV_TURNIN", 2621440u, "MenuCtrl_EvTurnIn", false, 0, 0u, 0, {}},                         // 9
    {"EV_TURNOUT", 2097152u, "MenuCtrl_EvTurnOut", false, 0, 0u, 0, {}},                       // 10
    {"EV_VISIT", 2097152u, "MenuCtrl_EvVisit", false, 0, 0u, 17, {}},                          // 11
    {"EV_TRANSFER", 2097152u, "MenuCtrl_EvTransfer", false, 0, 0u, 3, {3, 0, 0}},              // 12
    {"EV_NEXT", 2097152u, "MenuCtrl_EvNext", false, 0, 0u, 0, {}},                             // 13
    {"EV_LOCKER_ROOM", 2097152u, "MenuCtrl_EvLockerRoom", false, 0, 0u, 0, {}},                // 14
    {"EV_GAME_BEFORE", 2097152u, "MenuCtrl_EvGameBefore", false, 0, 0u, 0, {}},                // 15
    {"EV_GAME_AFTER", 2097152u, "MenuCtrl_EvGameAfter", false, 0, 0u, 0, {}},                  // 16
    {"EV_TALK", 1048576u, "MenuCtrl_EvTalk", false, 0, 0u, 1, {}},                             // 17
    {"EV_GROWTH_TEAM", 3145728u, "MenuCtrl_EvGrowthTeam", false, 0, 0u, 1, {}},                // 18
    {"EV_GROWTH_PERSON", 3145728u, "MenuCtrl_EvGrowthPerson", false, 0, 0u, 1, {}},            // 19
    {"EV_GROWTH_TEAM", 3145728u, "MenuCtrl_EvGrowthTeam", false, 0, 0u, 1, {1}},               // 20
    {"EV_GROWTH_PERSON", 3145728u, "MenuCtrl_EvGrowthPerson", false, 0, 0u, 1, {1}},           // 21
    {"EV_GROWTH_PERSON", 3145728u, "MenuCtrl_EvGrowthPerson", false, 0, 0u, 1, {2}},           // 22
    {"EV_GROWTH_TEAM", 3145728u, "MenuCtrl_EvGrowthTeam", false, 0, 0u, 1, {2}},               // 23
    {"EV_GROWTH_TEAM", 3145728u, "MenuCtrl_EvGrowthTeam", false, 0, 0u, 1, {3}},               // 24
    {"EV_GROWTH_TEAM", 3145728u, "MenuCtrl_EvGrowthTeam", false, 0, 0u, 1, {4}},               // 25
    {"EV_OTHER", 2097152u, "MenuCtrl_EvOther", false, 0, 0u, 1, {}},                           // 26
    {"EV_OTHER", 2097152u, "MenuCtrl_EvOther", false, 18, 0u, 1, {1}},                         // 27
    {"EV_NYUDAN", 2097152u, "MenuCtrl_EvNyudan", false, 0, 0u, 0, {}},                         // 28
    {"EV_ISEKI_HOUKOKU", 2097152u, "MenuCtrl_EvIsekiHoukoku", false, 0, 0u, 0, {}},            // 29
    {"EV_FUMAN_BAKUHATSU", 2097152u, "MenuCtrl_EvFumanBakuhatsu", false, 0, 0u, 0, {}},        // 30
    {"EV_FUMAN_BAKUHATSU_RESULT",
     2097152u,
     "MenuCtrl_EvFumanBakuhatsuResult",
     false,
     0,
     0u,
     0,
     {}},                                                                                    // 31
    {"EV_SP", 2097152u, "MenuCtrl_EvSp", false, 0, 0u, 1, {}},                               // 32
    {"REPORT_TOKUBETU", 2097152u, "MenuCtrl_ReportTokubetu", false, 2, 0u, 1, {}},           // 33
    {"REPORT_KAKUSEI", 2097152u, "MenuCtrl_ReportKakusei", false, 2, 0u, 1, {}},             // 34
    {"TRINFO_COMBO", 262144u, "MenuCtrl_TrinfoCombo", false, 39, 16u, 1, {}},                // 35
    {"SPONSOR", 3670016u, "MenuCtrl_Sponsor", false, 2, 0u, 1, {}},                          // 36
    {"MONTHEND", 1572864u, "MenuCtrl_Monthend", false, 2, 0u, 1, {}},                        // 37
    {"NENKANHOUKOKU", 1572864u, "MenuCtrl_NenkanHoukoku", false, 2, 0u, 1, {}},              // 38
    {"MATCHBEFORE", 2490368u, "MenuCtrl_MatchBefore", false, 9, 0u, 5, {}},                  // 39
    {"TACTICS_INMATCH", 1024u, "MenuCtrl_TacticsInMatch", false, 9, 0u, 0, {}},              // 40
    {"MATCHRESULT", 4718592u, "MenuCtrl_MatchResult", false, 9, 0u, 2, {}},                  // 41
    {"TOPIC", 2097152u, "MenuCtrl_Topic", false, 2, 0u, 0, {}},                              // 42
    {"FA", 5230592u, "MenuCtrl_JinjiFa", false, 2, 0u, 1, {1}},                              // 43
    {"BUYRENTAL", 2097152u, "MenuCtrl_BuyRental", false, 2, 0u, 0, {}},                      // 44
    {"CLUB_RECORD", 4194304u, "MenuCtrl_ClubRecord", false, 0, 0u, 0, {}},                   // 45
    {"SP_CONFERENCE", 3145728u, "MenuCtrl_SpConference", false, 2, 0u, 0, {}},               // 46
    {"SPVOICE", 1572864u, "MenuCtrl_SpVoice", false, 2, 0u, 0, {}},                          // 47
    {"CONSTRUCTION", 1048576u, "MenuCtrl_MonthTitle", false, 39, 0u, 0, {}},                 // 48
    {"SETSAVE", 1572864u, "MenuCtrl_SettingSave", false, 40, 0u, 5, {}},                     // 49
    {"SCREENSHOT", 1048576u, "MenuCtrl_ScreenShot", false, 40, 0u, 0, {}},                   // 50
    {"PROMO_PLAYER", 4194304u, "MenuCtrl_PromoPlayer", false, 2, 0u, 0, {}},                 // 51
    {"PROMO_RESULT", 2097152u, "MenuCtrl_PromoResult", false, 2, 0u, 1, {}},                 // 52
    {"PROMO_RESULT", 2097152u, "MenuCtrl_PromoResult", false, 20, 0u, 1, {1}},               // 53
    {"HISHO_SELECT", 2097152u, "MenuCtrl_HishoSelect", false, 2, 0u, 1, {1}},                // 54
    {"HISHO_SELECT", 2097152u, "MenuCtrl_HishoSelect", false, 2, 0u, 1, {}},                 // 55
    {"HISYO_HELLO", 2097152u, "MenuCtrl_HisyoHello", false, 2, 0u, 1, {}},                   // 56
    {"NET_INPUTNAME", 2097152u, "MenuCtrl_NetInputName", false, 39, 0u, 0, {}},              // 57
    {"NET_ADHOCLOBBY", 2097152u, "MenuCtrl_NetAdhocLobby", false, 39, 0u, 0, {}},            // 58
    {"NET_ADHOCREGULATION", 2097152u, "MenuCtrl_NetAdhocRegulation", false, 39, 0u, 0, {}},  // 59
    {"NET_CONTINUE", 2097152u, "MenuCtrl_NetContinue", false, 39, 0u, 0, {}},                // 60
    {"SETSAVE", 1572864u, "MenuCtrl_SettingSave", false, 39, 0u, 5, {0, 9, 0, 0, 0}},        // 61
    {"NET_DOWN_LOAD", 2097152u, "MenuCtrl_NetDownLoad", false, 18, 0u, 0, {}},               // 62
    {"CHANGE_MANAGER", 2097152u, "MenuCtrl_ChangeManager", false, 2, 0u, 2, {0, 1}},         // 63
    {"CHANGE_SCOUT", 2097152u, "MenuCtrl_ChangeScout", false, 2, 0u, 2, {0, 1}},             // 64
    {"YEAREND_AWARD_BEFORE", 1048576u, "MenuCtrl_YearendAwardBefore", false, 2, 0u, 1, {}},  // 65
    {"RETIRE", 2097152u, "MenuCtrl_Retire", false, 2, 0u, 0, {}},                            // 66
    {"YEAREND_MGRCONV", 3145728u, "MenuCtrl_YearendMgrConv", false, 2, 0u, 0, {}},           // 67
    {"YEAREND_DENDOU", 5242880u, "MenuCtrl_YearendDendou", false, 2, 0u, 0, {}},             // 68
    {"LOAN_HOUKOKU", 3145728u, "MenuCtrl_LoanHoukoku", false, 2, 0u, 0, {}},                 // 69
    {"PLAYER_EDIT", 4194304u, "MenuCtrl_PlayerEdit", true, 1, 0u, 0, {}},                    // 70
    {"ROOKIE_KAKUTOKU", 4194304u, "MenuCtrl_RookieKakutoku", false, 2, 0u, 1, {}},           // 71
    {"ROOKIE_KAKUTOKU_RESULT",
     4718592u,
     "MenuCtrl_RookieKakutokuResult",
     false,
     2,
     0u,
     1,
     {}},                                                                           // 72
    {"SEBANGO_SETTING", 3145728u, "MenuCtrl_SebangoSetting", false, 2, 0u, 2, {}},  // 73
    {"SETSAVE", 1572864u, "MenuCtrl_VsEditPlayersSave", false, 2, 0u, 0, {}},       // 74
    {"SETSAVE", 1572864u, "MenuCtrl_VsEditClubSave", false, 2, 0u, 0, {}},          // 75
    {"EV_ENDING", 1048576u, "MenuCtrl_EvEndingToEnding", false, 0, 0u, 0, {}},      // 76
    {"GAMEOVER", 2097152u, "MenuCtrl_GameOver", false, 40, 0u, 0, {}},              // 77
    {"LOGO", 524288u, "MenuCtrl_Logo", false, 40, 0u, 0, {}},                       // 78
    {"TRIAL_INSTALLER", 1048576u, "MenuCtrl_TrialInstaller", false, 1, 0u, 0, {}},  // 79
    {"MATCHRESULT", 4718592u, "MenuCtrl_MatchResult", false, 9, 0u, 2, {0, 1}},     // 80
};

// One kind of stack entry. Unlike a MenuRow it has no background or starting values; the block
// comes from the entry itself.
struct KindRow {
    const char* screenId;
    uint32_t slotSize;
    const char* className;
    // True when the class is given the entry's params as its set-up block; otherwise the factory
    // gets a null block of size 0.
    bool readsParams;
};

constexpr uint32_t KB = 1024;

// Indexed by MenuStackEntry::kind, 0 to 10. A screen id does not settle the class or the size:
// CLUB_RECORD here runs MenuCtrl_ClubSetupMenu in 1024 KB, while menu 45 uses the same id for
// MenuCtrl_ClubRecord in 4096 KB.
const KindRow kKinds[11] = {
    {"EV_TALK", 1024 * KB, "MenuCtrl_EvTalk", true},
    {"VSCLUB_MAKING_BASE", 512 * KB, "MenuCtrl_VsclubMakingBase", true},
    {"VSCLUB_MAKING_PLAYER", 2560 * KB, "MenuCtrl_VsclubMakingPlayer", true},
    {"BUYRENTALLIST", 4864 * KB, "MenuCtrl_BuyRentalList", false},
    {"EV_TRANSFER", 2048 * KB, "MenuCtrl_EvTransfer", true},
    {"STARTPLAYER", 5760 * KB, "MenuCtrl_StartPlayer", false},
    {"STARTMANAGER", 4096 * KB, "MenuCtrl_StartManager", false},
    {"CLUB_EDIT", 3456 * KB, "MenuCtrl_ClubEdit", false},
    {"CLUB_RECORD", 1024 * KB, "MenuCtrl_ClubSetupMenu", false},
    {"SETSAVE", 1920 * KB, "MenuCtrl_SettingSave", true},
    {"MEIKAN_SELECT", 1664 * KB, "MenuCtrl_MeikanSelect", false},
};

// Writes the five words of menu 39's block; null until a filler is installed.
void (*gMatchBeforeFiller)(uint32_t words[5]) = nullptr;
// Decides whether kind 7 opens the editing class for an existing club; while it is null the
// ordinary class is used.
bool (*gClubEditExists)() = nullptr;

// The flag belongs to the caller, so each message has its own and one report does not silence
// another.
void LogOnce(bool* logged, const char* text) {
    if (!*logged) {
        *logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

void (*gScheduleFiller)(uint32_t words[8], bool promotionTutorialSeen) = nullptr;

// Menu 5: the schedule's block from the month hub, by its filler.
void FillSchedule(uint32_t w[8]) {
    // Without a filler the block keeps its zeros and the schedule still opens.
    if (gScheduleFiller == nullptr) {
        static bool logged = false;
        LogOnce(&logged, "TaskMenu: no set-up filler for the schedule");
        return;
    }
    // The null test comes first, so a missing tutorial trigger counts as a tutorial not yet seen.
    gScheduleFiller(w, gTutorialTrigger != nullptr && gTutorialTrigger->Counter(4) != 0);
}

}  // namespace

// Replaces the previous filler; null removes it, after which menu 39 opens with a block of zeros.
void SetMatchBeforeSetupFiller(void (*fill)(uint32_t words[5])) {
    gMatchBeforeFiller = fill;
}

void SetScheduleSetupFiller(void (*fill)(uint32_t words[8], bool promotionTutorialSeen)) {
    gScheduleFiller = fill;
}

void SetClubEditExistsQuery(bool (*query)()) {
    gClubEditExists = query;
}

// Runs in a fixed order: block memory, slot, row values, filler, controller, push, commit. Each
// step that can fail returns early after giving back what the earlier ones took, and the
// transition is committed only once the push has succeeded.
void TaskMenu::OpenMenu(int32_t number) {
    // A number outside the table is ignored without a message.
    if (number < 0 || number > 80) {
        return;
    }
    const MenuRow& m = kMenus[number];
    // Menus 49 and 61 build their block in a scratch buffer, which is absent while the
    // volatile memory is handed over: then they open nothing.
    const bool scratch = number == 49 || number == 61;
    // Zero-filled, so words beyond the five row values are defined too. The 17 words match the
    // longest block, that of menu 11.
    uint32_t local[17] = {};
    uint32_t* block = local;
    if (scratch) {
        block = static_cast<uint32_t*>(GetMemoryManager().TakeScratchBuffer());
        if (block == nullptr) {
            static bool logged = false;
            LogOnce(&logged, "TaskMenu: no scratch buffer for the save menu, not opened");
            return;
        }
        // Clears the five words that menus 49 and 61 use, 5 * 4 = 20 bytes, since the scratch
        // buffer does not come zeroed by this code.
        std::memset(block, 0, 20);
    }
    // Stays -1 for menu 0, which has no screen id, takes no slot and is built on the work heap.
    int32_t slot = -1;
    CHeap* heap = workHeap;
    if (m.screenId != nullptr) {
        slot = OpenMenuSlot(m.screenId, m.slotSize, 16);
        MenuSlot* s = GetMenuSlot(slot);
        if (s == nullptr) {
            // No slot (all 16 taken, or no room): the caller stays where it is.
            static bool logged = false;
            if (!logged) {
                logged = true;
                std::fprintf(stderr, "TaskMenu: no menu slot for menu %d (%s), not opened\n",
                             static_cast<int>(number), m.screenId);
            }
            // The buffer was taken before the slot was requested, so this early exit has to return
            // it too.
            if (scratch) {
                GetMemoryManager().ReturnScratchBuffer();
            }
            return;
        }
        // From here on the controller is built in the slot's own heap, which ties its memory to
        // that slot.
        heap = &s->heap;
    }
    // Stops at the row's word count or at five, the size of values. Menu 12 writes 3, 0, 0; menu 5
    // has eight words, so the loop writes five zeros and the last three keep the zeros of the
    // local block.
    for (int32_t i = 0; i < m.words && i < 5; ++i) {
        block[i] = static_cast<uint32_t>(m.values[i]);
    }
    // The fillers run after the row values, so what they write is what the set-up sees.
    if (number == 5) {
        FillSchedule(block);
    } else if (number == 39) {
        if (gMatchBeforeFiller != nullptr) {
            // The block has five words for this menu, the number the filler is declared to write.
            gMatchBeforeFiller(block);
        } else {
            static bool logged = false;
            LogOnce(&logged, "TaskMenu: no match records for the pre-match menu");
        }
    }
    // A row without words passes null and size 0, and the factory then substitutes its own zero
    // block, so a set-up does not receive a null pointer. For menu 11 the size is 17 * 4 = 68
    // bytes.
    MenuCtrl* ctrl = CreateMenuCtrl(m.className, this, m.words > 0 ? block : nullptr,
                                    static_cast<uint32_t>(m.words) * 4u, heap);
    // Returned only now because the set-up reads the block inside CreateMenuCtrl. A controller
    // must therefore copy what it needs during set-up and keep no pointer to the block; the same
    // holds for the local array, which ends with this function.
    if (scratch) {
        GetMemoryManager().ReturnScratchBuffer();
    }
    if (ctrl == nullptr) {
        // No controller exists at this point, so the slot is all that is left to give back.
        CloseMenuSlot(slot);
        return;
    }
    const bool pushed = m.bgMode ? PushScreenBgMode(ctrl, m.background, m.coverFlags, slot)
                                 : PushScreen(ctrl, m.background, m.coverFlags, slot);
    if (!pushed) {
        // The controller was built in the slot's heap, so it has to be destroyed before the slot
        // is closed.
        MenuCtrl::Destroy(ctrl);
        CloseMenuSlot(slot);
        return;
    }
    // Reached only with a pushed controller; the failure paths above leave without committing.
    CommitTransition();
    host::log(host::LogLevel::Debug, "menu: open %d %s (vblank %u)", static_cast<int>(number),
              m.screenId != nullptr ? m.screenId : m.className, sceDisplayGetVcount());
}

// Opens the tutorial menu over the running one, with the tutorial and its variant as a two-word
// block. Each failure returns without a message, and there is no CommitTransition call here
// because the push flags settle when the change takes place.
void TaskMenu::OpenEvTutorial(int32_t tutorial, int32_t variant) {
    const int32_t slot = OpenMenuSlot("EV_TUTORIAL", 512 * KB, 16);
    MenuSlot* s = GetMenuSlot(slot);
    if (s == nullptr) {
        return;
    }
    // Eight bytes on the stack are enough, since the set-up has run by the time CreateMenuCtrl
    // returns.
    const int32_t block[2] = {tutorial, variant};
    MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_EvTutorial", this, block, sizeof block, &s->heap);
    if (ctrl == nullptr) {
        CloseMenuSlot(slot);
        return;
    }
    // Commits once the calling controller reports running; the stack below moves to layer 0.
    if (!PushScreen(ctrl, kKeepImage, kCoverEarlyCommit | kCoverLayer0, slot)) {
        // Same order as in OpenMenu: the controller first, then the slot that holds it.
        MenuCtrl::Destroy(ctrl);
        CloseMenuSlot(slot);
    }
}

// Builds the controller for a stack entry but does not push it; the caller gets the controller and
// slot through the entry. On false the entry is unchanged and no slot stays open.
bool CreateMenuKindController(TaskMenu* menu, MenuStackEntry* entry) {
    if (menu == nullptr || entry == nullptr || entry->kind < 0 || entry->kind > 10) {
        return false;
    }
    const KindRow& k = kKinds[entry->kind];
    const char* className = k.className;
    // The class is swapped only for kind 7 and only if the query is installed and answers true.
    // The slot still uses the row's CLUB_EDIT id and its 3456 KB, so both classes have to fit in
    // that size.
    if (entry->kind == 7 && gClubEditExists != nullptr && gClubEditExists()) {
        className = "MenuCtrl_ClubReEdit";
    }
    const int32_t slot = menu->OpenMenuSlot(k.screenId, k.slotSize, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        return false;
    }
    // The pointer and the size switch together: a kind that reads no params gets null and 0, which
    // the factory turns into an empty block.
    MenuCtrl* ctrl = CreateMenuCtrl(className, menu, k.readsParams ? entry->params : nullptr,
                                    k.readsParams ? MenuStackEntry::kParamsSize : 0, &s->heap);
    if (ctrl == nullptr) {
        menu->CloseMenuSlot(slot);
        return false;
    }
    // Both fields are written after the last step that can fail, so an entry does not end up with
    // a slot but no controller.
    entry->controller = ctrl;
    entry->slot = slot;
    return true;
}
