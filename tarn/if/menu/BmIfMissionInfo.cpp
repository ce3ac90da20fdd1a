/*
 * Runs the mission detail screen with its three pages: overview, detail text, and victory and
 * defeat conditions. Phase1Begin is a step machine that returns while data loads and resumes at
 * the same step on the next call; its last step has CreateParts make the frame and tabs. Pages are
 * built when shown: changePage starts the old holder's closing motion, then builds and opens the
 * new one, and execPartsEvent releases the old one when its motion ends. Message 103 brings the
 * settings and must come before the parts are made; message 16 starts the closing, which ends in
 * reportEnd.
 */
#include "tarn/if/menu/BmIfMissionInfo.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoMan.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmNpcTable.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfUtility.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqLog.h"

namespace {

// Part ids. The page holders take 1 + page, so 1 to 3 are in use as well. A tab and its label
// share their offset: tab 8 goes with label 12.
constexpr int32_t kFrame = 0, kTabBar = 4, kArrows = 5, kFirstTab = 7, kFirstLabel = 11;
constexpr int32_t kInOutSlot = 1, kModelSlot = 3, kSlgSlot = 48, kBriefingSlot = 60;
constexpr int32_t kModelKind = 8;
constexpr uint32_t kGrey = 0xff9b9b9bu, kWhite = 0xffffffffu, kConditionColour = 0xff4046ffu;
constexpr int32_t kCloseDecide = 0x20, kCloseCancel = 0x10;

// "ミッション詳細説明が未入力" in Shift-JIS.
constexpr const char* kNoDetailText =
    "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93\x8f\xda\x8d\xd7\x90\xe0\x96\xbe\x82\xaa\x96\xa2"
    "\x93\xfc\x97\xcd";

const char* textOf(uint32_t id) {
    const char* t = IfGetText(id);
    return t ? t : "";
}

// The node code with `add` added to its first character.
int32_t nodeAt(const char (&c)[5], int32_t add) {
    // The first character sits in the low byte, so a plain addition steps it: nodeAt("AMAA", 2) is
    // the node "CMAA".
    return BmIfNode(c) + add;
}

// The mission of the running battle, or of an id (null when it has no mission record).
BmMissionEntry* missionOf(int32_t id) {
    BmBattleInfo* info = BmGetBattleInfo();
    // While a battle is set up the id is ignored: a battle without a mission record gives null and
    // does not fall back to the id. This is why Phase1Begin can ask with -1.
    if (info && info->detailedInfo)
        return info->missionEntry && info->missionEntry->record ? info->missionEntry : nullptr;
    BmMissionEntry* e = id >= 0 && id <= 288 ? BmGetMissionEntry(id) : nullptr;
    return e && e->record ? e : nullptr;
}

// The battle's record while a battle is set up (null otherwise).
BmBattleInfo* battleRecord() {
    BmBattleInfo* info = BmGetBattleInfo();
    return info && info->detailedInfo ? info : nullptr;
}

}  // namespace

// ---- the detail text box ----

float BmIfMissionInfo::DetailTextBox::lineHeight() const {
    // Gives 0 when the text part has no font text object. Both callers test for that, since
    // _calcLines divides by the result.
    auto* text = dynamic_cast<IfPartsFontText*>(GetTextPart());
    VokTextBox* box = text ? text->GetTextObject() : nullptr;
    return box ? box->lineHeight + box->lineSpacing : 0.0f;
}

