/*
 * Shows one army member in detail: a header, up to four tabs, and a left and a right page that
 * follow the tab and the mode bits. Phase2Begin waits for the icon slots, builds the frame and
 * header, and sends the subject to the owner; message 118 sets the member and fills everything
 * through _updateHeader and _changeTab. _changeTab picks the two pages, builds or refills them
 * with _buildPage and plays them in and out. Row ids carry slot and order numbers, which the
 * detail and input methods read back from the row under the cursor.
 */
#include "tarn/if/menu/BmIfUnitDetail.h"

#include <cstdio>
#include <new>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsCellGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfUtility.h"

namespace {

// Part ids of the frame and header. The tabs are 4 to 7 and their titles 16 to 19; name, job and
// class are 9 to 11, which CreateParts makes in a loop from kName.
constexpr int32_t kFrame = 0, kHeader = 1, kLevelLabel = 2, kValuePlate = 3, kFirstTab = 4,
                  kArrows = 8, kName = 9, kJob = 10, kClass = 11, kFace = 12, kClassIcon = 13,
                  kLevel = 14, kValue = 15, kFirstTitle = 16;
constexpr int32_t kLayoutSlot = 1, kModelSlot = 2, kFirstIconSlot = 114;
constexpr uint32_t kGrey = 0xff969696u, kWhite = 0xffffffffu;
// Row ids carry data: an equipment row's id minus 131 is its slot, and a choice row's id minus
// 4000 is its index. Choice n owns 4000 + n, 9000 + n, 14000 + n and 19000 + n, so the bands stay
// apart for up to 5000 choices and the highest id, 23999, still fits an int16_t.
constexpr int32_t kEquipmentList = 130, kFirstEquipmentRow = 131, kChoiceList = 251,
                  kFirstChoiceRow = 4000, kFirstStock = 14000, kFirstHidden = 19000;
constexpr int32_t kChoiceRows = 6;
constexpr int32_t kPotentialList = 151, kFirstPotentialRow = 152, kBasicList = 25,
                  kVehicleWeaponList = 217, kFirstVehicleWeaponRow = 220;
// An order row's id minus 1000 is the order's number, which _updateSelectionDetail reads back from
// the row under the cursor.
constexpr int32_t kOrderList = 178, kOrderScroll = 182, kOrderMore = 183, kFirstOrderRow = 1000,
                  kFirstOrderName = 3000, kOrders = 40, kOrderRows = 8;
constexpr int32_t kPotentialChoiceList = 259, kPotentialChoiceHeader = 260,
                  kPotentialChoiceScroll = 264;
// Skill i has five parts whose ids lie 20 apart: row 267 + i, icon 287 + i, text 307 + i, mark 327
// + i and number 347 + i.
constexpr int32_t kSkillList = 266, kFirstSkillRow = 267, kFirstSkillIcon = 287,
                  kFirstSkillText = 307, kFirstSkillMark = 327, kFirstSkillNumber = 347,
                  kSkills = 20;

const char* textOf(uint32_t id) {
    // The result is never null: an id without a text gives an empty string.
    const char* t = IfGetText(id);
    return t ? t : "";
}

// The game-information sequence id while a battle runs.
bool inBattle() {
    return BmGameInfoGetWord(kBmGameInfoSequenceId) == 11;
}

// The item detail's fixed labels: "基本効果", "効果", "射程", "所持数" and "範囲効果" in
// Shift-JIS.
constexpr const char* kBasicEffect = "\x8a\xee\x96\x7b\x8c\xf8\x89\xca";
constexpr const char* kEffect = "\x8c\xf8\x89\xca";
constexpr const char* kRange = "\x8e\xcb\x92\xf6";
constexpr const char* kCarried = "\x8f\x8a\x8e\x9d\x90\x94";
constexpr const char* kAreaEffect = "\x94\xcd\x88\xcd\x8c\xf8\x89\xca";
// Row g of the item detail uses ids 53 + g, 63 + g, 73 + g and 83 + g for the row, its label, its
// number and its text.
constexpr int32_t kItemRows = 10, kFirstItemRow = 53, kFirstItemLabel = 63, kFirstItemNumber = 73,
                  kFirstItemText = 83, kItemBacking = 52;

// The weapon's class by its type: 21..23 class 3, 31 and 32 class 4, 33 class 2, others 1;
// no weapon 0.
int32_t weaponClass(const BmWeaponEntry* w) {
    // 0 also covers an entry without a record. _updateItemDetail relies on this: a class above 0
    // means that the weapon and its record can be read without a further test.
    if (!w || !w->record)
        return 0;
    const int32_t type = BmRd32(w->record, 16);
    if (type >= 21 && type <= 23)
        return 3;
    if (type == 31 || type == 32)
        return 4;
    return type == 33 ? 2 : 1;
}

// One row of the item detail: a label (a text id, or a fixed text) and either a number or a
// text (by id).
struct ItemRow {
    // A fixed label wins when it is set; labelId is read when label is null. In the same way
    // isNumber decides whether number or textId is shown.
    uint32_t labelId;
    const char* label;
    bool isNumber;
    int32_t number;
    uint32_t textId;
};

const char* weaponName(const BmWeaponEntry* w) {
    const char* name = w && w->record ? BmRecordText(uint32_t(BmRd32(w->record, 8))) : nullptr;
    return name ? name : "";
}

int32_t weaponIcon(const BmWeaponEntry* w) {
    return w && w->record ? IfUtility::GetWeaponIcon(BmRd32(w->record, 16)) : 0;
}

// Every page's id, the pages kept as containers of their rows.
constexpr int32_t kPages[] = {24, 51, 123, 129, 150, 177, 184, 216, 233, 250, 258, 265};

bool isPage(int32_t id) {
    // _buildPage refuses ids outside this list, and _execMsgPartsEvent uses it to tell a page that
    // has closed from other parts.
    for (int32_t p : kPages)
        if (p == id)
            return true;
    return false;
}

// The model's sprite set of each page.
int32_t pageSet(int32_t id) {
    // Of the ids in kPages, 265 alone reaches the default and gets set 10.
    switch (id) {
        case 24:
            return 3;
        case 51:
            return 4;
        case 123:
            return 5;
        case 129:
        case 150:
        case 177:
            return 6;
        case 184:
            return 7;
        case 216:
        case 233:
            return 8;
        case 250:
        case 258:
            return 9;
        default:
            return 10;
    }
}

}  // namespace

namespace {

IfParts* findLive(IfParts* p, int32_t id) {
    // A released part is cut off with its whole subtree. Otherwise the search goes depth first,
    // and the first match wins.
    if (!p || p->HasFlag(kIfReleased))
        return nullptr;
    if (p->GetId() == id)
        return p;
    for (const IfNodeList::Cell* c = p->GetChildren().GetHead(); c; c = c->next)
        if (IfParts* found = findLive(c->item ? c->item->AsParts() : nullptr, id))
            return found;
    return nullptr;
}

}  // namespace

IfParts* BmIfUnitDetail::part(int32_t id) {
    // The id lookup may give a part that is on its way out while a new one with the same id is
    // already in place. The tree walk then looks for the live one, so callers get a part without
    // the released flag, or null.
    IfParts* p = BmIfPart(this, id);
    if (p && !p->HasFlag(kIfReleased))
        return p;
    IfParts* root = GetRoot();
    if (!root)
        return nullptr;
    for (const IfNodeList::Cell* c = root->GetChildren().GetHead(); c; c = c->next)
        if (IfParts* found = findLive(c->item ? c->item->AsParts() : nullptr, id))
            return found;
    return nullptr;
}

namespace {
const BmIfUnitDetail::BattleHooks* g_battleHooks = nullptr;
}  // namespace

void BmIfUnitDetail::SetBattleHooks(const BattleHooks* hooks) {
    // The table is kept by pointer, not copied, so it must live as long as it is installed. With
    // null the status search finds no status bits and no area conditions.
    g_battleHooks = hooks;
}

// ---- the parts creator ----

IfParts* BmIfUnitDetail::Creator::CreateSprite(const IfPartsDesc& d) {
    // The header's face needs the class that has SetFaceTexture; _updateHeader casts back to it.
    if (d.id == kFace)
        return new (std::nothrow) IfPartsFaceSprite(d.id, d.owner, nullptr, nullptr);
    return new (std::nothrow) BmIfMenuSprite(d.id, d.owner, d.sprite, d.texture);
}

IfParts* BmIfUnitDetail::Creator::CreateNumber(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsFontNumber(d.id, d.owner, d.sprite, d.texture);
}

IfParts* BmIfUnitDetail::Creator::CreateText(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsFontText(d.id, d.owner, nullptr, nullptr);
}

IfParts* BmIfUnitDetail::Creator::CreateListGroup(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsCellGroup(d.id, d.owner, d.sprite, d.texture);
}

IfParts* BmIfUnitDetail::Creator::CreateScrollBar(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsScrollBar(d.id, d.owner, d.sprite, d.texture);
}

// ---- life cycle ----

BmIfUnitDetail::BmIfUnitDetail(IfController* manager, int32_t variant)
    : IfController(manager, manager, 100), variant_(variant) {
    // Phase2Begin sets this flag again once the screen is ready, as do messages 16 and 24.
    ClearFlags(kSkipPhase2);
    if (IfServer* server = IfServer::GetInstance()) {
        server->LoadResources(kFirstIconSlot, kFirstIconSlot + 2);
        // Remembers the request, so that the destructor releases the slots only if this screen
        // asked for them.
        slotsTaken_ = true;
    }
}

BmIfUnitDetail::~BmIfUnitDetail() {
    // The sprite sets are cleared first, as icons_ was made from the slots released below.
    layout_.Clear();
    icons_.Clear();
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kFirstIconSlot, kFirstIconSlot + 2);
}

void BmIfUnitDetail::toOwner(int32_t id) {
    IfMessage m(id);
    m.words[4].i = returnScreen_;
    sendOwner(&m);
}

