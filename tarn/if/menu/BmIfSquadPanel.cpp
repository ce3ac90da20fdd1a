/*
 * Keeps one shared panel that lists a squad's members in rows and switches every row between a
 * name and a job text. Create makes the object and Get hands it out while the valid flag is set;
 * Build then makes the parts once and ends by filling squad 0 through Refresh. Refresh passes the
 * member id of each row to refreshRow, which rewrites the row's parts and makes its face anew.
 * ApplyNameMode keeps the chosen text in nameMode_, so a refresh can apply it again.
 */
#include "tarn/if/menu/BmIfSquadPanel.h"

#include <new>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/menu/BmIfNetRecord.h"

namespace {

// Owned here: Create allocates it and Destroy deletes it through Release. Get reads the valid flag
// as well, so a panel being torn down is not handed out.
BmIfSquadPanel* g_squadPanel = nullptr;
bool g_squadPanelValid = false;
float g_faceWidth = 24.0f;
float g_faceHeight = 16.0f;

// "名称切り替え" and "車輌" in Shift-JIS.
constexpr const char* kSwitchLabel = "\x96\xbc\x8f\xcc\x90\xd8\x82\xe8\x91\xd6\x82\xa6";
constexpr const char* kVehicleText = "\x8e\xd4\xe7\x71";

// Indexes into sets_ and setTextures_, in the order of the set numbers 6, 5 and 2 that Build
// loads.
constexpr int32_t kListSet = 0, kMarkSet = 1, kIconSet = 2;

// The first word of a member's character record (-1 without one).
int32_t characterFirstWord(const BmMember& m) {
    const BmCharacterEntry* c = m.Char().GetCharacter();
    return c && c->record ? BmRd32(c->record, 0) : -1;
}

int32_t vehicleFirstWord(const BmMember& m) {
    const uint8_t* r = m.Vehicle().GetRecord();
    return r ? BmRd32(r, 0) : -1;
}

// The army's first member in use that `pick` takes: whether its record byte 35 is clear.
template <class Pick>
bool firstLacksRecordByte(BmArmyInfo* army, Pick pick) {
    // The first match decides: later members that `pick` would take are not looked at. No match
    // gives false, which leaves the row count as it is.
    BmArmyMemberList& list = army->GetMemberList();
    for (int32_t i = 0; i < list.GetCapacity(); ++i) {
        BmMember* m = list.GetMember(i);
        if (m && m->IsInUse() && pick(*m))
            return m->GetState() == 0;
    }
    return false;
}

}  // namespace

int BmIfSquadPanel::Create() {
    if (g_squadPanel)
        return 0;
    g_squadPanel = new (std::nothrow) BmIfSquadPanel;
    if (!g_squadPanel)
        return 0;
    g_squadPanelValid = true;
    return 1;
}

void BmIfSquadPanel::Destroy() {
    if (!g_squadPanel)
        return;
    // Cleared first, so Get returns null while Release takes the panel apart.
    g_squadPanelValid = false;
    Release(g_squadPanel, 1);
    g_squadPanel = nullptr;
}

BmIfSquadPanel* BmIfSquadPanel::Get() {
    return g_squadPanelValid ? g_squadPanel : nullptr;
}

void BmIfSquadPanel::Release(BmIfSquadPanel* panel, int32_t flags) {
    if (!panel)
        return;
    // What the panel took from the slots is let go before the face-group slot itself is released,
    // because faceGroup_ holds a texture made from that slot.
    panel->layout_.Clear();
    panel->faceGroup_.Clear();
    for (int i = 0; i < 3; ++i) {
        panel->sets_[i] = nullptr;
        panel->setTextures_[i] = nullptr;
    }
    if (IfServer* server = IfServer::GetInstance())
        server->ReleaseResources(kFaceGroupSlot, kFaceGroupSlot + 1);
    if (flags & 1)
        delete panel;
}

void BmIfSquadPanel::AcquireFaceTexture() {
    if (IfServer* server = IfServer::GetInstance())
        server->LoadResources(kFaceGroupSlot, kFaceGroupSlot + 1);
}

int BmIfSquadPanel::IsFaceTextureReady() {
    IfServer* server = IfServer::GetInstance();
    return server && server->AreResourcesReady(kFaceGroupSlot, kFaceGroupSlot + 1) ? 1 : 0;
}

void BmIfSquadPanel::InitFaceSize() {
    g_faceWidth = 24.0f;
    g_faceHeight = 16.0f;
}