void BmIfMissionInfo::DetailTextBox::_setDrawText() {
    BmIfCtrlTextBox::_setDrawText();
    IfPartsScrollBar* bar = GetScrollBar();
    if (!picture_ || !bar)
        return;
    const int32_t rest = GetScrollLine() + bar->GetVisible() - GetLineCount();
    const float g = lineHeight();
    // The text still fills the window, or there is no line height, so the picture is hidden by a
    // source rectangle of no height.
    if (rest < 1 || g <= 0.0f) {
        picture_->SetSourceRect(0.0f, 0.0f, picture_->GetWidth(), 0.0f);
        return;
    }
    // The picture starts half a line below the text. In the same example, with 20 units per line,
    // y = (12 - 6) x 20 + 10 = 130.
    picture_->SetPosition(g / 2.0f, float(GetLineCount() - bar->GetScrollPosition()) * g + g / 2.0f,
                          0.0f);
    // Just the part inside the window is shown: 3 x 20 - 10 = 50, which ends at 130 + 50 = 180,
    // the bottom of 9 rows. Height and source rectangle get the same value, so the picture is cut
    // and not squeezed.
    float h = g * float(rest) - g / 2.0f;
    if (h > pictureHeight_)
        h = pictureHeight_;
    picture_->SetHeight(h);
    picture_->SetSourceRect(0.0f, 0.0f, picture_->GetWidth(), h);
}

void BmIfMissionInfo::DetailTextBox::_calcLines() {
    BmIfCtrlTextBox::_calcLines();
    const float g = lineHeight();
    IfPartsScrollBar* bar = GetScrollBar();
    if (!picture_ || g <= 0.0f || !bar)
        return;
    bar->SetTotal(GetLineCount() + int32_t((pictureHeight_ + g / 2.0f) / g) + 1);
}

// ---- the lists ----

void BmIfMissionInfo::CollectListNumbers(uint32_t word, int32_t out[5]) {
    // The word 0x25 has bits 0, 2 and 5 set and gives 0, 2, 5, -1, -1. A sixth set bit is dropped,
    // and bits from 20 up are not looked at.
    int32_t n = 0;
    for (int32_t bit = 0; bit < 20 && n < 5; ++bit)
        if (word & (1u << bit))
            out[n++] = bit;
    while (n < 5)
        out[n++] = -1;
}

int32_t BmIfMissionInfo::CollectUnits(UnitEntry out[kUnitEntries]) {
    // Every entry is made empty first, so the caller can fill its rows even after the early return
    // below.
    for (int32_t i = 0; i < kUnitEntries; ++i) {
        out[i].icon = -1;
        out[i].name[0] = '\0';
    }
    BmBattleInfo* info = battleRecord();
    BmNpcTable* npc = BmGetNpcEquipTable();
    if (!IfTextAvailable() || !info || !npc)
        return 0;
    int32_t count = 0;
    auto put = [&](int32_t icon, const char* name) {
        out[count].icon = icon;
        std::snprintf(out[count].name, sizeof out[count].name, "%s", name ? name : "");
        ++count;
    };
    // Every entry goes to the next free place, so a record that gives nothing leaves no gap
    // for the guest member to land on.
    for (int32_t i = 0; i < 6; ++i) {
        // A value from 0 to 35 selects a class icon and a text; 3, for example, takes text
        // 704130004. The vehicle id counts only when the value is -1, and then from 1 to 77. Other
        // combinations add no entry.
        const int32_t value = npc->GetCharValue(i);
        const int32_t vehicle = npc->GetVehicleId(i);
        if (value >= 0 && value <= 35)
            put(IfUtility::GetClassIcon(value), textOf(uint32_t(704130001 + value)));
        else if (value == -1 && vehicle >= 1 && vehicle <= 77)
            put(1, textOf(uint32_t(704140001 + vehicle)));
    }
    const int32_t guest = info->GetGuestMemberId();
    BmArmyInfo* army = BmGetArmyInfo();
    // The guest comes after the table's entries, and only if it is found in the army's member list
    // with a state other than 0.
    BmMember* m = guest != -1 && army ? army->GetMemberList().FindMemberById(guest) : nullptr;
    if (m && m->GetState() != 0 && count < kUnitEntries)
        put(IfUtility::GetMemberIcon(m),
            m->IsVehicle() ? m->Vehicle().GetName(2) : m->Char().GetName(2));
    return count;
}