void BmIfUnitDetail::Phase2Begin() {
    // A step that has to wait returns and is entered again at the next call; the others fall
    // through. A step_ above 3 is also what _setSubject and _enterDetail read as a sign that
    // CreateParts has run.
    switch (step_) {
        case 0:
        case 1:
            step_ = 2;
            [[fallthrough]];
        case 2: {
            IfServer* server = IfServer::GetInstance();
            // CreateParts makes icons_ from these slots, so nothing is built until they are ready.
            if (!server || !server->AreResourcesReady(kFirstIconSlot, kFirstIconSlot + 2))
                return;
            step_ = 3;
            [[fallthrough]];
        }
        case 3: {
            Creator creator;
            CreateParts(&creator);
            IfPlaySe(5);
            // Set after CreateParts, so a subject or mode that arrives earlier is stored without
            // touching the parts.
            step_ = 4;
            [[fallthrough]];
        }
        case 4: {
            // Sends the current subject out as 118, the same message OnMessage takes to set one.
            // step_ is 4 by now, so a 118 that comes back fills the header and the tab's pages. A
            // member without an id (-1) goes by pointer.
            IfMessage subject(118);
            subject.arg = kProductId;
            subject.words[4].i = returnScreen_;
            subject.words[12].i = memberId_;
            if (memberId_ == -1)
                subject.words[13].p = member_;
            sendOwner(&subject);
            step_ = 5;
            [[fallthrough]];
        }
        case 5: {
            IfMessage open(15);
            sendOwner(&open);
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase2);
    }
}

int BmIfUnitDetail::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    // Returns 1 when all parts were made and 0 at the first one that was not. A parent is made
    // before its children, since each child hangs on one of the parent's nodes: root, frame,
    // header, then the header's texts and icons.
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    layout_.MakeSpriteFromSlot(kLayoutSlot);
    icons_.MakeSpriteFromSlot(kFirstIconSlot);
    icons_.MakeTextureFromSlot(kFirstIconSlot + 1);
    SvSprite* model = nullptr;
    SvTextureSurface* modelTexture = nullptr;
    BmIfModelSpriteSet(kModelSlot, 2, &model, &modelTexture);
    IfParts* frame = BmIfMakePart(f, 1, kFrame, this, layout_.GetSprite(), nullptr, root, 0, 2);
    if (!frame)
        return 0;
    BmIfSetInOut(frame);
    // State 1 is the way in; message 16 later moves the frame to state 2 to close the screen.
    frame->SetState(1);
    frame->SetFlag(kIfPlaying);
    IfParts* header =
        BmIfMakePart(f, 1, kHeader, this, model, modelTexture, frame, BmIfNode("CAAA"), 0);
    if (!header)
        return 0;
    if (IfParts* face =
            BmIfMakePart(f, 1, kFace, this, nullptr, nullptr, header, BmIfNode("DAAA"), -1)) {
        face->SetWidth(32.0f);
        face->SetHeight(32.0f);
        face->SetSourceRect(0.0f, 0.0f, 32.0f, 32.0f);
    } else {
        return 0;
    }
    // Each key is four characters and the ending null. The ids count up from kName, so the keys
    // must stay in the order name, job, class.
    const char texts[3][5] = {"AAA0", "BAA0", "CAA2"};
    for (int32_t i = 0; i < 3; ++i)
        if (!BmIfMakePart(f, 3, int16_t(kName + i), this, nullptr, nullptr, header,
                          BmIfNode(texts[i]), -1))
            return 0;
    if (!BmIfMakePart(f, 1, kClassIcon, this, icons_.GetSprite(), icons_.GetTexture(), header,
                      BmIfNode("EAAA"), 11))
        return 0;
    // The cast gives access to SetFormat, and it also turns a part that was not made into null, so
    // one test covers both cases.
    auto* level = dynamic_cast<IfPartsNumber*>(
        BmIfMakePart(f, 2, kLevel, this, nullptr, nullptr, header, BmIfNode("JAAA"), -1));
    if (!level)
        return 0;
    level->SetFormat(2, 1, 99, 0);
    if (!BmIfMakePart(f, 1, kLevelLabel, this, model, modelTexture, header, BmIfNode("JAAA"), 1))
        return 0;
    // The two situations build different parts. In battle, ids 20 to 23 are the condition and
    // status icons and there is no value plate; outside battle the plate exists and the icons do
    // not. _updateHeader finds the plate by id and asks inBattle() before it touches the icons.
    if (inBattle()) {
        // The condition and status icons over sprite set 2 of the battle model, all closed.
        SvSprite* icons = nullptr;
        SvTextureSurface* iconTexture = nullptr;
        BmIfModelSpriteSet(48, 2, &icons, &iconTexture);
        // Icons 22 and 23 share a node, because _updateStatusIcons draws them as a pair.
        static constexpr const char kNodes[4][5] = {"FAAA", "GAAA", "HAAA", "HAAA"};
        static constexpr int32_t kScenes[4] = {0, 2, 3, 4};
        for (int32_t i = 0; i < 4; ++i) {
            IfParts* icon = BmIfMakePart(f, 1, int16_t(20 + i), this, icons, iconTexture, header,
                                         BmIfNode(kNodes[i]), kScenes[i]);
            if (!icon)
                return 0;
            icon->SetFlag(kIfClosed);
        }
    } else {
        IfParts* plate =
            BmIfMakePart(f, 1, kValuePlate, this, model, modelTexture, frame, BmIfNode("CAAA"), 2);
        auto* value = plate
                          ? dynamic_cast<IfPartsNumber*>(BmIfMakePart(
                                f, 2, kValue, this, nullptr, nullptr, plate, BmIfNode("KAAA"), -1))
                          : nullptr;
        if (!value)
            return 0;
        value->SetFormat(1, 1, 9, 0);
    }
    for (int32_t i = 0; i < 4; ++i) {
        // Tab i plays scene i + 3, the same animation number that _switchPage sets, and its title
        // is its child.
        IfParts* tab = BmIfMakePart(f, 1, int16_t(kFirstTab + i), this, model, modelTexture, frame,
                                    BmIfNode("CAAA"), i + 3);
        IfParts* title = tab ? BmIfMakePart(f, 3, int16_t(kFirstTitle + i), this, nullptr, nullptr,
                                            tab, BmIfNode("ABA4"), -1)
                             : nullptr;
        if (!title)
            return 0;
        if (auto* t = dynamic_cast<IfPartsFontText*>(title))
            t->SetFontSize(10.0f);
        // Titles start grey; _switchPage turns the title of the selected tab white.
        BmIfSetPartTextColour(title, kGrey);
    }
    return BmIfMakePart(f, 1, kArrows, this, model, modelTexture, frame, BmIfNode("CAAA"), 7) ? 1
                                                                                              : 0;
}

// ---- the member and the header ----

BmIfTabSubject BmIfUnitDetail::subject() const {
    return member_ ? BmIfTabSubjectOf(*member_, BmGetMissionId()) : BmIfTabSubject{};
}

void BmIfUnitDetail::_setSubject(const IfMessage& m) {
    returnScreen_ = m.words[4].i;
    memberId_ = m.words[12].i;
    // The member is held by pointer, not copied. With an id it is looked up in the army and may
    // come out null; with -1 the pointer in the message is taken as it is, so that member must
    // outlive its use here.
    if (memberId_ != -1) {
        BmArmyInfo* army = BmGetArmyInfo();
        if (!army)
            return;
        member_ = army->GetMemberList().FindMemberById(memberId_);
    } else {
        member_ = static_cast<BmMember*>(const_cast<void*>(m.words[13].p));
    }
    // Before step 4, or when no member was found, the subject is stored and nothing on the screen
    // changes.
    if (step_ > 3 && member_) {
        _updateHeader();
        _changeTab(tab_, true);
    }
}