void BmIfSquadPanel::Build(IfParts* owner) {
    if (frame_ || !owner)
        return;
    owner_ = owner;
    IfProduct* product = owner->GetOwner();
    if (!layout_.MakeSpriteFromSlot(1))
        return;
    // Without the face-group texture the face pictures draw nothing; the rows still serve.
    faceGroup_.MakeTextureFromSlot(kFaceGroupSlot);
    const int32_t sets[3] = {6, 5, 2};
    for (int i = 0; i < 3; ++i)
        if (!BmIfModelSpriteSet(3, sets[i], &sets_[i], &setTextures_[i]))
            return;
    rowCount_ = kMaxRows;
    if (BmArmyInfo* army = BmGetArmyInfo()) {
        // A bool counts as 1 here, so each test takes at most one row away and rowCount_ ends at
        // 18, 19 or 20. When both are true, 20 - 1 - 1 = 18 rows are built.
        rowCount_ -= firstLacksRecordByte(army, [](const BmMember& m) { return !m.IsVehicle(); });
        rowCount_ -=
            firstLacksRecordByte(army, [](const BmMember& m) { return !m.HasRecordFlag(); });
    }
    BmIfMenuFactory factory;
    IfPartsFactory* f = &factory;
    // The panel's parts are kept by pointer: they take no id of the owner's product.
    auto make = [&](int32_t set, IfParts* parent, int32_t node, int32_t scene) {
        return BmIfMakePart(f, 1, -1, product, sets_[set], setTextures_[set], parent, node, scene);
    };
    auto text = [&](IfParts* parent, int32_t node) {
        return BmIfMakePart(f, 3, -1, product, nullptr, nullptr, parent, node, -1);
    };
    frame_ = BmIfMakePart(f, 1, -1, product, layout_.GetSprite(), nullptr, owner, 0, 2);
    if (!frame_)
        return;
    BmIfSetInOut(frame_);
    frame_->SetFlag(kIfClosed);
    const int32_t at = BmIfNode("CAAA");
    background_ = make(kListSet, frame_, at, 0);
    list_ = make(kListSet, frame_, at, 1);
    if (!background_ || !list_)
        return;
    // The idle motion follows the row count: 18 rows play motion 0, 19 rows motion 1 and 20 rows
    // motion 2.
    BmIfPlayIdle(list_, rowCount_ - 18);
    for (int32_t i = 0; i < rowCount_; ++i) {
        // Row i hangs on the value of node AAAA plus i. A row that cannot be made stays null, and
        // Refresh passes over it.
        IfParts* row = make(kListSet, list_, BmIfNode("AAAA") + i, 2);
        rows_[i] = row;
        if (!row)
            continue;
        if ((markers_[i] = make(kMarkSet, row, BmIfNode("ABAA"), 6)))
            markers_[i]->SetFlag(kIfNoRefresh);
        if ((icons_[i] = make(kIconSet, row, BmIfNode("BBAA"), 4))) {
            icons_[i]->SetState(0);
            icons_[i]->SetFlag(kIfNoRefresh);
        }
        // Both texts sit on the same node; ApplyNameMode keeps one of the two undrawn.
        names_[i] = text(row, BmIfNode("CBA0"));
        jobs_[i] = text(row, BmIfNode("CBA0"));
        if ((blinks_[i] = make(kMarkSet, row, BmIfNode("HBAA"), 10)))
            blinks_[i]->SetFlag(kIfNoRefresh | kIfLoopState0 | kIfPlaying);
    }
    ApplyNameMode(0);
    button_ = make(kListSet, frame_, at, 3);
    if (!button_)
        return;
    button_->SetStateMotion(0, 0);
    buttonText_ = text(button_, BmIfNode("AAC1"));
    BmIfSetPartText(buttonText_, kSwitchLabel);
    Refresh(0);
}

void BmIfSquadPanel::Refresh(int32_t squad) {
    BmArmyInfo* army = BmGetArmyInfo();
    // Without the army, the squad or its save the panel keeps what it last showed, squad_
    // included.
    BmSquad* s = army ? army->GetSquad(squad) : nullptr;
    if (!s || !s->save)
        return;
    squad_ = uint8_t(squad);
    for (int32_t i = 0; i < rowCount_; ++i)
        if (rows_[i])
            refreshRow(i, s->GetMemberId(i), *s);
    ApplyNameMode(nameMode_);
}