// ---- life cycle ----

BmIfMissionInfo::BmIfMissionInfo(IfController* manager, int32_t mode)
    : IfController(manager, manager, 80), mode_(mode) {
    ClearFlags(kSkipPhase1);
}

BmIfMissionInfo::~BmIfMissionInfo() {
    BmIfDropResource(missionModel_);
    if (mode_ == 0 && missionPackage_ != -1) {
        if (BmGameInfoMan* man = BmGetGameInfoMan())
            man->Unload(missionPackage_);
        missionPackage_ = -1;
    }
    parts_.Clear();
    inOut_.Clear();
}

// Tells the owner with message 17 and the owner's product with message 104, which carries the
// product number given in message 103. The failure paths use it too, so the end is reported even
// if no part was ever shown.
void BmIfMissionInfo::reportEnd() {
    IfMessage ended(17);
    sendOwner(&ended);
    IfMessage notify(104);
    notify.arg = notifyProduct_;
    if (IfProduct* owner = GetOwnerProduct())
        owner->OnMessage(nullptr, &notify);
}

void BmIfMissionInfo::takePairs() {
    auto model = [&](int32_t pair, int32_t set) {
        BmIfModelSpriteSet(kModelSlot, set, &pairs_[pair].sprite, &pairs_[pair].texture);
    };
    IfServer* server = IfServer::GetInstance();
    IfManager* manager = IfGetRequestManager();
    if (!server || !manager)
        return;
    // Hook25 selects the front end's slots and Hook24 the battle's; when neither answers, no pair
    // is filled here.
    const bool frontEnd = manager->Hook25() != 0;
    if (!frontEnd && !manager->Hook24())
        return;
    inOut_.MakeSpriteFromSlot(kInOutSlot);
    pairs_[3].sprite = inOut_.GetSprite();
    // The parts layout: slots 4 and 7 of the front end, 63 and 64 of the battle.
    parts_.MakeSpriteFromSlot(frontEnd ? 4 : 63);
    parts_.MakeTextureFromSlot(frontEnd ? 7 : 64);
    pairs_[4] = {parts_.GetSprite(), parts_.GetTexture()};
    // The shared models are read only when their slots are ready. Otherwise their pairs stay as
    // they are; a part made without sprite data still runs through its states, because
    // BmIfMenuSprite ends them at once.
    const bool shared = frontEnd ? server->AreResourcesReady(kModelSlot, -1) != 0
                                 : server->AreResourcesReady(kBriefingSlot, -1) &&
                                       server->AreResourcesReady(kSlgSlot, -1) &&
                                       server->AreResourcesReady(kModelSlot, -1);
    if (!shared)
        return;
    model(0, 2);
    model(1, 3);
    model(2, 4);
    model(5, 0);
    model(6, 5);
}