void BmIfUnitDetail::_updateHeader() {
    IfParts *face = part(kFace), *name = part(kName), *job = part(kJob), *cls = part(kClass),
            *icon = part(kClassIcon), *label = part(kLevelLabel), *level = part(kLevel);
    // The seven parts are tested together because the code below uses them without a further test.
    if (!member_ || !face || !name || !job || !cls || !icon || !label || !level)
        return;
    BmMember& m = *member_;
    const BmIfTabSubject s = subject();
    // The face of the record's number (character, or vehicle).
    if (auto* own = dynamic_cast<IfPartsFaceSprite*>(face))
        own->SetFaceTexture(m.IsVehicle() ? 1 : 0, s.recordWord);
    char line[128];
    const char* first = m.IsVehicle() ? m.Vehicle().GetName(0) : m.Char().GetName(0);
    const char* second = m.IsVehicle() ? m.Vehicle().GetName(1) : m.Char().GetName(1);
    // A second name is joined to the first with text 704160015 between them; a null or empty one
    // leaves the first name alone, so no joiner trails behind it. snprintf cuts the line to the
    // 127 bytes that fit before the ending null.
    if (second && *second)
        std::snprintf(line, sizeof line, "%s%s%s", first ? first : "", textOf(704160015), second);
    else
        std::snprintf(line, sizeof line, "%s", first ? first : "");
    BmIfSetPartText(name, line);
    if (m.IsVehicle()) {
        // Kind -1 gives text 704160004 as the job and hides the class text. Kind 0 gives 704160005
        // in both places.
        const int32_t kind = m.Vehicle().GetModelKind();
        BmIfSetPartText(job, textOf(uint32_t(704160005 + kind)));
        if (kind != -1) {
            cls->ClearFlag(kIfNoDraw);
            BmIfSetPartText(cls, textOf(uint32_t(704160005 + kind)));
        } else {
            cls->SetFlag(kIfNoDraw);
        }
    } else {
        // A character's job text is the name of its arms kind, found by country and class id; its
        // class text is not drawn.
        const BmArmsKindEntry* arms = BmGetArmsKind(m.Char().GetCountryId(), m.GetClassId());
        const char* armsName =
            arms && arms->record ? BmRecordText(uint32_t(BmRd32(arms->record, 24))) : nullptr;
        BmIfSetPartText(job, armsName ? armsName : "");
        cls->SetFlag(kIfNoDraw);
    }
    icon->SetAnimation(11, IfUtility::GetMemberIcon(&m));
    // The stored level counts from 0, so level 0 shows as 1. For other members the number and its
    // label close together.
    if (m.IsCharacter()) {
        level->SetUserValue(m.GetLevel() + 1);
        BmIfOpenPart(level);
        BmIfOpenPart(label);
    } else {
        BmIfClosePart(level);
        BmIfClosePart(label);
    }
    // Outside battle the value plate shows byte 29 of the character record when above 0.
    if (IfParts* plate = part(kValuePlate)) {
        const BmCharacterEntry* c = m.IsCharacter() ? m.Char().GetCharacter() : nullptr;
        // A member that is no character, or has no record, gives 0 and so closes the plate.
        const int32_t value = c && c->record ? BmRd8(c->record, 29) : 0;
        IfParts* number = part(kValue);
        if (value > 0 && number) {
            number->SetUserValue(value);
            BmIfOpenPart(plate);
            BmIfOpenPart(number);
        } else {
            plate->SetFlag(kIfClosed);
            if (number)
                number->SetFlag(kIfClosed);
        }
    }
    // The titles are in tab order. Text 704160009 appears in both tables: it is tab 1 of a
    // character and tab 3 of a vehicle.
    static constexpr uint32_t kCharTitles[4] = {704160008, 704160009, 704160010, 704160011};
    static constexpr uint32_t kVehicleTitles[4] = {704160012, 704160013, 704160014, 704160009};
    for (int32_t i = 0; i < 4; ++i) {
        IfParts* tab = part(kFirstTab + i);
        if (!tab)
            continue;
        if (BmIfTabAvailable(s, i)) {
            tab->ClearFlag(kIfClosed);
            BmIfSetPartText(part(kFirstTitle + i),
                            textOf(s.vehicle ? kVehicleTitles[i] : kCharTitles[i]));
        } else {
            tab->SetFlag(kIfClosed);
        }
    }
    if (IfParts* arrows = part(kArrows)) {
        // Closed when there is no second tab to go to. _changeTab hides the arrows with the
        // no-draw flag instead, so the two reasons do not undo each other.
        if (BmIfTabCount(s) < 2)
            arrows->SetFlag(kIfClosed);
        else
            arrows->ClearFlag(kIfClosed);
    }
    if (inBattle())
        _updateStatusIcons();
}

void BmIfUnitDetail::_updateStatusIcons() {
    IfParts* icons[4];
    for (int32_t i = 0; i < 4; ++i)
        if (!(icons[i] = part(20 + i)))
            return;
    // Keeps the icon's animation, changes the motion within it and opens the icon.
    auto show = [](IfParts* icon, int32_t motion) {
        icon->SetAnimation(icon->GetAnimation(), motion);
        icon->ClearFlag(kIfClosed);
    };
    // The condition: 0 for status bit 8, 3 for bit 0x10, else 1 (the member's own down byte
    // has no accessor here, so its "down" and closed cases do not arise).
    const uint32_t status = member_->GetSaveStatus();
    show(icons[0], (status & 0x8) ? 0 : (status & 0x10) ? 3 : 1);
    // The other three close first, so a member without a status shows the condition alone.
    for (int32_t i = 1; i < 4; ++i)
        icons[i]->SetFlag(kIfClosed);
    const uint32_t mask =
        g_battleHooks && g_battleHooks->statusBits ? g_battleHooks->statusBits(member_) : 0;
    // Walks a ring of 64 places from the last one shown: 0 to 31 are status bits, 32 to 39 area
    // conditions, and 40 to 63 hold nothing. Starting at the stored place keeps a status that
    // still holds; once it has gone, the next one round the ring is taken. With 5 stored and bit
    // 22 the only one set, the walk passes 5 to 21, shows 22 and stores it.
    for (int32_t tries = 0; tries < 64; ++tries) {
        const int32_t g = (statusPosition_ + tries) % 64;
        if (g < 32) {
            if (!(mask & (1u << g)))
                continue;
            // Bits 0 to 21 are drawn by the pair: bit 7 gives motions 7 % 2 = 1 and 7 / 2 = 3.
            // Bits 22 to 31 use the single icon, with motion 0 from bit 25 on.
            if (g <= 21) {
                show(icons[2], g % 2);
                show(icons[3], g / 2);
            } else {
                show(icons[1], g == 22 ? 7 : g == 23 ? 8 : g == 24 ? 6 : 0);
            }
            statusPosition_ = g;
            return;
        }
        if (g >= 40)
            continue;
        // The hook is asked with 0 to 7. Without it -1 stands for no condition; icons 9 and 10 are
        // passed over in the same way.
        const int32_t f = g_battleHooks && g_battleHooks->areaConditionIcon
                              ? g_battleHooks->areaConditionIcon(g - 32)
                              : -1;
        if (f == -1 || f == 9 || f == 10)
            continue;
        show(icons[1], f);
        // Icon 3, 4 or 5 also brings in the pair: motions 1 and 6 for icon 4, motions 1 and 3 for
        // the other two.
        if (f == 3 || f == 5 || f == 4) {
            show(icons[2], 1);
            show(icons[3], f == 4 ? 6 : 3);
        }
        statusPosition_ = g;
        return;
    }
}

// ---- tabs and pages ----

void BmIfUnitDetail::_changeTab(int32_t tab, bool animate) {
    if (!member_)
        return;
    const BmIfTabSubject s = subject();
    // The wanted tab is checked against the member before anything switches; a negative result
    // means there is no tab to show, and the screen stays as it is.
    tab = BmIfTabOrFirst(s, tab);
    if (tab < 0)
        return;
    const BmIfTabPages pages = BmIfTabPagesFor(s, tab, modes_);
    if (IfParts* arrows = part(kArrows)) {
        if (pages.arrows)
            arrows->ClearFlag(kIfNoDraw);
        else
            arrows->SetFlag(kIfNoDraw);
    }
    // The old tab leaves before the new one enters. tab_, leftPage_ and rightPage_ are stored
    // after both calls, because _switchPage compares the new pages with the stored ones. With tab
    // equal to tab_, as on a change of mode, both calls act on one tab and the second leaves it
    // selected.
    _switchPage(tab_, false, pages.left, pages.right, animate);
    _switchPage(tab, true, pages.left, pages.right, animate);
    _showSection(pages.right);
    tab_ = tab;
    leftPage_ = int16_t(pages.left);
    rightPage_ = int16_t(pages.right);
}

void BmIfUnitDetail::_switchPage(int32_t tab, bool select, int32_t left, int32_t right,
                                 bool animate) {
    if (IfParts* t = part(kFirstTab + tab))
        t->SetAnimation(tab + 3, select ? 0 : 1);
    BmIfSetPartTextColour(part(kFirstTitle + tab), select ? kWhite : kGrey);
    // On select both pages are built (or found again) and filled for the member.
    if (select) {
        // Pages are built before the states are set below, so that part(id) can find one shown for
        // the first time. When left and right are the same page, it is built once.
        _buildPage(left);
        if (right != left)
            _buildPage(right);
    }
    const int32_t pages[2][2] = {{left, leftPage_}, {right, rightPage_}};
    for (const auto& [shown, stored] : pages) {
        // A page that stays keeps its state and does not play again. Going from pages 24 and 129
        // to 51 and 129, the first call sends 24 to state 2, the second brings 51 to state 1, and
        // both pass over 129.
        if (shown == stored)
            continue;
        const int32_t id = select ? shown : stored;
        IfParts* page = id == -1 ? nullptr : part(id);
        if (!page)
            continue;
        page->SetLocator(BmIfNode("GAAA"), -1);
        page->SetAnimation(6);
        if (animate)
            page->SetFlag(kIfPlaying);
        if (select)
            page->ClearFlag(kIfClosed);
        // State 1 is the way in. The end of state 2 reaches _execMsgPartsEvent, which releases the
        // page.
        page->SetState(select ? 1 : 2);
    }
}

void BmIfUnitDetail::_showSection(int32_t rightPage) {
    const BmIfPageSection section = BmIfPageSectionOf(rightPage);
    IfParts* list = section.list == -1 ? nullptr : part(section.list);
    IfParts* mark = section.mark == -1 ? nullptr : part(section.mark);
    // A right page without a list leaves the main part as it is.
    if (!list)
        return;
    // While the section's mode bit is set, its list is the main part and the cursor mark sits on
    // the selected row. Otherwise the root becomes the main part again and the mark closes.
    if (modes_ & section.modeBit) {
        SetMain(list);
        moveCursorMark(section.list, section.mark);
        BmIfOpenPart(mark);
    } else {
        SetMain(GetRoot());
        BmIfClosePart(mark);
    }
}

IfParts* BmIfUnitDetail::makePage(int32_t id) {
    Creator creator;
    // A page starts as an empty container under the frame, closed until _switchPage brings it in.
    IfParts* page = BmIfMakePart(&creator, 1, int16_t(id), this, layout_.GetSprite(), nullptr,
                                 part(kFrame), BmIfNode("CAAA"), 2);
    if (!page)
        return nullptr;
    BmIfSetInOut(page);
    page->SetFlag(kIfClosed);
    return page;
}

