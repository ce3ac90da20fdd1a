/*
 * Builds the card from the current battle's mission data and walks it through opening, waiting for
 * a button and closing. CreateInterface() makes a window part with the card below it and fills in
 * the texts and numbers. opened() starts the window's opening move with the root inactive. Message
 * 2 from the window then makes the root active, which is what lets HandleInput() accept a button,
 * and after the closing move the same message leads to finish(). The root's active flag is
 * therefore the gate for input, and finished_ keeps the farewell messages from being sent twice.
 */
#include "tarn/if/slg/SlgIfMissionConfirm.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/menu/BmIfMissionInfo.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr const char* kFolder = "data/resource/if/slg";
// The order matters: CreateInterface() takes file 0 as the card's sprite, file 1 as its texture
// and file 2 as the digits of the gauge's level. The constructor passes the count 3 along with the
// table.
const SlgIfCardScreen::File kFiles[3] = {
    {19, kFolder, "tnif_mi_confirmation.hsp"},
    {2, kFolder, "tnif_mi_confirmation.htx"},
    {2, "data/resource/if/common", "tnif_num_1016.htx"},
};
constexpr int32_t kWindowSlot = 1;
constexpr int32_t kNumberSlot = 2;
constexpr uint32_t kConditionColour = 0xff4046ffu;
constexpr int32_t kSeOpen = 5;
constexpr int32_t kSeClose = 6;

constexpr const char* kEnemyMorale = BmIfMissionInfo::kEnemyMorale;
constexpr const char* kOwnMorale = BmIfMissionInfo::kOwnMorale;

// Turns a missing text into an empty string, so that a label never receives null.
const char* textOf(uint32_t id) {
    const char* t = IfGetText(id);
    return t ? t : "";
}

// A number part of glyphs cut from `texture` (a surface or a texture object) under `parent`.
void number(IfProduct* owner, int16_t id, SvObject* texture, IfParts* parent, int32_t node,
            int32_t digits, int32_t min, int32_t max, int32_t flags, float pitch, float height,
            int32_t value) {
    // With no parent nothing is allocated, so a caller may pass a part that failed to build.
    auto* n = parent ? new (std::nothrow) IfPartsGlyphNumber(id, owner, nullptr, texture) : nullptr;
    if (!n)
        return;
    n->Attach(parent, node, 0);
    n->SetFormat(digits, min, max, flags);
    n->SetWidth(pitch);
    n->SetHeight(height);
    n->SetValue(value);
}

}  // namespace

// The battle kind is read once here. The card's animation, the condition rows and the gauge all
// follow this stored value and so agree with each other.
SlgIfMissionConfirm::SlgIfMissionConfirm(SlgInterfaceManager* manager)
    : SlgIfCardScreen(manager, 34, kFiles, 3), networkBattle_(SlgIfIsNetworkBattle() ? 1 : 0) {
    SlgInterfaceManager::HoldAreaSelect(1);
}

// Undoes the constructor's hold on the area selection, whichever way the card came to its end.
SlgIfMissionConfirm::~SlgIfMissionConfirm() {
    SlgInterfaceManager::HoldAreaSelect(0);
}