void BmIfMissionInfo::Phase1Begin() {
    // A finished step falls through to the next, so data that is already there costs no extra
    // call. A step that has to wait returns without changing step_.
    switch (step_) {
        case 0: {
            if (BmBattleInfo* info = battleRecord()) {
                if (!missionOf(-1)) {
                    YqPrintWarning("failed! mission_info is disable");
                    SetFlags(kSkipPhase1);
                    reportEnd();
                    return;
                }
                // In a battle the id comes from the game and replaces the one from message 103,
                // and no mission package is requested.
                missionId_ = int16_t(BmGetMissionId());
                (void)info;
            } else {
                if (missionId_ < 0 || missionId_ > 288) {
                    SetFlags(kSkipPhase1);
                    reportEnd();
                    return;
                }
                if (!missionOf(missionId_)) {
                    YqPrintWarning("illegal mission ID!! : %d", int(missionId_));
                    SetFlags(kSkipPhase1);
                    reportEnd();
                    return;
                }
                BmSlgGameInfo* slg = BmGetSlgGameInfo();
                BmGameInfoMan* man = BmGetGameInfoMan();
                if (!slg || !man) {
                    SetFlags(kSkipPhase1);
                    reportEnd();
                    return;
                }
                // RequestMission takes no id, so the mission has to be set before it.
                slg->SetMissionId(missionId_);
                missionPackage_ = man->RequestMission();
            }
            step_ = 1;
            [[fallthrough]];
        }
        case 1: {
            BmGameInfoMan* man = BmGetGameInfoMan();
            if (missionPackage_ >= 0 && missionPackage_ < BmGameInfoMan::kSlotCount && man &&
                !man->IsSlotSettled(missionPackage_))
                return;
            step_ = 2;
            [[fallthrough]];
        }
        case 2: {
            char name[40];
            std::snprintf(name, sizeof name, "if_mlx_ta_mi%d_tr.mlx", int(missionId_));
            missionModel_ = BmIfLoadResource(kModelKind, "data/resource/if/trial", name);
            step_ = 3;
            [[fallthrough]];
        }
        case 3: {
            // While the model loads, step_ stays 3 and the next call asks again. A failed load
            // sets the error status and ends the screen.
            const int32_t status = BmIfResourceStatus(missionModel_);
            if (status == kBmIfStatusLoading)
                return;
            if (status == kBmIfStatusFailed) {
                SetStatus(GetStatus() | kStatusError);
                SetFlags(kSkipPhase1);
                reportEnd();
                step_ = 7;
                return;
            }
            ResourceServer* rs = ResourceServer::GetInstance();
            if (auto* model =
                    rs ? dynamic_cast<KdMlxResource*>(rs->GetObject(missionModel_)) : nullptr) {
                SvObject* s = model->GetPart(wj_multimodel::kSprites, 0);
                SvObject* t = model->GetSpriteTexture(0);
                // Both objects are held as plain SvObject, so the tag is checked before each cast;
                // a wrong tag leaves null.
                pairs_[8].sprite =
                    s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
                pairs_[8].texture = t && std::memcmp(t->tag, "HTSF", 4) == 0
                                        ? static_cast<SvTextureSurface*>(t)
                                        : nullptr;
            }
            takePairs();
            BmIfMenuFactory factory;
            // When CreateParts returns 0 it has already called reportEnd, so the end is not
            // reported a second time here.
            if (!CreateParts(&factory)) {
                SetFlags(kSkipPhase1);
                step_ = 7;
                return;
            }
            // Sent only now that the parts exist. Message 15 hands the product over; message 25
            // has its counterpart in the 26 sent on closing.
            IfMessage open(15);
            sendOwner(&open);
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            SetFlags(kSkipPhase1);
            SetStatus(GetStatus() | kStatusReady);
            step_ = 7;
            return;
        }
        default:
            SetFlags(kSkipPhase1);
    }
}

// ---- parts ----

IfParts* BmIfMissionInfo::tab(int32_t page) {
    // With standardConditions_ set, page 0 has no tab and the others move up by one: page 1 is tab
    // 0, page 2 is tab 1, and page 0 gives null.
    const int32_t t = page - (standardConditions_ ? 1 : 0);
    return t >= 0 && t < 3 ? part(kFirstTab + t) : nullptr;
}