void BmIfUnitDetail::_buildPage(int32_t id) {
    if (!isPage(id))
        return;
    IfParts* page = part(id);
    if (page) {
        // Kept for reuse: a page on its way out comes back.
        page->ClearFlag(kIfReleased);
        // A page that is closing is turned round to state 1, since the end of state 2 would
        // release it with its rows.
        if (page->GetState() == 2)
            page->SetState(1);
    } else {
        page = makePage(id);
    }
    // The methods below read member_ without a test of their own, so none of them may run without
    // a member.
    if (!page || !member_)
        return;
    if (IfParts* root = GetRoot())
        root->SetFlag(kIfPlaying);
    // Filling runs on every call, also for a page that already exists, so its rows follow a new
    // member or mode.
    if (id == 24) {
        buildBasicPage(page);
        fillBasic();
    } else if (id == 129) {
        fillEquipment(page);
    } else if (id == 250) {
        fillChoices(page);
    } else if (id == 51) {
        buildItemPage(page);
        _updateItemDetail(rightIndex());
    } else if (id == 150) {
        fillPotentials(page);
    } else if (id == 216) {
        fillVehicleWeapons(page);
    } else if (id == 177) {
        fillOrders(page);
    } else if (id == 258) {
        fillPotentialChoices(page);
    } else if (id == 265) {
        fillSkills(page);
    } else if (id == 123) {
        buildSelectionPage(page);
        _updateSelectionDetail();
    }
}

// The list of a page, made the first time (a cell group over the page's model set).
static IfParts* pageList(BmIfUnitDetail* screen, IfParts* page, int32_t listId, int32_t pageId) {
    // Searches below this page and not through part(), so the list that is reused belongs to this
    // page.
    IfParts* list = findLive(page, listId);
    if (list)
        return list;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(2, pageSet(pageId), &sprite, &texture);
    BmIfUnitDetail::Creator creator;
    return BmIfMakePart(&creator, 4, int16_t(listId), screen, sprite, texture, page, 0, -1);
}

// Releases every row of a list; its first row and cursor go back to 0.
static void emptyList(IfPartsGroup* list) {
    // Goes from the last row to the first, so a removal cannot shift a row still to be visited.
    // The row leaves the list before its tree is released.
    for (int32_t i = list->GetEntryCount() - 1; i >= 0; --i)
        if (IfParts* row = list->GetEntryPart(i)) {
            list->RemoveChild(row);
            BmIfReleaseTree(row);
        }
    list->SetTop(0);
    list->SetSelected(0);
}

void BmIfUnitDetail::fillEquipment(IfParts* page) {
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kEquipmentList, 129));
    if (!list)
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, 6, &sprite, &texture);
    Creator creator;
    int32_t added = 0;
    // Rows 0 to 4 are the weapon slots and row 5 is the clothes. Empty ones stay out of the list,
    // but the ids do not move: with weapons in slots 0 and 3 the second entry is row 134, and 134
    // - 131 = 3 gives the slot back.
    for (int32_t i = 0; i < 6; ++i) {
        IfParts* row = part(kFirstEquipmentRow + i);
        if (!row) {
            row = BmIfMakePart(&creator, 1, int16_t(kFirstEquipmentRow + i), this, sprite, texture,
                               page, 0, 1);
            if (!row)
                return;
            // Row i has its icon at 137 + i and its name at 143 + i.
            BmIfMakePart(&creator, 1, int16_t(137 + i), this, nullptr, nullptr, row,
                         BmIfNode("ABAA"), 0);
            BmIfMakePart(&creator, 3, int16_t(143 + i), this, nullptr, nullptr, row,
                         BmIfNode("BBA0"), -1);
        }
        const BmWeaponEntry* weapon = i < 5 ? member_->GetWeapon(i) : nullptr;
        const bool clothes = i == 5 && BmIfHasClothes(*member_);
        // Every row goes back under the page; the shown ones join the list in order.
        row->Attach(page, 0, 0);
        if (!weapon && !clothes) {
            row->SetFlag(kIfClosed);
            continue;
        }
        row->ClearFlag(kIfClosed);
        list->AddChild(row);
        // The clothes row has the fixed icon 14 and an empty name.
        if (IfParts* icon = part(137 + i))
            icon->SetAnimation(0, weapon ? weaponIcon(weapon) : 14);
        BmIfSetPartText(part(143 + i), weapon ? weaponName(weapon) : "");
        ++added;
    }
    // The window is as high as the number of rows added. Top and cursor go back to 0, since the
    // old cursor could lie past the end of a shorter list.
    list->SetVisibleRows(added);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
}

void BmIfUnitDetail::fillChoices(IfParts* page) {
    // The edited slot's weapon chooses the weapon list, the clothes row the clothes list.
    const bool weapon = editedSlot_ >= 0 && editedSlot_ <= 4 && member_->GetWeapon(editedSlot_);
    const bool clothes = editedSlot_ == kBmIfClothesRow && BmIfHasClothes(*member_);
    if (!weapon && !clothes)
        return;
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kChoiceList, 250));
    if (!list)
        return;
    // The list is emptied and made again for the slot.
    emptyList(list);
    std::vector<BmIfChoice> choices;
    if (weapon)
        BmIfWeaponChoices(*member_, editedSlot_, choices);
    else
        BmIfClothesChoices(*member_, choices);
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, 9, &sprite, &texture);
    Creator creator;
    // The id of what the slot holds now, used below to mark the matching choice. For clothes it
    // comes from word4 of the save.
    const int32_t current =
        weapon ? member_->GetWeaponId(editedSlot_) : int32_t(member_->GetSave()->word4);
    for (size_t n = 0; n < choices.size(); ++n) {
        const BmIfChoice& c = choices[n];
        const int16_t i = int16_t(n);
        IfParts* row = BmIfMakePart(&creator, 1, int16_t(kFirstChoiceRow + i), this, sprite,
                                    texture, nullptr, 0, 1);
        if (!row)
            return;
        list->AddChild(row);
        char name[96];
        // Clothes records give their name no place: the level alone.
        std::snprintf(name, sizeof name, "%s Lv%d",
                      weapon ? weaponName(BmGetWeaponEntry(c.number)) : "", int(c.level));
        BmIfSetPartText(BmIfMakePart(&creator, 3, int16_t(9000 + i), this, nullptr, nullptr, row,
                                     BmIfNode("ACA0"), -1),
                        name);
        if (auto* stock = dynamic_cast<IfPartsNumber*>(
                BmIfMakePart(&creator, 2, int16_t(kFirstStock + i), this, nullptr, nullptr, row,
                             BmIfNode("BCA2"), -1))) {
            // The stock is the number's upper limit and the free count its value.
            // decideOrCancelInEdit reads that value back and refuses a choice with fewer than 1
            // free.
            stock->SetFormat(2, 0, c.stock, 0x84);
            stock->SetUserValue(c.free);
        }
        if (auto* hidden = dynamic_cast<IfPartsNumber*>(BmIfMakePart(
                &creator, 2, int16_t(kFirstHidden + i), this, nullptr, nullptr, row, 0, -1))) {
            // This number stays closed and carries the choice itself: the level as its value and
            // the item number as its spare word. The preview and the confirming press both find it
            // by the row's index.
            hidden->SetFormat(9, 0, 999999999, 0);
            hidden->SetUserValue(c.level);
            hidden->SetSpare(uint32_t(c.number));
            hidden->SetFlag(kIfClosed);
        }
        // Number and level are compared together as one id, so the item's other levels get no
        // mark.
        if (IfUtility::MakeWeaponId(c.number, c.level) == current)
            BmIfMakePart(&creator, 1, 256, this, sprite, texture, row, BmIfNode("CCAA"), 5);
    }
    const int32_t rows = int32_t(choices.size());
    // Six rows show at most: 4 choices give a window of 4, 9 choices a window of 6.
    list->SetVisibleRows(rows < kChoiceRows ? rows : kChoiceRows);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
}

int32_t BmIfUnitDetail::rightIndex() const {
    // Turns the right page into the index the detail methods work with. _updateItemDetail accepts
    // 4 and 8, and 5 makes _updateSelectionDetail read the potentials. Pages 250 and 258 share the
    // index of 129 and 150.
    switch (rightPage_) {
        case 129:
        case 250:
            return 4;
        case 150:
        case 258:
            return 5;
        case 177:
            return 6;
        case 184:
            return 7;
        case 216:
            return 8;
        case 233:
            return 9;
        default:
            return 0;
    }
}

void BmIfUnitDetail::buildItemPage(IfParts* page) {
    // The backing marks the page as built. part() passes over a released one, so a page made anew
    // gets its own rows.
    if (part(kItemBacking))
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(51), &sprite, &texture);
    Creator creator;
    IfParts* backing = BmIfMakePart(&creator, 4, kItemBacking, this, sprite, texture, page, 0, 0);
    if (!backing)
        return;
    for (int32_t g = 0; g < kItemRows; ++g) {
        IfParts* row = BmIfMakePart(&creator, 1, int16_t(kFirstItemRow + g), this, sprite, texture,
                                    backing, 0, 1);
        if (!row)
            return;
        // Rows start closed; _updateItemDetail opens as many as it fills.
        row->SetFlag(kIfClosed);
        BmIfMakePart(&creator, 3, int16_t(kFirstItemLabel + g), this, nullptr, nullptr, row,
                     BmIfNode("ABA0"), -1);
        // Number and text hang on the same node, so _updateItemDetail draws one of them and hides
        // the other.
        if (auto* n = dynamic_cast<IfPartsNumber*>(
                BmIfMakePart(&creator, 2, int16_t(kFirstItemNumber + g), this, nullptr, nullptr,
                             row, BmIfNode("BBA2"), -1)))
            n->SetFormat(4, 0, 9999, 0x90);
        BmIfMakePart(&creator, 3, int16_t(kFirstItemText + g), this, nullptr, nullptr, row,
                     BmIfNode("BBA2"), -1);
    }
}