int SlgIfMissionConfirm::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    layout_.MakeSpriteFromResource(GetFileId(0));
    layout_.MakeTextureFromResource(GetFileId(1));
    digits_.MakeTextureFromResource(GetFileId(2));
    window_.MakeSpriteFromSlot(kWindowSlot);
    KdMlxResource* common = SlgIfSlotModel(kNumberSlot);
    // The 8 x 12 digits: the common model's texture 1 (texture 0 holds the map's 7 x 10 count).
    SvObject* numbers = common ? static_cast<SvObject*>(common->GetTexture(1)) : nullptr;
    // All the data and resources the card needs are tested before the first part is made. A
    // failure here leaves GetParts(0) null, the case that opened() and HandleInput() treat as a
    // card without a window.
    const BmBattleInfo* info = BmGetBattleInfo();
    const BmMissionEntry* mission = info ? info->missionEntry : nullptr;
    SvSprite* sprite = layout_.GetSprite();
    SvTextureSurface* texture = layout_.GetTexture();
    // Without the numbers' texture the two numbers draw nothing; the card still shows.
    if (!sprite || !texture || !window_.GetSprite() || !mission || !mission->record ||
        !info->detailedInfo)
        return 0;
    BmIfMenuFactory factory;
    IfPartsFactory* f = &factory;
    IfParts* window = BmIfMakePart(f, 1, 0, this, window_.GetSprite(), nullptr, root, 0, 2);
    if (!window)
        return 0;
    BmIfSetInOut(window);
    // The window stays closed until opened() clears this flag and starts state 1.
    window->SetFlag(kIfClosed);
    IfParts* card = BmIfMakePart(f, 1, 1, this, sprite, texture, window, BmIfNode("CAAA"), 0);
    if (!card)
        return 0;
    BmIfPlayIdle(card, networkBattle_ ? 1 : 0);
    // The third entry is only a filler: the loop picks the rank for i = 2. Ranks 0 to 3 choose
    // their own animation and any other value chooses 4.
    const int32_t pictures[3] = {mission->GetKind(), mission->GetPictureNumber(), -1};
    const int32_t rank = info->result.GetRank();
    for (int32_t i = 0; i < 3; ++i)
        if (IfParts* p =
                BmIfMakePart(f, 1, int16_t(2 + i), this, sprite, texture, card, 0, 1 + i)) {
            BmIfPlayIdle(p, i < 2 ? pictures[i] : rank >= 0 && rank <= 3 ? rank : 4);
            p->SetFlag(kIfLoopState0 | kIfPlaying);
        }
    const int32_t map = SlgIfGetMapNumber();
    const int32_t variant = info->GetMapVariant();
    const int32_t type = BmRd8(mission->record, 7);
    auto text = [&](int16_t id, const char(&node)[5], const char* t) {
        BmIfSetPartText(BmIfMakePart(f, 3, id, this, nullptr, nullptr, card, BmIfNode(node), -1),
                        t);
    };
    text(5, "ABA0", mission->GetName() ? mission->GetName() : "");
    text(6, "BBA0", textOf(uint32_t(704030000 + map)));
    // Each map owns six consecutive text ids, one per variant: map 1 with variant 0 gives
    // 704070001, and map 2 with variant 0 gives 704070007.
    text(7, "FBA0", textOf(uint32_t(704069995 + 6 * map + variant)));
    number(this, 18, numbers, card, BmIfNode("DBAA"), 2, 0, 99, 0, 8.0f, 12.0f,
           BmGetMissionValue(mission));
    text(8, "CBA0", textOf(uint32_t(704150002 + type)));
    number(this, 19, numbers, card, BmIfNode("EBAA"), 2, 1, 99, 0x20, 8.0f, 12.0f,
           mission->record[6]);
    text(16, "AAA0", textOf(704170007u));
    buildConditions(f, card);
    // buildGauge() reads the game info without testing it, so the test has to stay here.
    if (networkBattle_ && BmGetSlgGameInfo())
        buildGauge(f, window);
    SetMain(card);
    return 1;
}

// Fills the rows below the heading that CreateInterface() put on AAA0; line is the offset of the
// next row from that node. With two victory conditions and one defeat condition, an offline card
// uses rows 1 and 2, the defeat heading on 3 and the defeat on 4. A network card puts enemy morale
// on 1, the victories on 2 and 3, the heading on 4, own morale on 5 and the defeat on 6. The
// battle info must exist, as CreateInterface() has checked.
void SlgIfMissionConfirm::buildConditions(IfPartsFactory* f, IfParts* card) {
    const BmBattleInfo* info = BmGetBattleInfo();
    int32_t line = 1;
    auto add = [&](int16_t id, const char* text, bool condition) {
        IfParts* t =
            BmIfMakePart(f, 3, id, this, nullptr, nullptr, card, BmIfNode("AAA0") + line, -1);
        BmIfSetPartText(t, text);
        // Conditions are coloured and indented. The morale rows get the same indent from their
        // callers but keep the default colour.
        if (t && condition) {
            BmIfSetPartTextColour(t, kConditionColour);
            t->SetPosition(12.0f, 0.0f, 0.0f);
        }
        return t;
    };
    const int16_t shift = networkBattle_ ? 1 : 0;
    if (networkBattle_) {
        if (IfParts* t = add(9, kEnemyMorale, false))
            t->SetPosition(12.0f, 0.0f, 0.0f);
        line = 2;
    }
    char buffer[256];
    lines_[0] = lines_[1] = 0;
    // The list ends at the first -1, after five entries, or at the first text that can't be made,
    // so no empty row is left in between. lines_ counts conditions only, without the morale rows.
    for (int32_t i = 0; i < 5 && info->GetVictoryCondition(i) != -1; ++i) {
        if (!IfUtility::GetVictoryText(i, buffer, sizeof buffer))
            break;
        add(int16_t(9 + shift + i), buffer, true);
        ++line;
        ++lines_[0];
    }
    add(17, textOf(704170008u), false);
    if (networkBattle_) {
        ++line;
        if (IfParts* t = add(11, kOwnMorale, false))
            t->SetPosition(12.0f, 0.0f, 0.0f);
        ++line;
    } else {
        ++line;
    }
    for (int32_t j = 0; j < 5 && info->GetDefeatCondition(j) != -1; ++j) {
        if (!IfUtility::GetDefeatText(j, buffer, sizeof buffer))
            break;
        add(int16_t(11 + shift + j), buffer, true);
        ++line;
        ++lines_[1];
    }
}