// Returns 0 only without a root or a frame. Anything else that cannot be made is left out, and the
// screen still counts as created.
int BmIfMissionInfo::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    IfParts* frame = root ? BmIfMakePart(f, 1, kFrame, this, pairs_[3].sprite, nullptr, root, 0,
                                         layoutVariant_ == 1 ? 5 : 1)
                          : nullptr;
    if (!root || !frame) {
        reportEnd();
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    BmIfSetInOut(frame);
    // BmIfOpenPart refuses a part that is not closed, so without this flag the frame would not
    // open after the root.
    frame->SetFlag(kIfClosed);
    const int32_t anchor = BmIfNode(layoutVariant_ == 1 ? "FAAA" : "BAAA");
    const Pair& p0 = pairs_[0];
    IfParts* bar = BmIfMakePart(f, 1, kTabBar, this, p0.sprite, p0.texture, frame, anchor, 0);
    BmIfMakePart(f, 1, kArrows, this, p0.sprite, p0.texture, frame, anchor,
                 standardConditions_ ? 6 : 1);
    if (!bar)
        return 1;
    const int32_t tabs = standardConditions_ ? 2 : 3;
    for (int32_t t = 0; t < tabs; ++t) {
        IfParts* tabPart = BmIfMakePart(f, 1, int16_t(kFirstTab + t), this, p0.sprite, p0.texture,
                                        bar, nodeAt("AMAA", t), 5);
        if (!tabPart)
            continue;
        BmIfPlayIdle(tabPart, 0);
        IfParts* label = BmIfMakePart(f, 3, int16_t(kFirstLabel + t), this, nullptr, nullptr,
                                      tabPart, BmIfNode("ANA1"), -1);
        BmIfSetPartTextColour(label, kGrey);
        // The first tab takes text 704170001, or 704170002 when page 0 is left out.
        BmIfSetPartText(label, textOf(uint32_t(704170001 + t + (standardConditions_ ? 1 : 0))));
    }
    BmMissionEntry* mission = missionOf(missionId_);
    BmBattleInfo* info = battleRecord();
    if (!mission || !info)
        return 1;
    auto text = [&](int16_t id, const char(&node)[5], const char* s) {
        BmIfSetPartText(BmIfMakePart(f, 3, id, this, nullptr, nullptr, bar, BmIfNode(node), -1),
                        s ? s : "");
    };
    auto number = [&](int16_t id, const char(&node)[5], int32_t value) {
        auto* n = dynamic_cast<IfPartsNumber*>(
            BmIfMakePart(f, 2, id, this, nullptr, nullptr, bar, BmIfNode(node), -1));
        if (!n)
            return;
        n->SetFormat(2, 1, 99, 0);
        n->SetUserValue(value);
    };
    const int32_t map = BmGetMapNumber();
    text(16, "ABA0", mission->GetName());
    text(17, "BBA0", textOf(uint32_t(704030000 + map)));
    text(18, "CBA0", textOf(uint32_t(704150002 + mission->GetBestClearRank())));
    number(19, "DBAA", BmGetMissionValue(mission));
    number(20, "EBAA", mission->GetBestClearTurn());
    // Each map has six ids: map 1 with variant 0 gives 704070001, and map 2 with variant 0 gives
    // 704070007.
    text(21, "FBA0", textOf(uint32_t(704069995 + map * 6 + info->GetMapVariant())));
    if (IfParts* icon = BmIfMakePart(f, 1, 22, this, pairs_[4].sprite, pairs_[4].texture, bar,
                                     BmIfNode("AEAA"), 14)) {
        BmIfPlayIdle(icon, mission->GetKind());
        icon->SetState(0);
    }
    if (IfParts* picture = BmIfMakePart(f, 1, 23, this, pairs_[6].sprite, pairs_[6].texture, bar,
                                        BmIfNode("AFAA"), 1)) {
        picture->SetState(0);
        BmIfPlayIdle(picture, mission->GetPictureNumber());
    }
    return 1;
}