int BmIfUnitDetail::_updateItemDetail(int32_t index) {
    if (!member_ || !(modes_ & kBmIfDetailMode))
        return 0;
    BmMember& m = *member_;
    int32_t list = -1, first = 0;
    // Index 4 reads the equipment list, or the choice list while editing, and index 8 the
    // vehicle's weapons. Any other index returns 0 before a part is changed.
    if (index == 4) {
        list = (modes_ & kBmIfEditMode) ? kChoiceList : kEquipmentList;
        first = kFirstEquipmentRow;
    } else if (index == 8) {
        list = 217;
        first = 220;
    } else {
        return 0;
    }
    auto* group = dynamic_cast<IfPartsGroup*>(part(list));
    IfParts* row = group ? group->GetEntryPart(group->GetSelected()) : nullptr;
    // While editing, the slot is the edited one, since a choice row's id tells nothing about
    // slots. Otherwise it comes from the row's id; with no row under the cursor it is 0.
    int32_t slot = list == kChoiceList ? editedSlot_ : (row ? row->GetId() - first : 0);
    // The edit preview: the choice under the cursor stands in the slot while the rows fill.
    BmIfChoicePreview* preview = nullptr;
    if (list == kChoiceList && row) {
        IfParts* hidden = part(kFirstHidden + (row->GetId() - kFirstChoiceRow));
        if (hidden) {
            // Packs a choice into one word: the level in bits 11 to 14 and the number in bits 0 to
            // 10. Level 2 of number 5 gives 4096 + 5 = 4101. A level of 16 or more would lose its
            // upper bits to the mask. decideOrCancelInEdit packs in the same way, so the preview
            // matches what a confirming press stores.
            const int32_t word =
                ((hidden->GetUserValue() << 11) & 0x7fff) | (int32_t(hidden->GetSpare()) & 0x7ff);
            // If this allocation fails, the rows describe the item the slot holds now.
            preview = new (std::nothrow) BmIfChoicePreview(m, slot, word);
        }
    }
    // Read after the preview is in place, so the weapon, its level and the figures below are those
    // of the choice. Slot 5, the clothes row, gives no weapon here.
    const BmWeaponEntry* weapon = slot >= 0 && slot <= 4 ? m.GetWeapon(slot) : nullptr;
    const int32_t level = weapon ? m.Slot(slot).level : 0;
    std::vector<ItemRow> rows;
    // These three build the rows: a number or a text under a label id, or either of them under a
    // fixed label.
    auto number = [](uint32_t label, int32_t v) { return ItemRow{label, nullptr, true, v, 0}; };
    auto text = [](uint32_t label, uint32_t id) { return ItemRow{label, nullptr, false, 0, id}; };
    auto fixed = [](const char* label, bool isNumber, int32_t v, uint32_t id) {
        return ItemRow{0, label, isNumber, v, id};
    };
    const uint32_t areaText =
        weapon && weapon->record && weapon->record[28] ? 704160003 : 704160004;
    // A special effect text needs bit 0x4 of the record's word at 84 and a display kind other than
    // -1: kind 3 gives 704160065. Otherwise the row reads text 704160001.
    const uint32_t effectText = weapon && weapon->record && (BmRd32(weapon->record, 84) & 0x4) &&
                                        m.Slot(slot).displayKind != -1
                                    ? uint32_t(704160062 + m.Slot(slot).displayKind)
                                    : 704160001;
    switch (weaponClass(weapon)) {
        case 0: {
            // An empty vehicle weapon slot adds no rows, which closes the backing further down.
            // With index 4 the absence of a weapon brings up the armour rows instead.
            if (index == 8)
                break;
            auto armor = [&](int32_t d) {
                // Base and bonus are added before the cut to a whole number: 10.75 and 2 give 12.
                const float base = m.IsVehicle() ? m.Vehicle().GetArmor(d) : m.Char().GetArmor(d);
                return int32_t(base + m.GetArmorBonus(d));
            };
            // Without a clothes entry the rank counts as 4, so the text is 704160105, the same one
            // the weapon rows use for no grade.
            const BmClothesEntry* clothes =
                BmIfHasClothes(m) ? BmGetClothes(m.Char().GetClothes().id) : nullptr;
            const int32_t clothesLevel = m.IsCharacter() ? m.Char().GetClothes().level : 0;
            rows = {number(704160031, armor(0)), number(704160032, armor(1)),
                    number(704160033, armor(2)),
                    text(704160057,
                         uint32_t(704160101 + (clothes ? clothes->GetRank3(clothesLevel) : 4))),
                    text(704160058,
                         uint32_t(704160101 + (clothes ? clothes->GetRank4(clothesLevel) : 4)))};
            break;
        }
        case 1:
        case 2: {
            // Class 2 shows the laid mines from the game information under their own label, or 0
            // without that information. Class 1 shows the count in the slot.
            const bool mines = weaponClass(weapon) == 2;
            BmSlgGameInfo* slg = BmGetSlgGameInfo();
            rows = {number(704160045, int32_t(m.GetPowerVsPerson(slot))),
                    number(704160046, int32_t(m.GetPowerVsArmor(slot))),
                    number(704160047, 100 - int32_t(weapon->GetSpread(level))),
                    number(704160048, int32_t(m.GetProperRange(slot))),
                    number(704160049, m.GetShotsPerAttack(slot)),
                    number(mines ? 704160054 : 704160050,
                           mines ? (slg ? slg->laidMines[0] : 0) : m.GetWeaponCount(slot)),
                    text(704160051, areaText),
                    // The weapon record gives the grade no place: the no-grade text.
                    text(704160053, 704160105)};
            // For characters this is the ninth row, still within the ten that buildItemPage makes.
            if (m.IsCharacter())
                rows.push_back(text(704160052, effectText));
            break;
        }
        case 3:
            rows = {fixed(kBasicEffect, false, 0, 704160088), fixed(kEffect, false, 0, effectText),
                    fixed(kRange, true, int32_t(m.GetProperRange(slot)), 0),
                    fixed(kCarried, true, m.GetWeaponCount(slot), 0),
                    fixed(kAreaEffect, false, 0, areaText)};
            break;
        // Class 4 is what remains, as weaponClass gives 0 to 4. The power at 86 is shown as one of
        // three texts: 100 gives 704160089, 101 and 250 give 704160090, and 251 gives 704160091.
        default: {
            const int32_t power = BmRd16(weapon->record, 86);
            rows = {text((BmRd32(weapon->record, 84) & 0x2000) ? 704160056 : 704160055,
                         power <= 100   ? 704160089
                         : power <= 250 ? 704160090
                                        : 704160091),
                    number(704160048, int32_t(m.GetProperRange(slot))),
                    number(704160050, m.GetWeaponCount(slot)), text(704160051, areaText)};
            break;
        }
    }
    // The rows now hold plain numbers and text ids, so the preview is no longer needed and the
    // slot can have its own item back. There is no return between making the preview and this
    // line.
    delete preview;
    const int32_t shown = int32_t(rows.size());
    for (int32_t g = 0; g < kItemRows; ++g) {
        IfParts* r = part(kFirstItemRow + g);
        if (!r)
            return 0;
        // Rows past the filled ones close, so nothing stays from an item with more rows.
        if (g >= shown) {
            r->SetFlag(kIfClosed);
            continue;
        }
        const ItemRow& row = rows[size_t(g)];
        r->ClearFlag(kIfClosed);
        BmIfSetPartText(part(kFirstItemLabel + g), row.label ? row.label : textOf(row.labelId));
        IfParts* n = part(kFirstItemNumber + g);
        IfParts* t = part(kFirstItemText + g);
        if (!n || !t)
            return 0;
        // Both flags are written each time, because the same row may have held the other kind for
        // the item before.
        if (row.isNumber) {
            n->SetUserValue(row.number);
            n->ClearFlag(kIfNoDraw);
            t->SetFlag(kIfNoDraw);
        } else {
            BmIfSetPartText(t, textOf(row.textId));
            t->ClearFlag(kIfNoDraw);
            n->SetFlag(kIfNoDraw);
        }
    }
    if (IfParts* backing = part(kItemBacking)) {
        // The backing's motion follows the row count: one row plays motion 0 and nine rows play
        // motion 8.
        if (shown == 0) {
            backing->SetFlag(kIfClosed);
        } else {
            backing->ClearFlag(kIfClosed);
            backing->SetAnimation(0, shown - 1);
        }
    }
    return 1;
}

void BmIfUnitDetail::buildBasicPage(IfParts* page) {
    // These parts are made once per page; fillBasic rewrites their contents.
    if (part(kBasicList))
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(24), &sprite, &texture);
    Creator creator;
    auto* list = dynamic_cast<IfPartsGroup*>(
        BmIfMakePart(&creator, 4, kBasicList, this, sprite, texture, page, 0, -1));
    if (!list)
        return;
    // Nine keys for nine entries, which are added below in the same order: four values, the title
    // at index 4 and four bond lines.
    static constexpr const char kKeys[9][5] = {"AAAA", "BAAA", "CAAA", "DAAA", "ABA0",
                                               "EAAA", "FAAA", "GAAA", "HAAA"};
    for (int32_t k = 0; k < 9; ++k)
        list->SetRowKey(k, BmIfNode(kKeys[k]));
    for (int32_t i = 0; i < 4; ++i) {
        // Value row 26 + i has its label at 35 + i and its number at 39 + i, where fillBasic looks
        // them up.
        IfParts* row =
            BmIfMakePart(&creator, 1, int16_t(26 + i), this, sprite, texture, nullptr, 0, 1);
        if (!row)
            return;
        list->AddChild(row);
        BmIfMakePart(&creator, 3, int16_t(35 + i), this, nullptr, nullptr, row, BmIfNode("ACA0"),
                     -1);
        if (auto* n = dynamic_cast<IfPartsNumber*>(BmIfMakePart(
                &creator, 2, int16_t(39 + i), this, nullptr, nullptr, row, BmIfNode("BCA2"), -1)))
            n->SetFormat(4, 0, 9999, 0xa0);
    }
    IfParts* title = BmIfMakePart(&creator, 3, 30, this, nullptr, nullptr, nullptr, 0, -1);
    if (!title)
        return;
    list->AddChild(title);
    BmIfSetPartText(title, textOf(704160060));
    for (int32_t j = 0; j < 4; ++j) {
        IfParts* row =
            BmIfMakePart(&creator, 1, int16_t(31 + j), this, sprite, texture, nullptr, 0, 2);
        if (!row)
            return;
        list->AddChild(row);
        BmIfMakePart(&creator, 1, int16_t(43 + j), this, icons_.GetSprite(), icons_.GetTexture(),
                     row, BmIfNode("CCAA"), 11);
        BmIfMakePart(&creator, 3, int16_t(47 + j), this, nullptr, nullptr, row, BmIfNode("DCA0"),
                     -1);
    }
    list->SetVisibleRows(9);
    list->Relayout();
}