void BmIfSquadPanel::refreshRow(int32_t i, int32_t memberId, const BmSquad& squad) {
    IfParts* row = rows_[i];
    // An empty place closes the row but keeps its parts for a later squad.
    if (memberId == -1) {
        row->SetFlag(kIfClosed);
        return;
    }
    row->ClearFlag(kIfClosed);
    row->SetFlag(kIfDirty);
    BmArmyInfo* army = BmGetArmyInfo();
    BmMember* m = army ? army->GetMemberList().FindMemberById(memberId) : nullptr;
    if (!m || !m->IsInUse())
        return;
    if (markers_[i])
        markers_[i]->SetAnimation(squad.IsLeader(memberId) ? 6 : 7);
    if (icons_[i]) {
        icons_[i]->SetAnimation(4);
        BmIfPlayIdle(icons_[i], IfUtility::GetMemberIcon(m));
    }
    const bool vehicle = m->IsVehicle();
    const char* name = vehicle ? m->Vehicle().GetName(0) : m->Char().GetName(0);
    BmIfSetPartText(names_[i], name ? name : "");
    const int32_t charWord = vehicle ? -1 : characterFirstWord(*m);
    const int32_t vehicleWord = vehicle ? vehicleFirstWord(*m) : -1;
    if (!vehicle) {
        const BmCharacterEntry* c = BmGetCharacter(charWord);
        const char* job =
            c && c->record ? BmIfNetRecord::ClassName(BmRd32(c->record, 40)) : nullptr;
        BmIfSetPartText(jobs_[i], job ? job : "");
    } else if (vehicleWord >= 1 && vehicleWord <= 77) {
        BmIfSetPartText(jobs_[i], kVehicleText);
    }
    if (owner_) {
        // The face is released and made again on each refresh, since its class depends on the
        // member. The pointer is cleared before the new part is made, so a failed allocation
        // leaves null and not the released part.
        if (faces_[i])
            BmIfReleaseTree(faces_[i]);
        faces_[i] = nullptr;
        // A character with word 2 to 74 takes image word - 1 of the face group: word 2 gives image
        // 1, word 74 gives image 73. Word 1 gives 0 and word 75 fails the second test, so both go
        // to the face sprite. A vehicle has the fixed image 3.
        const int32_t face = vehicle ? 3 : charWord - 1;
        const int16_t id = int16_t(kFirstFaceId + i);
        IfProduct* product = owner_->GetOwner();
        IfPartsSpriteBase* part = nullptr;
        if (face >= 1 && face <= 247 && (vehicle || charWord < 75)) {
            part =
                new (std::nothrow) IfPartsTexSprite(id, product, nullptr, faceGroup_.GetTexture());
            if (part)
                part->SetImageIndex(face);
        } else if ((part = new (std::nothrow) IfPartsFaceSprite(id, product, nullptr, nullptr))) {
            part->SetFaceTexture(vehicle ? 1 : 0, vehicle ? vehicleWord : charWord);
        }
        if (part) {
            part->Attach(row, BmIfNode("HBAA"), 0);
            part->SetWidth(g_faceWidth);
            part->SetHeight(g_faceHeight);
            // The rectangle spans 28 - 4 = 24 by 24 - 8 = 16, the same size that InitFaceSize sets
            // for the face.
            part->SetSourceRect(4.0f, 8.0f, 28.0f, 24.0f);
            faces_[i] = part;
        }
    }
    if (blinks_[i]) {
        blinks_[i]->SetAnimation(10);
        blinks_[i]->SetFlag(kIfLoopState0 | kIfClosed | kIfPlaying);
    }
}

void BmIfSquadPanel::ApplyNameMode(int32_t mode) {
    // Other values are ignored, so ToggleNameMode can flip between 0 and 1.
    if (mode != 0 && mode != 1)
        return;
    nameMode_ = mode;
    // Runs up to kMaxRows and stops at the first row without both texts, which ends it at
    // rowCount_ when fewer rows were built.
    for (int32_t i = 0; i < kMaxRows; ++i) {
        if (!names_[i] || !jobs_[i])
            break;
        IfParts* shown = mode == 0 ? names_[i] : jobs_[i];
        IfParts* hidden = mode == 0 ? jobs_[i] : names_[i];
        shown->ClearFlag(kIfNoDraw);
        hidden->SetFlag(kIfNoDraw);
    }
}

void BmIfSquadPanel::ToggleNameMode() {
    ApplyNameMode(nameMode_ == 1 ? 0 : 1);
}

void BmIfSquadPanel::Open() {
    BmIfOpenPart(frame_);
}

void BmIfSquadPanel::Close() {
    BmIfClosePart(frame_);
}

void BmIfSquadPanel::playButton(int32_t motion) {
    if (!button_)
        return;
    // State 1 gets the wanted motion before it is entered, so the same state serves both
    // directions.
    button_->SetStateMotion(1, motion);
    button_->SetState(1);
    button_->SetFlag(kIfPlaying);
}

void BmIfSquadPanel::PlaySwitchLeft() {
    playButton(1);
}

void BmIfSquadPanel::PlaySwitchRight() {
    playButton(2);
}

void BmIfSquadPanel::AttachTo(IfParts* part, int32_t anchor) {
    if (frame_ && part)
        frame_->Attach(part, anchor, 0);
}