void BmIfMissionInfo::buildOverview(IfPartsFactory* f, IfParts* holder) {
    const Pair& p0 = pairs_[0];
    IfParts* panel =
        BmIfMakePart(f, 1, 15, this, p0.sprite, p0.texture, holder, BmIfNode("AAAA"), 7);
    if (!panel)
        return;
    const int16_t headings[3] = {24, 25, 26};
    const char nodes[3][5] = {"AAA0", "BAA0", "CAA0"};
    for (int32_t i = 0; i < 3; ++i) {
        IfParts* h =
            BmIfMakePart(f, 3, headings[i], this, nullptr, nullptr, panel, BmIfNode(nodes[i]), -1);
        if (auto* t = dynamic_cast<IfPartsFontText*>(h))
            t->SetFontSize(11.0f);
        BmIfSetPartText(h, textOf(uint32_t(704170004 + i)));
    }
    // The rows' texts are not cached: their ids would meet the rows' and headings'.
    BmMissionEntry* mission = missionOf(missionId_);
    int32_t skills[5];
    // Without a mission the word is 0, so all five numbers are -1 and each row below shows a dash.
    CollectListNumbers(mission ? mission->GetListWord() : 0u, skills);
    for (int32_t i = 0; i < 5; ++i) {
        IfParts* row = BmIfMakePart(f, 1, int16_t(27 + i), this, p0.sprite, p0.texture, panel,
                                    nodeAt("AHAA", i), 2);
        if (!row)
            continue;
        BmIfSetPartText(BmIfMakePart(f, 3, -1, this, nullptr, nullptr, row, BmIfNode("AJA0"), -1),
                        skills[i] < 0 ? "-" : textOf(uint32_t(704120001 + skills[i])));
    }
    UnitEntry units[kUnitEntries];
    CollectUnits(units);
    for (int32_t i = 0; i < kUnitEntries; ++i) {
        IfParts* row = BmIfMakePart(f, 1, int16_t(37 + i), this, p0.sprite, p0.texture, panel,
                                    nodeAt("AIAA", i), 3);
        if (!row)
            continue;
        // An icon of -1 marks a free place. The text below tests the icon as well, so a unit with
        // an empty name shows that empty name and not a dash.
        if (units[i].icon != -1)
            if (IfParts* icon = BmIfMakePart(f, 1, int16_t(44 + i), this, p0.sprite, p0.texture,
                                             row, BmIfNode("BKAA"), 4)) {
                BmIfPlayIdle(icon, units[i].icon);
                icon->SetState(0);
            }
        BmIfSetPartText(BmIfMakePart(f, 3, -1, this, nullptr, nullptr, row, BmIfNode("AKA0"), -1),
                        units[i].icon == -1 ? "-" : units[i].name);
    }
    if (IfParts* last =
            BmIfMakePart(f, 1, 52, this, p0.sprite, p0.texture, panel, BmIfNode("ALAA"), 2))
        BmIfSetPartText(BmIfMakePart(f, 3, -1, this, nullptr, nullptr, last, BmIfNode("AJA0"), -1),
                        "-");
}

void BmIfMissionInfo::buildDetail(IfPartsFactory* f, IfParts* holder) {
    const Pair& p1 = pairs_[1];
    IfParts* panel =
        BmIfMakePart(f, 1, 54, this, p1.sprite, p1.texture, holder, BmIfNode("AAAA"), 0);
    BmBattleInfo* info = battleRecord();
    if (!panel || !info)
        return;
    BmIfMakePart(f, 1, 55, this, pairs_[8].sprite, pairs_[8].texture, panel, BmIfNode("AHAA"), -1);
    auto* box = new DetailTextBox(56, this, p1.sprite, nullptr);
    // Attached before its own parts are created: if that fails, the box is already in the panel's
    // tree and is released with the page.
    box->Attach(panel, 0, 0);
    if (!box->CreateParts(f))
        return;
    box->SetTextArea(28, 9);
    box->SetScrollLine(0);
    if (IfParts* text = box->GetTextPart())
        text->Attach(box, BmIfNode("AIA0"), 0);
    if (IfPartsScrollBar* bar = box->GetScrollBar()) {
        bar->SetAnimation(2);
        bar->SetThumbScene(3);
        bar->SetTrackNodes(BmIfNode("ABBB"), BmIfNode("BBBB"));
    }
    const char* detail = info->GetMissionDetailText();
    // Set last, because breaking the text into lines depends on the text area, and the layout on
    // the scroll bar, both prepared above.
    box->SetText(detail ? detail : kNoDetailText);
    SetMain(box);
}

