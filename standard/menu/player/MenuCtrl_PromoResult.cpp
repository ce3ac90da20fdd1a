/*
 * Steps through the two promotion slots of the current half-week and has the secretary comment on
 * each one that belongs to the chosen mode. Setup fixes the mode, CreateScreens requests the text
 * files and Start turns them into tables. After an introduction, Update loops through states 3, 4
 * and 5 once per reported slot: fill and open the panel, wait for the acknowledgement, wait for
 * the panel to close. The slot's result selects the table and the promotion id selects the text
 * within it.
 */
#include "standard/menu/player/MenuCtrl_PromoResult.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/menu/player/PromoDisplay.h"
#include "standard/menu/player/PromoInfoScreens.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kSecretaryStyle = 3;
constexpr int32_t kIntroduction = 1000;
constexpr int32_t kDerbyPromotion = 19;
constexpr int32_t kClosed = 6;
// The order must match the Table enumeration, because CreateScreens and Start use the same index
// for files_, tables_ and the enumerators. Swapping two entries would, for example, show failure
// texts for successes.
constexpr int32_t kFiles[MenuCtrl_PromoResult::kTables] = {383, 381, 382, 380, 305};

}  // namespace

// Any nonzero first word counts as mode 1; a null block or one under four bytes gives mode 0.
void MenuCtrl_PromoResult::Setup(const void* block, uint32_t size) {
    mode_ = 0;
    if (block != nullptr && size >= 4) {
        mode_ = static_cast<const int32_t*>(block)[0] != 0 ? 1 : 0;
    }
    musicId = kMusic;
    CreateScreens();
}

MenuCtrl_PromoResult::Table MenuCtrl_PromoResult::TableOfResult(int32_t result) {
    return result == 2 ? kBigSuccess : (result == 1 ? kSucceeded : kFailed);
}

// A slot that is not shown is reported in neither mode. A shown slot belongs to exactly one: venue
// 0 makes it an off-day promotion for mode 0, any other venue puts it in mode 1. A slot outside
// 0..1 reads the id of slot 0.
bool MenuCtrl_PromoResult::Reports(int32_t mode, int32_t slot) {
    if (!PromoCalendar::IsSlotShown(slot)) {
        return false;
    }
    const SeasonDate& d = sim_state().date;
    int32_t ids[2] = {};
    PromoCalendar::Get(ids, d.month, d.week, d.half);
    const bool offDay = sim_promotion_venue(ids[slot < 0 || slot > 1 ? 0 : slot]) == 0;
    return mode == 0 ? offDay : !offDay;
}

void MenuCtrl_PromoResult::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_PromoResult::CreateScreens() {
    AllocScreenHandles(3);
    info_ = AddSystemScreen<PromoInfoScreenOf<3>>(*this);
    CreateMessageWindow(Heap());
    for (int32_t k = 0; k < kTables; ++k) {
        files_[k] = AcquireMenuTextFile(*this, kFiles[k]);
    }
    state_ = 0;
}

// Each table is emptied with the file it was made from, and info_ returns to -1 so that the old
// handle is not kept.
void MenuCtrl_PromoResult::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t k = 0; k < kTables; ++k) {
        ReleaseMenuTextFile(*this, files_[k]);
        tables_[k] = MessageTable();
    }
    secretary_.Release();
    info_ = -1;
}

void MenuCtrl_PromoResult::Start() {
    SetScreenInput(info_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 0, 0});
    // The panel stays hidden through the introduction; state 3 reveals it for the first reported
    // slot.
    SetScreenFlags(info_, MenuScreen::kFlagHidden);
    for (int32_t k = 0; k < kTables; ++k) {
        tables_[k] = MenuTextFileTable(files_[k]);
    }
    state_ = 1;
}

// The table is remembered as well as shown, so that TableShown can tell which result group is on
// display.
void MenuCtrl_PromoResult::Guide(const MessageTable* table, int32_t id) {
    shownTable_ = table;
    guide_.Show(*this, kSecretaryStyle, table, id);
}

int32_t MenuCtrl_PromoResult::Update() {
    PromoFollowTalk(*this, secretary_, talking_);
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
                }
                Guide(&tables_[kSeq], kIntroduction);
                state_ = 2;
            }
            break;
        case 2:
            if (IsMessageAcknowledged()) {
                slot_ = 0;
                state_ = 3;
            }
            break;
        case 3: {
            if (slot_ >= 2) {
                CloseScreens();
                PopAndCloseScreens();
                state_ = 6;
                break;
            }
            // A skipped slot costs one update and leaves the panel closed. If neither slot is
            // reported, the menu ends right after the introduction.
            if (!Reports(mode_, slot_)) {
                ++slot_;
                break;
            }
            const SeasonDate& d = sim_state().date;
            int32_t ids[2] = {};
            PromoCalendar::Get(ids, d.month, d.week, d.half);
            current_ = ids[slot_];
            if (auto* info = static_cast<PromoInfoScreen*>(GetScreen(info_))) {
                info->SetPromotion(current_, sim_promotion_stock(current_));
            }
            ClearScreenFlags(info_, kAllFlags);
            OpenScreen(info_);
            const Table table =
                TableOfResult(PromoCalendar::Result(d.month, d.week, d.half, slot_));
            // For promotion 19 the half-week's fixture is classified from both clubs, home first,
            // and the matching name is stored as a message argument. This has to precede Guide,
            // which shows the text. Without a fixture the argument is left as it was.
            if (current_ == kDerbyPromotion) {
                int32_t competition = 0;
                if (const FixtureRecord* f = PromoFixtureOf(d.week, d.half, &competition)) {
                    const int32_t derby = sim_match_label(
                        f->home, f->away, sim_club_record(f->home), sim_club_record(f->away));
                    // Slot 0 of the group message tags 30, 32, 80, 84 and 200 read.
                    MessageArgN(MessageTable::GetText(&tables_[kDerbyNames], derby, nullptr), 0);
                }
            }
            Guide(&tables_[table], current_);
            state_ = 4;
            break;
        }
        case 4:
            if (IsMessageAcknowledged()) {
                CloseScreen(info_);
                state_ = 5;
            }
            break;
        case 5:
            // The single panel is reused for both slots, so it must be fully closed before the
            // next slot fills and opens it again.
            if (IsScreenStatus(info_, kClosed)) {
                SetScreenFlags(info_, MenuScreen::kFlagHidden);
                ++slot_;
                state_ = 3;
            }
            break;
        case 6:
            return AreScreensStatus(kClosed) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