// Shows the other side's gauge as a level of 20 points each and a remainder. A gauge of 47 gives
// level 2 and frame 7 of part 22; 100 gives level 5 and frame 0. The parts hang on the window, not
// on the card.
void SlgIfMissionConfirm::buildGauge(IfPartsFactory* f, IfParts* window) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t side = SlgGetMySide() == 0 ? 1 : 0;
    const int32_t g = slg->influenceGauges[side];
    const int32_t level = g / 20;
    SvSprite* sprite = layout_.GetSprite();
    SvTextureSurface* texture = layout_.GetTexture();
    const int32_t anchor = BmIfNode("CAAA");
    if (IfParts* p = BmIfMakePart(f, 1, 21, this, sprite, texture, window, anchor, 4))
        BmIfPlayIdle(p, level);
    if (IfParts* p = BmIfMakePart(f, 1, 22, this, sprite, texture, window, anchor, 6))
        p->SetAnimationFrame(float(g % 20));
    IfParts* plate = BmIfMakePart(f, 1, 23, this, sprite, texture, window, anchor, 5);
    if (plate)
        BmIfPlayIdle(plate, level);
    // From 100 on, part 25 takes the place of the level number.
    if (g > 99) {
        BmIfMakePart(f, 1, 25, this, sprite, texture, window, anchor, 7);
    } else if (plate) {
        number(this, 24, digits_.GetTexture(), plate, BmIfNode("AEA0"), 1, 0, 6, 0x80, 10.0f, 16.0f,
               level);
    }
}

void SlgIfMissionConfirm::opened() {
    IfParts* root = GetRoot();
    IfParts* window = GetParts(0);
    if (!window) {
        // Nothing was built: the card takes any face button at once.
        return;
    }
    // Input is refused during the opening move; OnMessage() sets the flag again when the window
    // reports sub 1.
    if (root)
        root->ClearFlag(kIfActive);
    window->ClearFlag(kIfClosed);
    window->SetFlag(kIfPlaying);
    window->SetState(1);
    BmSound::PlaySe(kSeOpen, 0, 1.0f, 0.0f);
}

void SlgIfMissionConfirm::failed() {
    finish(false);
}

// Several paths lead here, so the first call wins. The flag is set before anything is sent, so a
// call that comes back in through one of these messages returns at once. A failed card passes
// false and skips message 26.
void SlgIfMissionConfirm::finish(bool exclusive) {
    if (finished_)
        return;
    finished_ = true;
    if (exclusive) {
        IfMessage release(26);
        sendOwner(&release);
    }
    requestClose();
    if (SlgInterfaceManager* m = manager()) {
        IfMessage back(104);
        back.arg = 30;
        m->OnMessage(nullptr, &back);
    }
}

// Returns 0 while the root is inactive or neither button is pressed, and OnMessage() then passes
// the frame on to the base class.
int SlgIfMissionConfirm::HandleInput(uint32_t pressed) {
    IfParts* root = GetRoot();
    if (!root || !root->HasFlag(kIfActive) || !(pressed & (kBmIfPadCancel | kBmIfPadDecide)))
        return 0;
    IfParts* window = GetParts(0);
    // Cleared before the closing move starts, so that a second press during it can't play the
    // sound or restart state 2.
    root->ClearFlag(kIfActive);
    BmSound::PlaySe(kSeClose, 0, 1.0f, 0.0f);
    // Without a window there is no closing move to wait for, so the screen finishes at once.
    if (!window) {
        finish(true);
        return 1;
    }
    window->SetFlag(kIfPlaying);
    window->SetState(2);
    return 1;
}

int SlgIfMissionConfirm::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            if (HandleInput(BmIfPadPressed()))
                return 1;
            return SlgIfCardScreen::OnMessage(sender, message);
        case 2:
            // Only the window's own reports count here: sub 1 opens the card to input and sub 2
            // finishes it. Message 2 from other parts goes to the base class.
            if (sender && sender == GetParts(0)) {
                if (message->sub == 1) {
                    if (IfParts* root = GetRoot())
                        root->SetFlag(kIfActive);
                    return 1;
                }
                if (message->sub == 2) {
                    finish(true);
                    return 1;
                }
            }
            return SlgIfCardScreen::OnMessage(sender, message);
        default:
            return SlgIfCardScreen::OnMessage(sender, message);
    }
}