void BmIfMissionInfo::buildConditions(IfPartsFactory* f, IfParts* holder) {
    const Pair& p2 = pairs_[2];
    IfParts* panel =
        BmIfMakePart(f, 1, 57, this, p2.sprite, p2.texture, holder, BmIfNode("AAAA"), 0);
    if (!panel || !battleRecord())
        return;
    // One counter runs through both lists, so the second starts right below the first. With the
    // standard lines and two victory conditions, the first list takes the nodes AAA0 to DAA0 and
    // the second heading gets EAA0.
    int32_t line = 0;
    auto add = [&](int16_t id, const char* s, bool heading, uint32_t colour) {
        IfParts* t =
            BmIfMakePart(f, 3, id, this, nullptr, nullptr, panel, nodeAt("AAA0", line++), -1);
        BmIfSetPartText(t, s);
        if (!t || heading)
            return;
        BmIfSetPartTextColour(t, colour);
        t->SetPosition(12.0f, 0.0f, 0.0f);
    };
    // Each list: its heading, the standard line, then one line per slot that gives a text (an
    // empty text counts as none).
    auto list = [&](int16_t heading, uint32_t title, int16_t first, const char* standard,
                    int (*condition)(int32_t, char*, size_t)) {
        add(heading, textOf(title), true, kWhite);
        if (standardConditions_)
            add(first, standard, false, kWhite);
        char buffer[256];
        // The buffer is read only after the call has reported a text. A slot without one takes no
        // node, so the list shows no blank line.
        for (int32_t i = 0; i < 5; ++i)
            if (condition(i, buffer, sizeof buffer) && buffer[0])
                add(int16_t(first + i + (standardConditions_ ? 1 : 0)), buffer, false,
                    kConditionColour);
    };
    list(58, 704170007, 60, kEnemyMorale, IfUtility::GetVictoryText);
    list(59, 704170008, 65, kOwnMorale, IfUtility::GetDefeatText);
}

void BmIfMissionInfo::buildPage(int32_t page) {
    // A holder of this page still closing goes at once: the new one takes its ids.
    BmIfReleaseTree(part(1 + page));
    BmIfMenuFactory factory;
    IfParts* holder =
        BmIfMakePart(&factory, 1, int16_t(1 + page), this, pairs_[3].sprite, nullptr, part(kFrame),
                     BmIfNode(layoutVariant_ == 1 ? "FAAA" : "BAAA"), 0);
    if (!holder)
        return;
    BmIfSetInOut(holder);
    holder->SetFlag(kIfClosed);
    if (page == 0)
        buildOverview(&factory, holder);
    else if (page == 1)
        buildDetail(&factory, holder);
    else
        buildConditions(&factory, holder);
}

int BmIfMissionInfo::changePage(int32_t from, int32_t to) {
    // Pages wrap round. With standardConditions_ set only pages 1 and 2 exist, so 3 becomes 1 and
    // 0 becomes 2.
    const int32_t first = standardConditions_ ? 1 : 0;
    if (to < first)
        to = 2;
    else if (to > 2)
        to = first;
    if (from == to)
        return 0;
    IfParts* root = GetRoot();
    if (from >= 0 && from <= 2) {
        if (IfParts* holder = part(1 + from)) {
            // Two holders are alive during a change; execPartsEvent releases this one when its
            // state 2 ends.
            holder->SetState(2);
            holder->SetFlag(kIfPlaying);
        }
        // The root stays inactive until the new holder reports the end of state 1.
        if (root)
            root->ClearFlag(kIfActive);
        if (IfParts* t = tab(from)) {
            BmIfPlayIdle(t, 0);
            t->SetState(0);
            BmIfSetPartTextColour(part(kFirstLabel + (t->GetId() - kFirstTab)), kGrey);
        }
    }
    // The input goes back to the root: the page that had it is on its way out.
    if (root)
        SetMain(root);
    buildPage(to);
    if (IfParts* holder = part(1 + to)) {
        holder->ClearFlag(kIfClosed);
        holder->SetState(1);
        holder->SetFlag(kIfPlaying);
    }
    if (IfParts* t = tab(to)) {
        BmIfPlayIdle(t, 1);
        t->SetState(0);
        BmIfSetPartTextColour(part(kFirstLabel + (t->GetId() - kFirstTab)), kWhite);
    }
    page_ = to;
    return 1;
}