namespace {

// A character member's own number for the bonds: its record's second word, or its first when
// the second is -1 (-1 for others).
int32_t bondNumber(const BmMember& m) {
    const BmCharacterEntry* c = m.IsCharacter() ? m.Char().GetCharacter() : nullptr;
    if (!c || !c->record)
        return -1;
    const int32_t second = BmRd32(c->record, 4);
    return second != -1 ? second : BmRd32(c->record, 0);
}

}  // namespace

void BmIfUnitDetail::fillBasic() {
    BmMember& m = *member_;
    const bool vehicle = m.IsVehicle();
    const int32_t arms = m.GetClassId();
    // Characters with class id 18 to 20 or 28 to 34 get -1 in place of a shooting value. Vehicles
    // get it too, but their rows below do not use it.
    const bool noShot = (arms >= 18 && arms <= 20) || (arms >= 28 && arms <= 34);
    const int32_t shooting =
        vehicle || noShot ? -1 : int32_t(m.Char().GetShooting() + m.GetShotBonus());
    const int32_t avoidance = vehicle ? 0 : int32_t(m.Char().GetAvoidance(0) + m.GetAvoidBonus(0));
    const int32_t maxHp = vehicle ? m.Vehicle().GetMaxHp() : m.Char().GetMaxHp();
    // The first two rows have the same labels for both kinds. In the last two, label and value
    // change together for a vehicle.
    const struct {
        uint32_t label;
        int32_t value;
    } rows[4] = {
        {704160026, m.GetHp()},
        {704160027, maxHp},
        {vehicle ? 704160029u : 704160047u, vehicle ? m.Vehicle().GetIconKind() : shooting},
        {vehicle ? 704160030u : 704160028u, vehicle ? m.Vehicle().GetCustomValue() : avoidance},
    };
    for (int32_t i = 0; i < 4; ++i) {
        BmIfSetPartText(part(35 + i), textOf(rows[i].label));
        if (IfParts* n = part(39 + i))
            n->SetUserValue(rows[i].value);
    }
    // The bonds: partners in the member's own list, searched on from the last one found.
    const int32_t a = bondNumber(m);
    BmMemberList* list = m.GetList();
    int32_t k = 0;
    for (int32_t j = 0; j < 4; ++j) {
        IfParts* icon = part(43 + j);
        IfParts* text = part(47 + j);
        if (!icon || !text)
            return;
        // A leader character of record flag 0x20 has its own first line.
        const BmCharacterEntry* own = m.IsCharacter() ? m.Char().GetCharacter() : nullptr;
        if (j == 0 && own && own->record && (BmRd32(own->record, 12) & 0x20) &&
            (m.GetFlags() & 1)) {
            icon->SetFlag(kIfNoDraw);
            text->SetLocator(BmIfNode("0ACD"), -1);
            BmIfSetPartText(text, textOf(704160061));
            continue;
        }
        const BmMember* partner = nullptr;
        // !partner is tested before k is raised, so k still holds the partner's number when the
        // loop ends. A member whose bond number is -1 gets no search.
        while (!partner && a != -1 && list && g_pBmGameInfo && ++k <= 104) {
            if (k == a)
                continue;
            for (int32_t i = 0; i < list->GetCapacity() && !partner; ++i) {
                const BmMember* other = list->GetMember(i);
                // A partner has to be in use in the member's own list and bonded in the table. A
                // bonded number that nobody in the list has is passed over.
                if (other && other->IsInUse() && bondNumber(*other) == k &&
                    g_pBmGameInfo->GetCharacterBond(a, k))
                    partner = other;
            }
        }
        if (partner) {
            icon->ClearFlag(kIfNoDraw);
            icon->SetAnimation(11, IfUtility::GetMemberIcon(partner));
            text->SetLocator(BmIfNode("0ACD"), -1);
            const char* name = partner->Char().GetName(2);
            BmIfSetPartText(text, name ? name : "");
        } else {
            icon->SetFlag(kIfNoDraw);
            text->SetLocator(BmIfNode("4ACE"), -1);
            BmIfSetPartText(text, textOf(704160001));
        }
    }
}

void BmIfUnitDetail::fillVehicleWeapons(IfParts* page) {
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(216), &sprite, &texture);
    Creator creator;
    if (!part(218)) {
        IfParts* plate = BmIfMakePart(&creator, 1, 218, this, sprite, texture, page, 0, 0);
        if (!plate)
            return;
        // The title names the build's weapon part; no part record gives a name here: "none".
        BmIfSetPartText(
            BmIfMakePart(&creator, 3, 219, this, nullptr, nullptr, plate, BmIfNode("ACA0"), -1),
            textOf(704160001));
    }
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kVehicleWeaponList, 216));
    if (!list)
        return;
    int32_t added = 0;
    // Rows are kept as in fillEquipment: row 220 + i, icon 224 + i and name 228 + i. The row's id
    // minus 220 is the slot, even when an earlier slot is empty.
    for (int32_t i = 0; i < 4; ++i) {
        IfParts* row = part(kFirstVehicleWeaponRow + i);
        if (!row) {
            row = BmIfMakePart(&creator, 1, int16_t(kFirstVehicleWeaponRow + i), this, sprite,
                               texture, page, 0, 1);
            if (!row)
                return;
            BmIfMakePart(&creator, 1, int16_t(224 + i), this, nullptr, nullptr, row,
                         BmIfNode("ABAA"), 0);
            BmIfMakePart(&creator, 3, int16_t(228 + i), this, nullptr, nullptr, row,
                         BmIfNode("BBA0"), -1);
        }
        const BmWeaponEntry* weapon = member_->GetWeapon(i);
        row->Attach(page, 0, 0);
        if (!weapon) {
            row->SetFlag(kIfClosed);
            continue;
        }
        row->ClearFlag(kIfClosed);
        list->AddChild(row);
        if (IfParts* icon = part(224 + i))
            icon->SetAnimation(0, weaponIcon(weapon));
        BmIfSetPartText(part(228 + i), weaponName(weapon));
        ++added;
    }
    list->SetVisibleRows(added);
    // The motion is the row count minus one; without a weapon it is held at 0.
    list->SetAnimation(0, added > 0 ? added - 1 : 0);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
}

// An order the member's side has learned, by its number 0..39; null otherwise.
static const BmOrderEntry* usableOrder(const BmMember& m, int32_t number) {
    BmOrderEntry* o = g_pBmGameInfo ? g_pBmGameInfo->GetOrderByNumber(number) : nullptr;
    // A found order implies that the game information exists. Standing in the table is not enough:
    // the member's influence must have the order too.
    return o && g_pBmGameInfo->HasOrder(o->number, m.GetInfluence()) ? o : nullptr;
}

void BmIfUnitDetail::fillOrders(IfParts* page) {
    const BmCharacterEntry* own = member_->IsCharacter() ? member_->Char().GetCharacter() : nullptr;
    // The list is made for a character whose record has flag 0x20; for anyone else nothing is
    // added to the page.
    if (!own || !own->record || !(BmRd32(own->record, 12) & 0x20))
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(177), &sprite, &texture);
    Creator creator;
    auto* bar = dynamic_cast<IfPartsScrollBar*>(part(kOrderScroll));
    if (!bar) {
        bar = dynamic_cast<IfPartsScrollBar*>(
            BmIfMakePart(&creator, 11, kOrderScroll, this, sprite, texture, page, 0, 5));
        if (!bar)
            return;
        bar->SetTrackNodes(BmIfNode("BBBA"), BmIfNode("ABBB"));
        bar->SetFlag(kIfClosed);
    }
    IfParts* more = part(kOrderMore);
    if (!more && !(more = BmIfMakePart(&creator, 1, kOrderMore, this, sprite, texture, page, 0, 7)))
        return;
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kOrderList, 177));
    if (!list)
        return;
    // A row per order in the table, in number order; a learned one shows its name, the others
    // their locked text. Numbers without an order keep their row closed under the page.
    int32_t count = 0;
    for (int32_t i = 0; i < kOrders; ++i) {
        IfParts* row = part(kFirstOrderRow + i);
        if (!row) {
            row = BmIfMakePart(&creator, 1, int16_t(kFirstOrderRow + i), this, sprite, texture,
                               page, 0, 4);
            if (!row)
                return;
            BmIfMakePart(&creator, 3, int16_t(kFirstOrderName + i), this, nullptr, nullptr, row,
                         BmIfNode("BDA0"), -1);
        }
        row->Attach(page, 0, 0);
        // An order in the table takes a row even when it is not learned, so count and the scroll
        // bar cover the locked ones too.
        if (!g_pBmGameInfo || !g_pBmGameInfo->GetOrderByNumber(i)) {
            row->SetFlag(kIfClosed);
            continue;
        }
        row->ClearFlag(kIfClosed);
        list->AddChild(row);
        ++count;
        IfParts* name = part(kFirstOrderName + i);
        if (const BmOrderEntry* o = usableOrder(*member_, i)) {
            name->SetLocator(BmIfNode("0ADB"), -1);
            // The text ids of the orders lie four apart, with the name first: order 5 gives
            // 704100021. _updateSelectionDetail takes the fourth, 704100024, as the description.
            BmIfSetPartText(name, textOf(uint32_t(704100001 + 4 * o->number)));
        } else {
            name->SetLocator(BmIfNode("4ADC"), -1);
            BmIfSetPartText(name, textOf(704160002));
        }
    }
    // Eight rows show at most, and the list's motion is that number minus one, held at 0 for an
    // empty list.
    const int32_t visible = count < kOrderRows ? count : kOrderRows;
    list->SetVisibleRows(visible);
    list->SetAnimation(0, visible > 0 ? visible - 1 : 0);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
    bar->SetTotal(count);
    bar->SetVisible(visible);
    bar->SetScrollPosition(0);
    // The bar and its companion part appear when the orders do not fit the window: 8 orders hide
    // them, 9 show them.
    if (count > kOrderRows) {
        BmIfOpenPart(bar);
        more->ClearFlag(kIfNoDraw);
    } else {
        BmIfClosePart(bar);
        more->SetFlag(kIfNoDraw);
    }
}