// ---- messages ----

int BmIfMissionInfo::execPad() {
    const uint32_t pressed = BmIfPadPressed();
    // Mode 1 with layout variant 0 closes on the decide button, every other case on cancel.
    // Closing is tested first, so it wins over a page turn in the same call.
    const uint32_t close = mode_ == 1 && layoutVariant_ == 0 ? kCloseDecide : kCloseCancel;
    if (pressed & close) {
        IfMessage m(16);
        m.arg = GetProductId();
        sendOwner(&m);
        return 1;
    }
    // The repeat word is used here, unlike for closing, so that a held button can keep turning
    // pages. With both directions down, next wins.
    const uint32_t repeat = BmIfPadRepeat();
    const bool next = repeat & (kBmIfPadR | kBmIfPadRight);
    const bool previous = repeat & (kBmIfPadL | kBmIfPadLeft);
    if (!next && !previous)
        return 0;
    if (IfParts* arrows = part(kArrows)) {
        BmIfPlayIdle(arrows, next ? 2 : 1);
        arrows->SetState(0);
    }
    changePage(page_, page_ + (next ? 1 : -1));
    return 1;
}

int BmIfMissionInfo::execPartsEvent(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    if (sender == root) {
        // The message's sub is the state that ended: 1 for opening, 2 for closing. The flag is
        // cleared after the base class has handled the message, so the root is left inactive while
        // the first page opens.
        if (message->sub == 1) {
            IfController::OnMessage(sender, message);
            root->ClearFlag(kIfActive);
            BmIfOpenPart(part(kFrame));
            changePage(-1, page_);
            return 1;
        }
        if (message->sub == 2) {
            reportEnd();
            return 1;
        }
        return IfController::OnMessage(sender, message);
    }
    for (int32_t p = 0; p < 3; ++p)
        if (sender == part(1 + p)) {
            if (message->sub == 1) {
                IfPlaySe(11);
                if (root)
                    root->SetFlag(kIfActive);
            } else if (message->sub == 2) {
                BmIfReleaseTree(sender);
            }
            return 1;
        }
    return IfController::OnMessage(sender, message);
}

int BmIfMissionInfo::OnMessage(IfParts* sender, IfMessage* message) {
    // Without this test a null sender would match a page holder that does not exist at the moment.
    if (!sender)
        return 0;
    switch (message->id) {
        case 1:
            return execPad();
        case 2:
            return execPartsEvent(sender, message);
        case 16: {
            if (IfParts* root = GetRoot())
                root->ClearFlag(kIfActive);
            IfMessage release(26);
            sendOwner(&release);
            BmIfClosePart(part(kFrame));
            if (page_ >= 0 && page_ <= 2)
                BmIfClosePart(part(1 + page_));
            // The holder's id is derived from page_, so this is reset only after the holder has
            // been told to close.
            page_ = -1;
            SetMain(GetRoot());
            IfPlaySe(11);
            return IfController::OnMessage(sender, message);
        }
        case 103:
            // Only the low 16 bits count and are read as signed: 0xffff becomes -1, which
            // Phase1Begin refuses outside a battle.
            missionId_ = int16_t(message->words[0].i & 0xffff);
            standardConditions_ = message->words[1].i;
            layoutVariant_ = message->words[2].i;
            page_ = message->words[3].i;
            notifyProduct_ = message->value2.i;
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