// No potential is ever offered for a choice: the page keeps its header and an empty list.
void BmIfUnitDetail::fillPotentialChoices(IfParts* page) {
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(258), &sprite, &texture);
    Creator creator;
    if (!part(kPotentialChoiceHeader)) {
        IfParts* header =
            BmIfMakePart(&creator, 1, kPotentialChoiceHeader, this, sprite, texture, page, 0, 0);
        if (!header ||
            !BmIfMakePart(&creator, 1, 261, this, sprite, texture, header, BmIfNode("ABAA"), 5) ||
            !BmIfMakePart(&creator, 3, 262, this, nullptr, nullptr, header, BmIfNode("BBA0"), -1))
            return;
    }
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kPotentialChoiceList, 258));
    if (!list)
        return;
    IfParts* bar = part(kPotentialChoiceScroll);
    if (!bar) {
        if (!(bar = BmIfMakePart(&creator, 11, kPotentialChoiceScroll, this, sprite, texture, page,
                                 0, -1)))
            return;
        bar->SetFlag(kIfClosed);
    }
    emptyList(list);
    list->SetVisibleRows(0);
    list->Relayout();
    BmIfClosePart(bar);
}

// A row per skill: one the game has seen shows its name and the character's count of it; the
// others read "none".
void BmIfUnitDetail::fillSkills(IfParts* page) {
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kSkillList, 265));
    if (!list)
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(265), &sprite, &texture);
    SvSprite* iconSprite = nullptr;
    SvTextureSurface* iconTexture = nullptr;
    BmIfModelSpriteSet(kModelSlot, 1, &iconSprite, &iconTexture);
    Creator creator;
    const BmCharacterEntry* own = member_->IsCharacter() ? member_->Char().GetCharacter() : nullptr;
    // The rows are fixed, one per skill and all visible. They join the list when they are made,
    // and later calls change just their contents.
    for (int32_t i = 0; i < kSkills; ++i) {
        IfParts* row = part(kFirstSkillRow + i);
        if (!row) {
            row = BmIfMakePart(&creator, 1, int16_t(kFirstSkillRow + i), this, sprite, texture,
                               nullptr, 0, 1);
            if (!row)
                return;
            list->AddChild(row);
            BmIfMakePart(&creator, 1, int16_t(kFirstSkillIcon + i), this, iconSprite, iconTexture,
                         row, BmIfNode("ABAA"), 0);
            BmIfMakePart(&creator, 3, int16_t(kFirstSkillText + i), this, nullptr, nullptr, row,
                         BmIfNode("BBA0"), -1);
            BmIfMakePart(&creator, 1, int16_t(kFirstSkillMark + i), this, sprite, texture, row, 0,
                         2);
            if (auto* n = dynamic_cast<IfPartsNumber*>(
                    BmIfMakePart(&creator, 2, int16_t(kFirstSkillNumber + i), this, nullptr,
                                 nullptr, row, BmIfNode("CBA2"), -1)))
                n->SetFormat(2, 0, 99, 0x80);
        }
        IfParts* icon = part(kFirstSkillIcon + i);
        IfParts* text = part(kFirstSkillText + i);
        IfParts* mark = part(kFirstSkillMark + i);
        auto* number = dynamic_cast<IfPartsNumber*>(part(kFirstSkillNumber + i));
        if (!icon || !text || !mark || !number)
            return;
        // Null stands for a skill not seen yet, and also for one whose text is not found. Both
        // read text 704160002, with the icon, mark and number undrawn.
        const char* name = g_pBmGameInfo && g_pBmGameInfo->IsCounterSeen(i)
                               ? IfGetText(uint32_t(704120001 + i))
                               : nullptr;
        for (IfParts* p : {icon, mark, static_cast<IfParts*>(number)})
            name ? p->ClearFlag(kIfNoDraw) : p->SetFlag(kIfNoDraw);
        BmIfSetPartText(text, name ? name : textOf(704160002));
        // A skill that has been seen still counts 0 for a member without a character entry.
        number->SetUserValue(name && own ? own->GetCounter(i) : 0);
    }
    list->SetVisibleRows(kSkills);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
}

void BmIfUnitDetail::fillPotentials(IfParts* page) {
    auto* list = dynamic_cast<IfPartsGroup*>(pageList(this, page, kPotentialList, 150));
    if (!list)
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(150), &sprite, &texture);
    Creator creator;
    // One bit per slot, with slot 0 in bit 0: a mask of 0x05 enables slots 0 and 2.
    const uint8_t enabled = member_->GetPotentialMask();
    for (int32_t i = 0; i < 8; ++i) {
        IfParts* row = part(kFirstPotentialRow + i);
        if (!row) {
            row = BmIfMakePart(&creator, 1, int16_t(kFirstPotentialRow + i), this, sprite, texture,
                               nullptr, 0, 1);
            if (!row)
                return;
            list->AddChild(row);
            BmIfMakePart(&creator, 1, int16_t(160 + i), this, sprite, texture, row,
                         BmIfNode("ABAA"), 8);
            BmIfMakePart(&creator, 3, int16_t(168 + i), this, nullptr, nullptr, row,
                         BmIfNode("BBA0"), -1);
        }
        IfParts* icon = part(160 + i);
        IfParts* name = part(168 + i);
        if (!icon || !name)
            return;
        const BmPotentialEntry* p = member_->GetPotential(i);
        const bool on = p && (enabled & (1u << i));
        // Only an enabled potential shows its icon and name; a slot without one reads "none",
        // a disabled one its locked text (the last slot "none").
        if (on) {
            icon->ClearFlag(kIfNoDraw);
            // Slots 0 to 3 play motion 1 of the icon, slots 4 to 7 motion 0.
            icon->SetAnimation(8, i <= 3 ? 1 : 0);
            name->SetLocator(BmIfNode("0ABB"), -1);
            // The text ids of the potentials lie two apart, name first: id 3 gives the name
            // 704010007, and _updateSelectionDetail shows 704010008 as its description.
            BmIfSetPartText(name, textOf(uint32_t(704010001 + 2 * p->id)));
        } else {
            icon->SetFlag(kIfNoDraw);
            name->SetLocator(BmIfNode("4ABC"), -1);
            BmIfSetPartText(name, textOf(!p || i == 7 ? 704160001 : 704160002));
        }
    }
    list->SetVisibleRows(8);
    list->SetTop(0);
    list->SetSelected(0);
    list->Relayout();
}

void BmIfUnitDetail::buildSelectionPage(IfParts* page) {
    // Part 124 marks the page as built. Part 125 on it takes the description; part 126 carries the
    // cost label and number.
    if (part(124))
        return;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    BmIfModelSpriteSet(kModelSlot, pageSet(123), &sprite, &texture);
    Creator creator;
    IfParts* plate = BmIfMakePart(&creator, 1, 124, this, sprite, texture, page, 0, 0);
    IfParts* cost = BmIfMakePart(&creator, 1, 126, this, sprite, texture, page, 0, 1);
    if (!plate || !cost)
        return;
    BmIfMakePart(&creator, 3, 125, this, nullptr, nullptr, plate, BmIfNode("AAAA"), -1);
    BmIfSetPartText(
        BmIfMakePart(&creator, 3, 127, this, nullptr, nullptr, cost, BmIfNode("ABA0"), -1),
        textOf(704160029));
    if (auto* n = dynamic_cast<IfPartsNumber*>(
            BmIfMakePart(&creator, 2, 128, this, nullptr, nullptr, cost, BmIfNode("BBA2"), -1)))
        n->SetFormat(1, 0, 9, 0xc0);
}

int BmIfUnitDetail::_updateSelectionDetail() {
    if (!member_ || !(modes_ & kBmIfDetailMode))
        return 0;
    IfParts* text = part(125);
    IfParts* cost = part(126);
    IfParts* number = part(128);
    if (!text || !cost || !number)
        return 0;
    if (rightIndex() == 5) {
        auto* list = dynamic_cast<IfPartsGroup*>(part(kPotentialList));
        IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
        const int32_t slot = row ? row->GetId() - kFirstPotentialRow : -1;
        const BmPotentialEntry* p = slot >= 0 ? member_->GetPotential(slot) : nullptr;
        // A slot that is empty or not enabled hides the text, so a locked potential does not give
        // its description away. Potentials have no cost, and the cost plate closes either way.
        if (p && (member_->GetPotentialMask() & (1u << slot))) {
            BmIfSetPartText(text, textOf(uint32_t(704010002 + 2 * p->id)));
            text->ClearFlag(kIfNoDraw);
        } else {
            text->SetFlag(kIfNoDraw);
        }
        BmIfClosePart(cost);
        return 1;
    }
    // The order under the cursor of the orders' list: its description and its cost.
    auto* list = dynamic_cast<IfPartsGroup*>(part(kOrderList));
    IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
    // A locked order has a row in the list, but usableOrder gives null for it, so its description
    // is hidden and the cost becomes -1.
    const BmOrderEntry* o = row ? usableOrder(*member_, row->GetId() - kFirstOrderRow) : nullptr;
    if (o) {
        BmIfSetPartText(text, textOf(uint32_t(704100001 + 4 * o->number + 3)));
        text->ClearFlag(kIfNoDraw);
        number->SetUserValue(o->cost);
    } else {
        text->SetFlag(kIfNoDraw);
        number->SetUserValue(-1);
    }
    BmIfOpenPart(cost);
    return 1;
}

void BmIfUnitDetail::moveCursorMark(int32_t listId, int32_t markId) {
    auto* list = dynamic_cast<IfPartsGroup*>(part(listId));
    IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
    // With no row under the cursor there is nothing to hang the mark on, and it stays where it
    // was.
    if (!row)
        return;
    IfParts* mark = part(markId);
    // One mark serves a list and is moved from row to row. When the row it hangs on is released as
    // a tree the mark goes with it, and the next call makes a new one here.
    if (!mark) {
        SvSprite* sprite = nullptr;
        SvTextureSurface* texture = nullptr;
        BmIfModelSpriteSet(kModelSlot, 6, &sprite, &texture);
        Creator creator;
        mark = BmIfMakePart(&creator, 1, int16_t(markId), this, sprite, texture, nullptr, 0, 2);
        if (!mark)
            return;
        BmIfSetInOut(mark);
        mark->SetFlag(kIfClosed);
    }
    mark->Attach(row, 0, 0);
}

// ---- input ----

int BmIfUnitDetail::decideInDetail() {
    // A result of 1 means the press is used up, even when the slot cannot be edited; -1 lets
    // _execMsgPad try its later cases. Variant 1 opens the editing of equipment, variant 2 notes
    // the potential slot under the cursor.
    if (variant_ == 1 && rightPage_ == 129) {
        auto* list = dynamic_cast<IfPartsGroup*>(part(kEquipmentList));
        IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
        editedSlot_ = row ? row->GetId() - kFirstEquipmentRow : -1;
        // editedSlot_ must be set before _changeTab, because fillChoices picks the weapon or the
        // clothes list by it. If the slot cannot be edited it goes back to -1.
        if (editedSlot_ >= 0 && BmIfCanEditSlot(*member_, editedSlot_)) {
            modes_ |= kBmIfEditMode;
            _changeTab(tab_, true);
            IfPlaySe(1);
        } else {
            editedSlot_ = -1;
        }
        return 1;
    }
    if (variant_ == 2 && rightPage_ == 150) {
        auto* list = dynamic_cast<IfPartsGroup*>(part(151));
        IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
        editedSlot_ = row ? row->GetId() - 152 : -1;
        return 1;
    }
    return -1;
}

int BmIfUnitDetail::decideOrCancelInEdit(uint32_t bits) {
    // Confirming stores the choice and then leaves edit mode through the same lines as cancel. A
    // return of 0, for example when no copy is free, keeps edit mode on and the slot unchanged.
    if (bits & kBmIfPadDecide) {
        auto* list = dynamic_cast<IfPartsGroup*>(part(kChoiceList));
        IfParts* row = list ? list->GetEntryPart(list->GetSelected()) : nullptr;
        if (variant_ != 1 || !row)
            return 0;
        const int32_t i = row->GetId() - kFirstChoiceRow;
        IfParts* stock = part(kFirstStock + i);
        IfParts* hidden = part(kFirstHidden + i);
        if (!stock || !hidden || stock->GetUserValue() < 1)
            return 0;
        const int32_t word =
            ((hidden->GetUserValue() << 11) & 0x7fff) | (int32_t(hidden->GetSpare()) & 0x7ff);
        // Stored before _changeTab, so the pages filled next already read the new item.
        BmIfStoreChoice(*member_, editedSlot_, word);
    }
    IfPlaySe(2);
    modes_ &= ~kBmIfEditMode;
    editedSlot_ = -1;
    _changeTab(tab_, true);
    return 1;
}

int BmIfUnitDetail::_execMsgPad() {
    if (!member_)
        return 0;
    const uint32_t repeat = BmIfPadRepeat();
    const uint32_t pressed = BmIfPadPressed();
    const bool edit = modes_ & kBmIfEditMode, detail = modes_ & kBmIfDetailMode;
    // Stepping reads the repeat bits, so a held button goes on, and L wins when both are down. It
    // is shut off while editing, since editedSlot_ belongs to the current tab's list.
    if ((repeat & (kBmIfPadL | kBmIfPadR)) && !edit) {
        const int32_t direction = (repeat & kBmIfPadL) ? -1 : 1;
        const int32_t next = BmIfTabStep(subject(), tab_, direction);
        // When the step gives the same tab, the press is used up without motion or sound.
        if (next != tab_) {
            _changeTab(next, true);
            if (IfParts* arrows = part(kArrows))
                arrows->SetAnimation(7, direction < 0 ? 1 : 2);
            IfPlaySe(11);
        }
        return 1;
    }
    if ((pressed & kBmIfPadDecide) && !edit && detail) {
        const int r = decideInDetail();
        if (r >= 0)
            return r;
    }
    // Edit mode takes decide and cancel here, so the later cancel test, which asks to leave detail
    // mode, is reached only outside edit mode.
    if ((pressed & (kBmIfPadDecide | kBmIfPadCancel)) && edit)
        return decideOrCancelInEdit(pressed);
    if ((pressed & kBmIfPadSquare) && !detail) {
        // The mode does not change here: the request goes to the owner, and modes_ follows when
        // message 119 comes in. Leaving works the same way with 120.
        toOwner(119);
        IfPlaySe(1);
        return 1;
    }
    if ((pressed & kBmIfPadCancel) && detail) {
        toOwner(120);
        IfPlaySe(2);
        return 1;
    }
    return 0;
}

void BmIfUnitDetail::_enterDetail() {
    // The test keeps the exclusive hold (25) and its release (26) in pairs: a repeated 119 sends
    // nothing more.
    if (modes_ & kBmIfDetailMode)
        return;
    IfMessage exclusive(25);
    sendOwner(&exclusive);
    modes_ |= kBmIfDetailMode;
    // Before step 4 there are no parts to switch. The bit is kept, and the first _changeTab picks
    // its pages by it.
    if (step_ > 3)
        _changeTab(tab_, true);
}

void BmIfUnitDetail::_leaveDetail() {
    if (!(modes_ & kBmIfDetailMode))
        return;
    IfMessage release(26);
    sendOwner(&release);
    // The bit is cleared before _changeTab, which picks the pages by it.
    modes_ &= ~kBmIfDetailMode;
    _changeTab(tab_, true);
}

int BmIfUnitDetail::_execMsgListChange(IfParts* sender) {
    // Pairs of list id and cursor mark id. Comparing the sender with part(list) ties the message
    // to the live list of this screen.
    static constexpr int32_t kMarks[][2] = {{130, 149}, {151, 176}, {178, 179}, {217, 232},
                                            {234, 249}, {251, 255}, {259, 263}};
    for (const auto& [list, mark] : kMarks)
        if (sender && sender == part(list)) {
            moveCursorMark(list, mark);
            if (list == kEquipmentList || list == kChoiceList)
                _updateItemDetail(member_ && member_->IsVehicle() ? 8 : 4);
            else if (list == 217)
                _updateItemDetail(8);
            else if (list == kPotentialList || list == 178)
                _updateSelectionDetail();
            return 1;
        }
    return 0;
}

int BmIfUnitDetail::_execMsgPartsEvent(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    // Closing runs as a chain: the end of the frame starts state 2 of the root, and the end of the
    // root reports to the owner with the screen to return to.
    if (message->sub == 2 && sender && sender == part(kFrame)) {
        if (root) {
            root->SetState(2);
            root->SetFlag(kIfPlaying);
        }
        return 1;
    }
    if (message->sub == 2 && sender && sender == root) {
        IfMessage report(19);
        report.arg = returnScreen_;
        report.value.i = 6;
        sendOwner(&report);
        return 1;
    }
    // Both id and owner must match, so a part of another product that has a page's id is left
    // alone.
    if (message->sub == 2 && sender && isPage(sender->GetId()) && sender->GetOwner() == this) {
        // Its rows and lists go with it: a page built again makes them anew.
        BmIfReleaseTree(sender);
        return 1;
    }
    return -1;
}

int BmIfUnitDetail::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            // The pad handler gives 0 for an unused press, and the message then goes on to the
            // base class. The parts handler uses -1 for that, so its test below is r >= 0.
            if (const int r = _execMsgPad())
                return r;
            break;
        case 2:
            if (const int r = _execMsgPartsEvent(sender, message); r >= 0)
                return r;
            break;
        case 4:
            if (_execMsgListChange(sender))
                return 1;
            break;
        case 16:
            // The flag is set first, as after the last step of Phase2Begin. The frame then plays
            // out, and the rest of the closing follows from its end in _execMsgPartsEvent.
            SetFlags(kSkipPhase2);
            if (IfParts* frame = part(kFrame)) {
                frame->SetState(2);
                frame->SetFlag(kIfPlaying);
            }
            IfPlaySe(6);
            return 1;
        case 24:
            SetFlags(kSkipPhase2);
            // If the frame is already closing, the root goes to state 2 without waiting for the
            // frame's end. The base class handles the message afterwards in either case.
            if (IfParts* frame = part(kFrame); frame && frame->GetState() == 2)
                if (IfParts* root = GetRoot())
                    root->SetState(2);
            break;
        case 118:
            _setSubject(*message);
            return 1;
        case 119:
            _enterDetail();
            return 1;
        case 120:
            _leaveDetail();
            return 1;
        default:
            break;
    }
    return IfController::OnMessage(sender, message);
}
