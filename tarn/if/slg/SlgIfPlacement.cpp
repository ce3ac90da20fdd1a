/*
 * Runs the screen on which units of the own side are put on the sortie points of several areas.
 * SetupParts builds the unit list, tab bar, area pages and point list from SortieTable and leaves
 * them closed until message 108 opens the screen. A point row is tied to its table entry by its
 * position in the walk of findOwnEntry, so lists, page labels and lookups must keep that same
 * order. Deciding a unit row stores the unit and moves to the points; deciding a point sends a
 * command packet without touching the table, and message 114 then redraws rows and marks.
 * focusIndex_ (0 units, 1 points), tabsFocused_, infoMode_, interactive_ and suspended_ together
 * decide what a key press does.
 */
#include "tarn/if/slg/SlgIfPlacement.h"

#include "tarn/framework/BmPad.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kProduct = 46;
// Parts of the layout and the ids made at run time.
constexpr int32_t kUnitList = 0;
constexpr int32_t kUnitCursor = 1;
constexpr int32_t kUnitSide = 2;
constexpr int32_t kIndicator = 4;
constexpr int32_t kPointList = 5;
constexpr int32_t kArrows = 6;
constexpr int32_t kPointCursor = 8;
constexpr int32_t kFirstPage = 10;
constexpr int32_t kTabBar = 15;
constexpr int32_t kCounter = 16;
constexpr int32_t kAreaMarker = 17;
constexpr int32_t kUnitInfo = 19;
constexpr int32_t kTitle = 20;
constexpr int32_t kFirstTab = 30;
// Run-time ids are narrowed to int16_t in the part descriptors, so a base plus its row number must
// stay at or below 32767. The ranges must not overlap either, as GetParts looks parts up by id:
// tabs and then area icons start at 30, point rows at 200, unit rows at 3000.
constexpr int32_t kFirstUnitRow = 3000;
constexpr int32_t kFirstPointRow = 200;
// The text id of area 0's name; buildTabs adds the area's index to it, so area 2 uses 704019998.
constexpr uint32_t kAreaNameText = 704019996u;
constexpr float kRowStep = 20.0f;
constexpr float kTabWidth = 44.0f;
constexpr uint32_t kMarkColour = 0xFFE0C040u;
constexpr uint32_t kRowColour = 0xFF605040u;
constexpr uint32_t kFixedColour = 0xFF303848u;
constexpr uint32_t kTabColour = 0xFF3A4246u;
constexpr uint32_t kHighlightColour = 0xFF0040FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFixedNameColour = 0xFF0064C8u;
constexpr uint32_t kVehiclePointColour = 0xFFA0852Cu;
constexpr uint32_t kVehicleMarkColour = 0xFF30A0C0u;
// The state icon's colours by frame 2..5 (condition 3, condition 4, locked, may sortie).
constexpr uint32_t kStateColours[4] = {0xFFE0A030u, 0xFFE04030u, 0xFF808080u, 0xFF40C060u};
// The area icons' colours by frame: 2 an area with points, 4 one without.
constexpr uint32_t kAreaWithPoints = 0xFF40A0E0u;
constexpr uint32_t kAreaWithout = 0xFF505050u;

// The side bar's colour by influence 0..3 (0: none).
uint32_t sideColour(int32_t influence) {
    static constexpr uint32_t kColours[4] = {0xFF988508u, 0xFF0F9808u, 0xFF29A1A6u, 0xFF983B08u};
    // An influence outside 0..3 gives 0, which the callers read as no bar and hide it. A real
    // entry of the table must therefore not be 0.
    return influence >= 0 && influence < 4 ? kColours[influence] : 0u;
}

// Finds the player through the network's own member id, or through id 0 when there is no network
// process. The result is null when there is no battle information, so callers have to check it.
BmSlgPlayer* ownPlayer() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    NetworkProcess* n = NetworkProcess::GetInstance();
    return slg ? slg->FindPlayerByMemberId(n ? n->GetMyMemberId() : 0) : nullptr;
}

// A member of the own side; before the battle has taken the army's members over into the
// side's list, the army's own.
BmMember* findOwnMember(int32_t member) {
    // Without an own player the army is not asked either: the result is null even if the army
    // holds the member.
    BmSlgPlayer* player = ownPlayer();
    BmMember* m = player ? player->GetMemberList().FindMemberById(member) : nullptr;
    if (!m && player)
        if (BmArmyInfo* army = BmGetArmyInfo())
            m = army->GetMemberList().FindMemberById(member);
    return m;
}

// Whether the unit may sortie at all: not locked, and outside mission kind 4 not in condition
// 3 or 4.
bool maySortie(const BmMember* m) {
    // Null counts as unable to sortie, which lets callers pass the result of findOwnMember
    // straight in. The lock is tested before the mission kind, so kind 4 lifts the condition rule
    // but not the lock.
    if (!m || SlgIfScreen::IsUnitLocked(m))
        return false;
    const int32_t condition = m->GetState();
    return SlgIfGetMissionKind() == 4 || (condition != 3 && condition != 4);
}

void setShown(IfParts* part, bool shown) {
    SlgIfSetPartFlag(part, kIfHidden, !shown);
}

void setActive(IfParts* part, bool active) {
    SlgIfSetPartFlag(part, kIfClosed, !active);
}

// The help bar's entries (product 11): the keys of the screen's commands.
void helpEntry(int32_t entry, int32_t icon, const char* text) {
    IfMenuRequest167(entry, icon, text, nullptr);
}
void helpEntryById(int32_t entry, int32_t icon, uint32_t textId) {
    IfMenuRequest167ById(entry, icon, textId, nullptr);
}
void helpShow() {
    IfMenuRequest168();
}
void helpHide() {
    IfMenuRequest169();
}
void helpOn(int32_t entry) {
    IfMenuRequest170(entry);
}
void helpOff(int32_t entry) {
    IfMenuRequest171(entry);
}
// Entries 2 and 3: release and unit information.
void helpListEntries() {
    helpEntry(2, 1, "配置解除");
    helpEntry(3, 2, "ユニット情報");
}

void playSe(int32_t id) {
    BmSound::PlaySe(id, 0, 1.0f, 0.0f);
}

// Walks the own side's entries of all areas in list order, calling fn(row, area, entry) until
// it answers true: the row it stopped on, or -1 (`count`: the number of entries walked).
template <typename F>
int32_t findOwnEntry(F fn, int32_t* count = nullptr) {
    const int32_t own = SlgIfGetOwnInfluence();
    int32_t n = 0;
    for (int32_t a = 0; a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
            // Entries of other sides are passed over without using up a row number. With own
            // entries of 2, 0 and 3 in the first three areas, the first own entry of the third
            // area is row 2.
            if (SortieTable::groups[a].entries[e].point->influence != own)
                continue;
            if (fn(n, a, e))
                return n;
            ++n;
        }
    // Written when the walk reaches its end; if fn stops the walk early, the caller's count is
    // left as it was.
    if (count)
        *count = n;
    return -1;
}

// The own entries of all areas.
int32_t ownEntryCount() {
    int32_t n = 0;
    // The callback answers false throughout, so the walk runs to its end, where the count is
    // written.
    findOwnEntry([](int32_t, int32_t, int32_t) { return false; }, &n);
    return n;
}

// The plate and name text of a row made by makeRow.
IfParts* rowPlate(IfParts* row) {
    // Relies on makeRow attaching the plate as the row's first child.
    IfNode* n = row && row->GetChildren().GetCount() > 0 ? row->GetChildren().GetAt(0) : nullptr;
    return n ? n->AsParts() : nullptr;
}

// Children of the plate are addressed by the order in which they were attached. In both lists 0 is
// the name, 2 the leader's mark and 3 the side bar; 1 is the state icon on a unit row and the area
// number on a point row. Creating these parts in another order would make refresh and the unit
// marks work on the wrong ones.
IfParts* plateChild(IfParts* row, int32_t index) {
    IfParts* plate = rowPlate(row);
    IfNode* n = plate && plate->GetChildren().GetCount() > index ? plate->GetChildren().GetAt(index)
                                                                 : nullptr;
    return n ? n->AsParts() : nullptr;
}

IfPartsTextBase* rowName(IfParts* row) {
    return dynamic_cast<IfPartsTextBase*>(plateChild(row, 0));
}

// A row's name: the vehicle's name, or the character's (kind 0).
void showName(IfPartsTextBase* name, const BmMember* m) {
    if (!name || !m)
        return;
    const char* text = m->IsVehicle() ? m->Vehicle().GetName(2) : m->Char().GetName(0);
    // A member without a name clears the text, so a name shown earlier does not stay on the row.
    name->SetText(text ? text : "");
}

}  // namespace

SlgIfPlacement::SlgIfPlacement(SlgInterfaceManager* manager) : SlgIfScreen(manager, kProduct, 1) {
    SetMain(GetRoot());  // the pad reaches the screen through its root
    buildFromLayout(1);
    announce();
}

SlgIfPlacement::~SlgIfPlacement() = default;

// Null when the part is absent or is not a group, for instance before the layout is there; callers
// test the result before use.
IfPartsGroup* SlgIfPlacement::list(int32_t id) {
    return dynamic_cast<IfPartsGroup*>(GetParts(id));
}

// Builds three nested parts: the row, which holds the value and takes its place in the group, a
// coloured plate under it, and the name text under the plate. Null comes back if the target is not
// a group or the row cannot be made; a missing plate or name still leaves a row.
IfParts* SlgIfPlacement::makeRow(IfPartsFactory* factory, IfParts* into, int32_t id, int32_t value,
                                 float width, bool anchored) {
    auto* group = dynamic_cast<IfPartsGroup*>(into);
    IfPartsDesc desc{int16_t(id), this, anchored ? rowSprite_ : nullptr,
                     anchored ? rowTexture_ : nullptr, 0};
    IfParts* row = group ? factory->Create(5, desc) : nullptr;
    if (!row)
        return nullptr;
    const float step = group->GetOrientation() == 1 ? width + 2.0f : kRowStep;
    // The count is read before the new row is attached, so the row lands just after the existing
    // ones. In a vertical list with three rows the next goes to y = 60; in the tab bar, with width
    // 44 and step 46, the third tab goes to x = 92.
    const float at = step * float(group->GetEntryCount());
    // The value is what the row stands for: the member's id in the unit list, the entry's index
    // within its area in the point list, the area in the tab bar. The point list's value does not
    // identify a point by itself, as it lacks the area.
    row->SetUserValue(value);
    if (group->GetOrientation() == 1)
        row->SetPosition(at, 0.0f, 0.0f);
    else
        row->SetPosition(0.0f, at, 0.0f);
    row->Attach(group, 0, 0);
    // The descriptor is reused for the plate and the name, so the row's id, sprite and texture are
    // taken out first; otherwise these parts would share the row's id.
    desc.id = -1;
    desc.sprite = nullptr;
    desc.texture = nullptr;
    if (IfParts* plate = factory->Create(1, desc)) {
        plate->SetWidth(width);
        plate->SetHeight(18.0f);
        plate->SetColour(kRowColour);
        plate->Attach(row, 0, 0);
        if (IfParts* name = factory->Create(3, desc))
            placeOnRow(name, plate, anchored ? BmIfNode("CBA0") : 0, 6.0f, 2.0f);
    }
    // Raises the visible rows along with the entries, so the newly added row counts as visible
    // too.
    group->SetVisibleRows(group->GetEntryCount());
    return row;
}

// Uses rowSprite_ to decide whether anchors can be used, so SetupParts has to set it before a list
// is built. At an anchor x and y are ignored; tabs pass anchor 0 and so keep their name at 6, 2.
void SlgIfPlacement::placeOnRow(IfParts* part, IfParts* plate, int32_t anchor, float x, float y) {
    // At the row sprite's anchor, or without one at the fallback position.
    if (rowSprite_ && anchor != 0) {
        part->SetPosition(0.0f, 0.0f, 0.0f);
        part->Attach(plate, anchor, 0);
    } else {
        part->SetPosition(x, y, 0.0f);
        part->Attach(plate, 0, 0);
    }
}

// Makes a plain coloured box with id -1 on a row's plate. It becomes the plate's next child, so
// the order of the calls fixes the index by which plateChild finds it later. Null when there is no
// plate or the box cannot be made.
IfParts* SlgIfPlacement::rowBox(IfPartsFactory* factory, IfParts* plate, int32_t anchor, float x,
                                float y, float width, float height, uint32_t colour) {
    IfPartsDesc desc{-1, this, nullptr, nullptr, 0};
    IfParts* box = plate ? factory->Create(1, desc) : nullptr;
    if (!box)
        return nullptr;
    box->SetWidth(width);
    box->SetHeight(height);
    box->SetColour(colour);
    placeOnRow(box, plate, anchor, x, y);
    return box;
}

void SlgIfPlacement::buildUnitList(IfPartsFactory* factory) {
    // The members of the current squad; without one, or with an empty one, the own side's
    // members in list order.
    int32_t ids[kMaxUnits];
    int32_t count = 0;
    const BmSquad* squad = BmGetCurrentSquad();
    // Empty squad slots hold -1 and are left out. A squad made up of empty slots therefore ends
    // with count 0 and falls back to the side's list, like a missing squad.
    for (int32_t i = 0; squad && i < squad->GetCount() && count < kMaxUnits; ++i)
        if (squad->GetMemberId(i) != -1)
            ids[count++] = squad->GetMemberId(i);
    if (count == 0)
        if (BmSlgPlayer* player = ownPlayer())
            for (int32_t i = 0; i < player->GetMemberList().GetCapacity() && count < kMaxUnits;
                 ++i) {
                const BmMember* m = player->GetMemberList().GetMember(i);
                if (m && m->IsInUse())
                    ids[count++] = m->GetMemberId();
            }
    IfParts* units = GetParts(kUnitList);
    int32_t made = 0;
    for (int32_t i = 0; units && i < count; ++i) {
        BmMember* m = findOwnMember(ids[i]);
        if (!m)
            continue;
        // Rows are numbered by those made, not by position in ids, so a skipped member leaves no
        // gap: if ids[0] has no member, ids[1] becomes row 3000.
        IfParts* row = makeRow(factory, units, kFirstUnitRow + made, ids[i]);
        if (!row)
            continue;
        showName(rowName(row), m);
        // The state icon at the row's right end, the leader's mark and the side bar.
        IfParts* plate = rowPlate(row);
        // These three calls give the plate its children 1, 2 and 3. The icon starts white and gets
        // its real colour and visibility from RefreshUnitMarks, which has to run after the list is
        // built.
        rowBox(factory, plate, BmIfNode("DBAA"), 166.0f, 3.0f, 12.0f, 12.0f, kWhite);
        setShown(rowBox(factory, plate, BmIfNode("ABAA"), 0.0f, 0.0f, 4.0f, 18.0f, kMarkColour),
                 m->IsLeader() != 0);
        const uint32_t side = sideColour(SlgIfGetOwnInfluence());
        setShown(rowBox(factory, plate, BmIfNode("GBAA"), 140.0f, 2.0f, 8.0f, 14.0f, side),
                 side != 0);
        ++made;
    }
    // The number of valid entries in unitFrames_; readers and writers of that array check their
    // row against it.
    unitRows_ = made;
}

// Opens or closes the root's direct children through kIfClosed and leaves kIfHidden alone. Opening
// would also open the pages of the other areas and the unit information window, so those are
// closed again afterwards.
void SlgIfPlacement::showParts(bool shown) {
    IfParts* root = GetRoot();
    for (int32_t i = 0; root && i < root->GetChildren().GetCount(); ++i)
        if (IfNode* n = root->GetChildren().GetAt(i))
            setActive(n->AsParts(), shown);
    if (shown) {
        // Only the current area's page is active, and the unit information window waits.
        for (int32_t a = 0; a < kAreas; ++a)
            setActive(GetParts(kFirstPage + a), a == currentArea_);
        setActive(GetParts(kUnitInfo), false);
    }
}

// Makes one row for each own entry, in the order of findOwnEntry, so that rowPoint can turn a row
// number back into area and entry. The look that depends on who stands on the point is left to
// refresh.
void SlgIfPlacement::buildPointList(IfPartsFactory* factory) {
    IfParts* points = GetParts(kPointList);
    const int32_t own = SlgIfGetOwnInfluence();
    int32_t made = 0;
    IfPartsDesc desc{-1, this, nullptr, nullptr, 0};
    for (int32_t a = 0; points && a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
            const SortieEntry& s = SortieTable::groups[a].entries[e];
            if (s.point->influence != own)
                continue;
            IfParts* plate = rowPlate(makeRow(factory, points, kFirstPointRow + made++, e));
            if (!plate)
                continue;
            // The row's area number, and a mark on the points that take a vehicle.
            if (auto* number = dynamic_cast<IfPartsNumber*>(factory->Create(2, desc))) {
                number->SetFormat(1, 0, 9, 0);
                number->SetValue(a + 1);
                number->SetWidth(8.0f);
                number->SetHeight(12.0f);
                placeOnRow(number, plate, BmIfNode("HBAA"), 170.0f, 3.0f);
            }
            // The unit's mark and side bar (set by refresh), and the vehicle point's mark.
            setShown(rowBox(factory, plate, BmIfNode("ABAA"), 0.0f, 0.0f, 4.0f, 18.0f, kMarkColour),
                     false);
            setShown(rowBox(factory, plate, BmIfNode("GBAA"), 140.0f, 2.0f, 8.0f, 14.0f, 0u),
                     false);
            // Created last because just some points have it: its absence then does not shift the
            // children before it, which refresh finds by index.
            if (s.vehiclePoint)
                rowBox(factory, plate, BmIfNode("JBAA"), 154.0f, 4.0f, 10.0f, 10.0f,
                       kVehicleMarkColour);
        }
}

void SlgIfPlacement::buildTabs(IfPartsFactory* factory) {
    auto* tabs = list(kTabBar);
    if (tabs) {
        tabs->SetOrientation(1);
        tabs->SetWrap(1);
        for (int32_t a = 0; a < kAreas; ++a) {
            // An absent area gets a tab as well, with its name left empty, so that a tab's
            // position in the bar equals its area's number. The handling of message 4 skips such
            // tabs.
            IfParts* tab = makeRow(factory, tabs, kFirstTab + a, a, kTabWidth, false);
            if (!tab)
                continue;
            if (IfParts* plate = rowPlate(tab))
                plate->SetColour(kTabColour);
            if (BmBattleInfoHasArea(a))
                if (IfPartsTextBase* name = rowName(tab))
                    name->SetTextId(kAreaNameText + uint32_t(a));
        }
        tabs->SetSelected(currentArea_);
    }
    // A row of five area icons on the points indicator.
    areaIconBase_ = kFirstTab + kAreas;
    IfParts* holder = GetParts(kIndicator);
    for (int32_t a = 0; holder && a < kAreas; ++a) {
        IfPartsDesc desc{int16_t(areaIconBase_ + a), this, nullptr, nullptr, 0};
        if (IfParts* icon = factory->Create(1, desc)) {
            icon->SetPosition(4.0f + 14.0f * float(a), 4.0f, 0.0f);
            icon->SetWidth(10.0f);
            icon->SetHeight(10.0f);
            icon->Attach(holder, 0, 0);
        }
    }
    // Needs the icons made just above, as it looks them up by id to set their visibility, frame
    // and colour.
    setAreaTabStates();
}

// Puts a numbered marker on the area's page for each own point, and one hidden highlight per page.
// The pages start closed; showArea opens the current one.
void SlgIfPlacement::buildPages(IfPartsFactory* factory) {
    const int32_t own = SlgIfGetOwnInfluence();
    int32_t n = 0;
    IfPartsDesc desc{-1, this, nullptr, nullptr, 0};
    for (int32_t a = 0; a < kAreas; ++a) {
        IfParts* page = GetParts(kFirstPage + a);
        if (!page)
            continue;
        page->SetSourceRect(0.0f, 0.0f, kPageSize, kPageSize);
        page->SetFlag(kIfClosed);
        const SortieGroup& g = SortieTable::groups[a];
        for (int32_t e = 0; e < g.count; ++e) {
            const BmPlacementPoint* p = g.entries[e].point;
            if (p->influence != own)
                continue;
            SvVector at{p->position[0], p->position[1], p->position[2], 1.0f};
            // Converts the map position in place into page coordinates, using the page size as
            // scale. Taking 3 off x and y afterwards moves the marker's corner so that the 6 wide
            // box sits centred on the point in x.
            SlgIfMapToRadar(&at, kPageSize);
            if (IfParts* marker = factory->Create(1, desc)) {
                marker->SetPosition(at.x - 3.0f, at.y - 3.0f, 0.0f);
                marker->SetWidth(6.0f);
                marker->SetHeight(7.0f);
                marker->SetColour(0xFF000000u);
                marker->Attach(page, 0, 0);
                if (auto* label = dynamic_cast<IfPartsNumber*>(factory->Create(2, desc))) {
                    label->SetFormat(1, 0, 9, 0);
                    // n runs on over all areas, so the label is the last digit of the point's row
                    // number counted from 1: n = 4 shows 5, n = 9 shows 0 and n = 11 shows 2.
                    label->SetValue((n + 1) % 10);
                    label->SetPosition(0.5f, 1.0f, 0.0f);
                    label->SetWidth(5.0f);
                    label->SetHeight(5.0f);
                    label->Attach(marker, 0, 0);
                }
            }
            // Counted even if the marker could not be made, which keeps the labels in step with
            // the rows of the point list.
            ++n;
        }
        // The highlight marker, moved onto the point under the cursor.
        if (IfParts* mark = factory->Create(1, desc)) {
            // Made after the point markers, so it is the page's last child. updatePointMarkers
            // shows, moves and colours it through highlight_.
            mark->SetWidth(8.0f);
            mark->SetHeight(9.0f);
            mark->SetColour(kWhite);
            mark->SetFlag(kIfHidden);
            mark->Attach(page, 0, 0);
            highlight_[a] = mark;
        }
    }
}

void SlgIfPlacement::setAreaTabStates() {
    int32_t present = 0;
    for (int32_t a = 0; a < kAreas; ++a) {
        setShown(GetParts(areaIconBase_ + a), BmBattleInfoHasArea(a) != 0);
        if (!BmBattleInfoHasArea(a))
            continue;
        ++present;
        if (IfParts* icon = GetParts(areaIconBase_ + a)) {
            // Counts the area's whole group, whatever influence its points have, so an area with
            // points of another side alone still gets the icon for an area with points.
            const bool empty = SortieTable::groups[a].count == 0;
            icon->SetAnimationFrame(empty ? 4.0f : 2.0f);
            icon->SetColour(empty ? kAreaWithout : kAreaWithPoints);
        }
    }
    // The arrows make sense with at least two areas to switch between; with one they are hidden.
    setShown(GetParts(kArrows), present > 1);
}

// True for two or more areas, not for one. focusAreaTabs uses it to refuse the tab bar when there
// is nothing to switch to.
bool SlgIfPlacement::areasPresent() const {
    int32_t present = 0;
    for (int32_t a = 0; a < kAreas; ++a)
        present += BmBattleInfoHasArea(a) ? 1 : 0;
    return present > 1;
}

// The inverse of pointRow: it walks the own entries until the row number matches. A row of -1,
// which an empty selection gives, matches nothing and answers 0; area and entry are then left
// unchanged.
int SlgIfPlacement::rowPoint(int32_t row, int32_t* area, int32_t* entry) const {
    const int32_t found = findOwnEntry([&](int32_t n, int32_t a, int32_t e) {
        if (n != row)
            return false;
        *area = a;
        *entry = e;
        return true;
    });
    return found >= 0 ? 1 : 0;
}

// Answers -1 for an entry that belongs to another side or does not exist, including the area -1
// that focusPoint stores when no point is free.
int32_t SlgIfPlacement::pointRow(int32_t area, int32_t entry) const {
    return findOwnEntry([&](int32_t, int32_t a, int32_t e) { return a == area && e == entry; });
}

// Reads the point list's selection, not focusArea_ and focusEntry_, which merely say where the
// next focusList(1) should go. Either output may be null, and neither is written when the result
// is null.
BmPlacementPoint* SlgIfPlacement::GetFocusedPoint(int32_t* entry, int32_t* area) {
    IfPartsGroup* points = list(kPointList);
    int32_t a = 0, e = 0;
    if (!points || !rowPoint(points->GetSelected(), &a, &e))
        return nullptr;
    if (entry)
        *entry = e;
    if (area)
        *area = a;
    return SortieTable::GetEntry(a, e)->point;
}

// Brings the point rows, the counter and the indicator in line with SortieTable. It does not
// create parts, so it can be run again after each applied command.
void SlgIfPlacement::refresh() {
    IfPartsGroup* points = list(kPointList);
    for (int32_t r = 0; points && r < points->GetEntryCount(); ++r) {
        int32_t area = 0, entry = 0;
        IfParts* row = points->GetEntryPart(r);
        const SortieEntry* s =
            rowPoint(r, &area, &entry) ? SortieTable::GetEntry(area, entry) : nullptr;
        if (!s)
            continue;
        const BmPlacementPoint* p = s->point;
        // A fixed unit takes precedence over a placed one; focusedUnit uses the same rule, so the
        // name shown and the unit opened with the key agree.
        const int32_t unit = p->fixedUnitId >= 0 ? p->fixedUnitId : p->unitId;
        IfPartsTextBase* name = rowName(row);
        if (name) {
            // Cleared first because an empty point without a vehicle mark gets no new text below;
            // without this a released unit's name would stay on the row.
            name->SetText("");
            name->SetColour(p->IsFixed() ? kFixedNameColour : kWhite);
        }
        if (IfParts* plate = rowPlate(row))
            plate->SetColour(p->IsFixed() ? kFixedColour : kRowColour);
        // The unit's mark and the side bar in the colour of the point's owner (of influence 0
        // for a fixed unit).
        const BmMember* member = unit >= 0 ? findOwnMember(unit) : nullptr;
        setShown(plateChild(row, 2), member && member->IsLeader());
        const uint32_t side =
            unit >= 0 ? sideColour(p->IsFixed() ? 0 : int32_t(p->ownerInfluence)) : 0u;
        if (IfParts* bar = plateChild(row, 3)) {
            bar->SetColour(side);
            setShown(bar, side != 0);
        }
        if (unit >= 0) {
            showName(name, member);
        } else if (s->vehiclePoint && name) {
            name->SetTextId(703020026u);
            name->SetColour(kVehiclePointColour);
        }
    }
    if (auto* counter = dynamic_cast<IfPartsNumber*>(GetParts(kCounter)))
        counter->SetValue(SortieTable::ownPlacedCount);
    // Frames count from 0, so four own points show frame 3; with no own point frame 9 is used
    // instead of -1.
    if (IfParts* indicator = GetParts(kIndicator)) {
        const int32_t own = ownEntryCount();
        indicator->SetAnimationFrame(own > 0 ? float(own - 1) : 9.0f);
    }
}

int32_t SlgIfPlacement::GetUnitStateFrame(int32_t row) const {
    return row >= 0 && row < unitRows_ ? unitFrames_[row] : -1;
}

// Sets the icon of a unit that stands on no point and answers 1 if it may sortie. A missing or
// locked member comes first, then condition 4, then condition 3; mission kind 4 skips both
// conditions. The frame is stored even if the row has no icon part.
int SlgIfPlacement::SetUnitStateIcon(int32_t row, int32_t member) {
    const BmMember* m = findOwnMember(member);
    int32_t frame = 5;
    if (!m || IsUnitLocked(m))
        frame = 4;
    else if (SlgIfGetMissionKind() != 4 && m->GetState() == 4)
        frame = 3;
    else if (SlgIfGetMissionKind() != 4 && m->GetState() == 3)
        frame = 2;
    if (row >= 0 && row < unitRows_)
        unitFrames_[row] = frame;
    IfPartsGroup* units = list(kUnitList);
    if (IfParts* icon = plateChild(units ? units->GetEntryPart(row) : nullptr, 1)) {
        // Frames run from 2 to 5, hence the offset of 2 into the colours. Frame 5 is hidden here,
        // while RefreshUnitMarks shows it for units standing on a point, so a visible icon in that
        // colour means the unit is placed.
        icon->SetColour(kStateColours[frame - 2]);
        setShown(icon, frame != 5);
    }
    return frame == 5 ? 1 : 0;
}

void SlgIfPlacement::RefreshUnitMarks() {
    IfPartsGroup* units = list(kUnitList);
    const int32_t own = SlgIfGetOwnInfluence();
    // The second bound protects unitFrames_, which is written directly in the loop.
    for (int32_t r = 0; units && r < units->GetEntryCount() && r < unitRows_; ++r) {
        IfParts* row = units->GetEntryPart(r);
        const int32_t member = row->GetUserValue();
        bool barred;
        if (const BmPlacementPoint* p =
                SortieTable::FindPointOfUnit(member, own, nullptr, nullptr)) {
            unitFrames_[r] = 5;
            if (IfParts* icon = plateChild(row, 1)) {
                icon->SetColour(kStateColours[3]);
                setShown(icon, true);
            }
            // A unit already on a point is barred just for a fixed placement; one placed by
            // command stays selectable, so it can be moved to another point.
            barred = p->IsFixed();
        } else {
            barred = SetUnitStateIcon(r, member) == 0;
        }
        SlgIfSetPartFlag(row, kRowBarred, barred);
    }
}

void SlgIfPlacement::ShowNotice(const char* text) {
    IfShowMessageWindow(text, 4, 0, 3, 1, 0, 0, 0, 0.0f);
}

// Gives the pad to a list and puts its cursor on a useful row. It leaves focusIndex_ alone, so a
// caller that switches lists has to set that as well, as focusPoint does before focusList(1).
void SlgIfPlacement::focusList(int32_t index) {
    IfPartsGroup* target = list(index == 0 ? kUnitList : kPointList);
    if (!target)
        return;
    int32_t row = 0;
    if (index == 1) {
        // focusArea_ and focusEntry_ come from ChooseUnit. If they name no own row, as after
        // focusPoint(-1, 0), the cursor starts at row 0.
        const int32_t r = pointRow(focusArea_, focusEntry_);
        row = r >= 0 ? r : 0;
    } else {
        if (IfPartsGroup* points = list(kPointList))
            points->SetSelected(-1);
        // The first row from the cursor on whose unit has no point.
        const int32_t own = SlgIfGetOwnInfluence();
        // The search starts at the cursor and does not wrap. With the cursor on row 2, units 2 and
        // 3 placed and 4 free, it goes to row 4; if no free unit follows, it stays on row 2. A
        // cursor left past the end of a shortened list goes back to row 0.
        const int32_t from = target->GetSelected() > 0 ? target->GetSelected() : 0;
        row = from;
        for (int32_t r = from; r < target->GetEntryCount(); ++r)
            if (!SortieTable::FindPointOfUnit(target->GetEntryPart(r)->GetUserValue(), own, nullptr,
                                              nullptr)) {
                row = r;
                break;
            }
        if (row >= target->GetEntryCount())
            row = 0;
    }
    if (target->GetEntryCount() > 0)
        target->SetSelected(row);
    SetMain(target);
    MoveCursor(target, index == 0 ? kUnitCursor : kPointCursor);
    setShown(GetParts(index == 0 ? kPointCursor : kUnitCursor), false);
    tabsFocused_ = 0;
}

// Makes an area the current one: highlights its rows, may move the point cursor, changes the page
// and moves the marker. A direction of 1 or 2 slides the page in, another value switches at once.
void SlgIfPlacement::showArea(int32_t area, int32_t direction) {
    if (area < 0 || area >= kAreas)
        return;
    IfPartsGroup* points = list(kPointList);
    // The rows of the shown area carry its highlight.
    for (int32_t r = 0; points && r < points->GetEntryCount(); ++r) {
        int32_t a = 0, e = 0;
        if (!rowPoint(r, &a, &e))
            continue;
        if (IfParts* plate = rowPlate(points->GetEntryPart(r))) {
            const BmPlacementPoint* p = SortieTable::GetEntry(a, e)->point;
            const uint32_t base = p->IsFixed() ? kFixedColour : kRowColour;
            // Adds to the three colour bytes and leaves the top one alone: 0xFF605040 becomes
            // 0xFF787058. The base colours must be low enough that no byte overflows into the
            // next; both used here are.
            plate->SetColour(a == area ? base + 0x00182018u : base);
        }
    }
    // While the point list has the focus its cursor goes to the area's first row.
    if (points && focusIndex_ == 1 && !pageChanging_ && GetMain() == points) {
        for (int32_t r = 0; r < points->GetEntryCount(); ++r) {
            int32_t a = 0, e = 0;
            if (rowPoint(r, &a, &e) && a == area) {
                // Marks the selection as made by code, so that the cursor message it may raise
                // does not start another area change.
                suppressCursor_ = 1;
                points->SetSelected(r);
                suppressCursor_ = 0;
                MoveCursor(points, kPointCursor);
                break;
            }
        }
    }
    // Must come before currentArea_ is set, as showAreaPage takes the old value for the page to
    // close or slide out. updatePointMarkers, on the other hand, needs the new value and follows.
    showAreaPage(area, direction);
    currentArea_ = area;
    updatePointMarkers();
    if (IfParts* marker = GetParts(kAreaMarker))
        if (IfParts* icon = GetParts(areaIconBase_ + area))
            marker->SetPosition(icon->GetPosition().x, icon->GetPosition().y + 12.0f, 0.0f);
}

// Puts both pages of a running slide straight into their final state: the outgoing one closed at
// its full width, the incoming one at full size and its resting place. The ids become -1, so a
// timer message still on its way no longer counts as a slide step.
void SlgIfPlacement::endSlide() {
    if (IfParts* out = slideOut_ >= 0 ? GetParts(slideOut_) : nullptr) {
        out->StopTimer();
        out->SetWidth(slideOutWidth_);
        out->SetFlag(kIfClosed);
    }
    if (IfParts* in = slideIn_ >= 0 ? GetParts(slideIn_) : nullptr) {
        in->StopTimer();
        in->SetWidth(kPageSize);
        in->SetSourceRect(0.0f, 0.0f, kPageSize, kPageSize);
        in->SetPosition(slideX_, in->GetPosition().y, in->GetPosition().z);
    }
    // showAreaPage takes kIfActive from the root for the length of a slide, so ending one early
    // has to give it back.
    if ((slideIn_ >= 0 || slideOut_ >= 0) && GetRoot())
        GetRoot()->SetFlag(kIfActive);
    slideIn_ = slideOut_ = -1;
}

void SlgIfPlacement::showAreaPage(int32_t area, int32_t direction) {
    endSlide();  // a slide still running ends where it was going
    // For the area already shown there is no old page, which makes this a plain opening of its
    // page; SetupParts relies on that for the first display.
    IfParts* old = area != currentArea_ ? GetParts(kFirstPage + currentArea_) : nullptr;
    IfParts* page = GetParts(kFirstPage + area);
    const bool slide = (direction == 1 || direction == 2) && old && page;
    if (old && !slide)
        old->SetFlag(kIfClosed);
    if (!page)
        return;
    page->ClearFlag(kIfClosed);
    if (!slide)
        return;
    slideIn_ = kFirstPage + area;
    slideOut_ = kFirstPage + currentArea_;
    slideDirection_ = direction;
    // The resting x and the old page's width are kept, as the steps change both and the end of the
    // slide restores them.
    slideX_ = page->GetPosition().x;
    slideOutWidth_ = old->GetWidth();
    // Direction 2 comes in from the right: the page starts one page width to the right with width
    // 0. Direction 1 stays at its place and is uncovered through its source rectangle.
    if (direction == 2)
        page->SetPosition(slideX_ + kPageSize, page->GetPosition().y, page->GetPosition().z);
    slideWidth_ = 0.0f;
    page->SetWidth(0.0f);
    page->SetTimer(true, 1.0f);
    old->SetTimer(true, 1.0f);
    // Keeps the root inactive until the incoming page has arrived; message 112 checks this flag
    // before it goes to the tabs.
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
}

// One timer step of a slide, called from message 3 for either page. The two pages run separate
// timers, and each step sets its own next one at the end unless the page has finished.
void SlgIfPlacement::slideStep(IfParts* page) {
    if (!page)
        return;
    const int32_t id = page->GetId();
    if (id == slideIn_) {
        // Clamped to the page size, so the last step ends exactly there even if the size is not a
        // multiple of the step.
        slideWidth_ = slideWidth_ + kSlideStep < kPageSize ? slideWidth_ + kSlideStep : kPageSize;
        page->SetWidth(slideWidth_);
        const SvVector& at = page->GetPosition();
        // For direction 2 the right edge stays at slideX_ + kPageSize and the left edge moves in:
        // at half width the page begins half a page to the right. For direction 1 the source
        // rectangle shows the rightmost part of the picture, growing to the left, so it seems
        // pushed in from the left.
        if (slideDirection_ == 2)
            page->SetPosition(slideX_ + kPageSize - slideWidth_, at.y, at.z);
        else
            page->SetSourceRect(kPageSize - slideWidth_, 0.0f, kPageSize, kPageSize);
        if (slideWidth_ >= kPageSize) {
            page->SetSourceRect(0.0f, 0.0f, kPageSize, kPageSize);
            page->StopTimer();
            slideIn_ = -1;
            if (IfParts* root = GetRoot())
                root->SetFlag(kIfActive);
            return;
        }
    } else if (id == slideOut_) {
        const float width = page->GetWidth() - kSlideStep;
        if (width <= 0.0f) {
            // The full width is put back once the page closes, so that it is ready for its next
            // showing.
            page->SetWidth(slideOutWidth_);
            page->SetFlag(kIfClosed);
            page->StopTimer();
            slideOut_ = -1;
            return;
        }
        page->SetWidth(width);
    } else {
        return;
    }
    page->SetTimer(true, 1.0f);
}

// Shows at most one highlight: on the current area's page, and then just if the point list has the
// focus and its selected point lies in that area. Call it after a change of focusIndex_,
// currentArea_ or the selection.
void SlgIfPlacement::updatePointMarkers() {
    for (int32_t a = 0; a < kAreas; ++a)
        setShown(highlight_[a], false);
    IfParts* mark = currentArea_ >= 0 && currentArea_ < kAreas ? highlight_[currentArea_] : nullptr;
    if (!mark)
        return;
    int32_t area = -1;
    const BmPlacementPoint* p = focusIndex_ == 1 ? GetFocusedPoint(nullptr, &area) : nullptr;
    setShown(mark, true);
    if (p && area == currentArea_) {
        SvVector at{p->position[0], p->position[1], p->position[2], 1.0f};
        SlgIfMapToRadar(&at, kPageSize);
        // Half the mark's width of 8 is taken off to centre it on the point in x. The depth is 5
        // while it is in use and goes back to 0 when it is not.
        mark->SetPosition(at.x - 4.0f, at.y - 4.0f, 5.0f);
        mark->SetColour(kHighlightColour);
    } else {
        mark->SetPosition(mark->GetPosition().x, mark->GetPosition().y, 0.0f);
        mark->SetColour(kWhite);
        setShown(mark, false);
    }
}

void SlgIfPlacement::focusAreaTabs() {
    IfPartsGroup* tabs = list(kTabBar);
    if (!areasPresent() || !tabs)
        return;
    playSe(3);
    tabs->ClearFlag(kIfClosed);
    tabs->SetFlag(kIfActive);
    SetMain(tabs);
    // From here HandleInput leaves left and right to the tab bar and treats other keys as the way
    // back to the list.
    tabsFocused_ = 1;
}

// Unlike focusList it keeps the list's selection, so leaving the tabs does not move the cursor to
// another row.
void SlgIfPlacement::returnFromTabs() {
    tabsFocused_ = 0;
    IfPartsGroup* target = list(focusIndex_ == 0 ? kUnitList : kPointList);
    if (!target)
        return;
    SetMain(target);
    MoveCursor(target, focusIndex_ == 0 ? kUnitCursor : kPointCursor);
}

// The unit a key press refers to, taken from whichever list has the focus: the row's value in the
// unit list, the fixed or placed unit in the point list. -1 when the row is missing or the point
// is empty.
int32_t SlgIfPlacement::focusedUnit() {
    if (focusIndex_ == 0) {
        IfPartsGroup* units = list(kUnitList);
        IfParts* row = units ? units->GetEntryPart(units->GetSelected()) : nullptr;
        return row ? row->GetUserValue() : -1;
    }
    const BmPlacementPoint* p = GetFocusedPoint(nullptr, nullptr);
    if (!p)
        return -1;
    return p->fixedUnitId >= 0 ? p->fixedUnitId : p->unitId;
}

void SlgIfPlacement::openUnitInfo(int32_t member) {
    infoMode_ = kInfoMode;  // before 109 comes back here: the screen keeps the pad
    toManager(109, 0, 5);
    toManager(14, kInfoMode);
    sendSubject(member);
    helpEntry(0, 2, "フォーカス切替");
    helpOn(0);
}

// Names the member the unit information is to show. It is also sent on each cursor move in the
// unit list, so the information can follow the cursor; OnMessage accepts the copy that comes back
// and does nothing with it.
void SlgIfPlacement::sendSubject(int32_t member) {
    IfMessage m(118);
    m.arg = kInfoMode;
    m.value2.i = kProduct;
    m.words[4].i = kProduct;
    m.words[12].i = member;
    sendOwner(&m);
}

void SlgIfPlacement::closeUnitInfo() {
    helpOff(0);
    // The close request names the unit information (from the screen's root it would close this
    // screen).
    IfMessage close(16);
    close.arg = kInfoMode;
    close.value.i = kInfoMode;
    if (SlgInterfaceManager* m = manager())
        m->OnMessage(nullptr, &close);
    // The counterpart of the 5 sent by openUnitInfo. When it comes back, OnMessage clears
    // suspended_ and sets help entries 0 and 1 again; entries 2 and 3 are restored here.
    toManager(109, 0, 6);
    helpListEntries();
    helpOn(2);
    helpOn(3);
    infoMode_ = 0;
}

void SlgIfPlacement::SetupParts(IfPartsFactory* factory, SvSprite* const* sprites,
                                SvObject* const* textures) {
    if (auto* title = dynamic_cast<IfPartsTextBase*>(GetParts(kTitle)))
        title->SetText("Ｇ組小隊");
    // The list rows' anchors: sprite source 3.
    rowSprite_ = sprites ? sprites[3] : nullptr;
    rowTexture_ = textures ? textures[3] : nullptr;
    buildUnitList(factory);
    // Stays at area 0 when no area has points. currentArea_ has to be set before buildTabs, which
    // selects its tab.
    firstArea_ = 0;
    for (int32_t a = 0; a < SortieTable::kGroups; ++a)
        if (SortieTable::groups[a].count > 0) {
            firstArea_ = a;
            break;
        }
    currentArea_ = firstArea_;
    buildTabs(factory);
    buildPages(factory);
    buildPointList(factory);
    int32_t total = 0;
    for (const SortieGroup& g : SortieTable::groups)
        total += g.count;
    // The counter's upper limit is the smaller of the table's points and the side's sortie limit:
    // 7 points with a limit of 12 give 7.
    const int32_t limit = GetSortieLimit(SlgIfFindPlayerIndexByInfluence(SlgIfGetOwnInfluence()));
    if (auto* counter = dynamic_cast<IfPartsNumber*>(GetParts(kCounter)))
        counter->SetFormat(1, 0, total < limit ? total : limit, 132);
    // refresh sets the plates to their base colours and showArea adds the area's highlight to
    // them, so showArea has to come second. RefreshUnitMarks colours the icons that buildUnitList
    // left white.
    refresh();
    showArea(currentArea_, 0);
    RefreshUnitMarks();
    SetMain(GetRoot());
    setShown(GetParts(kPointCursor), false);
    showParts(false);  // shown while the screen is open over the briefing
}

void SlgIfPlacement::toManager(int32_t id, int32_t arg, int32_t value) {
    IfMessage m(id);
    m.arg = arg;
    m.value.i = value;
    sendOwner(&m);
}

// Sends a request and changes nothing locally; lists and marks follow when message 114 reports the
// command. The casts limit an area to int8_t and a unit id to int16_t.
void SlgIfPlacement::send(int16_t sub, int32_t area, int32_t entry, int32_t unit) {
    SlgIfCommandPacket p = SlgIfCommandPacket::Make(sub, 45);
    p.area = int8_t(area);
    p.entry = entry;
    p.unit = int16_t(unit);
    p.influence = int8_t(SlgIfGetOwnInfluence());
    NetworkPacket::SetRoute(&p.header, 2);
    NetworkSendPacket(&p.header);
}

// Just records the target; the cursor moves when focusList(1) reads it.
void SlgIfPlacement::focusPoint(int32_t area, int32_t entry) {
    focusArea_ = area;
    focusEntry_ = entry;
    focusIndex_ = 1;
}

// Remembers the unit and picks the point on which the point cursor should start. A 0 leaves the
// former choice and focus as they were.
int SlgIfPlacement::ChooseUnit(int32_t member) {
    const BmMember* m = findOwnMember(member);
    if (!maySortie(m))
        return 0;
    const int32_t own = SlgIfGetOwnInfluence();
    // Ids above 999 are treated as vehicles, which need a vehicle point. The first own one is
    // taken even if something stands on it, and without one the player gets a message.
    if (member > 999) {
        for (int32_t a = 0; a < SortieTable::kGroups; ++a)
            for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
                const SortieEntry& s = SortieTable::groups[a].entries[e];
                if (s.point->influence == own && s.vehiclePoint) {
                    chosenUnit_ = member;
                    focusPoint(a, e);
                    return 1;
                }
            }
        IfShowMessageWindow("\n    車両を配置できません    \n\n", 1, 0, 0, 0, 0, 0, 0, 0.0f);
        return 0;
    }
    chosenUnit_ = member;
    int32_t entry = -1;
    // A unit that is already placed starts on its own point, so the player sees where it stands
    // before moving it.
    if (const BmPlacementPoint* p = SortieTable::FindPointOfUnit(member, own, nullptr, &entry)) {
        focusPoint(p->area, entry);
        return 1;
    }
    for (int32_t a = 0; a < SortieTable::kGroups; ++a)
        for (int32_t e = 0; e < SortieTable::groups[a].count; ++e) {
            const BmPlacementPoint* p = SortieTable::groups[a].entries[e].point;
            if (p->influence == own && !p->IsFixed() && p->unitId < 0) {
                focusPoint(a, e);
                return 1;
            }
        }
    // No free point is not a failure: the list opens at its first row, and PlaceOn does not turn
    // down an occupied point.
    focusPoint(-1, 0);
    return 1;
}

// Checks unit and point again before sending, as commands from the network may have changed the
// table since the unit was chosen. An answer of 1 means the request was sent, not that the unit
// stands there yet.
int SlgIfPlacement::PlaceOn(int32_t area, int32_t entry) {
    const SortieEntry* s = SortieTable::GetEntry(area, entry);
    if (!s || chosenUnit_ < 0 || s->point->IsFixed() ||
        s->point->influence != SlgIfGetOwnInfluence())
        return 0;
    // The rule works one way: a vehicle needs a vehicle point, but a character may take one.
    if (chosenUnit_ > 999 && !s->vehiclePoint)
        return 0;
    if (!maySortie(findOwnMember(chosenUnit_)))
        return 0;
    send(SlgIfCommandPacket::kPlace, area, entry, chosenUnit_);
    return 1;
}

// Releases a unit only from a point that the own side occupies and that is not fixed. The own
// influence is cast to match the unsigned field it is compared with. The sound plays just when a
// request goes out.
int SlgIfPlacement::Release(int32_t area, int32_t entry) {
    const SortieEntry* s = SortieTable::GetEntry(area, entry);
    if (!s || s->point->IsFixed() || s->point->unitId < 0 ||
        s->point->ownerInfluence != uint8_t(SlgIfGetOwnInfluence()))
        return 0;
    playSe(2);
    send(SlgIfCommandPacket::kRelease, area, entry, s->point->unitId);
    return 1;
}

// Answers 1 when the key was used and 0 to leave it to the part that has the pad. The order
// matters: the tab bar comes first, then the way to it, then the commands, which depend on whether
// the unit information is open.
int SlgIfPlacement::HandleInput(uint32_t pressed, uint32_t repeat, IfParts* sender) {
    if (!interactive_ || suspended_)
        return 0;
    if (!sender)
        sender = GetMain();
    IfPartsGroup* units = list(kUnitList);
    IfPartsGroup* points = list(kPointList);
    IfPartsGroup* tabs = list(kTabBar);
    // A press on the tab bar gives the focus back to the list that had it (its left and right
    // move the tabs).
    if (tabsFocused_ || (tabs && sender == tabs)) {
        // Left or right alone is left to the tab bar. A press of another key returns to the list
        // and is used up by that, so cancel on the tabs does not also leave the point list.
        if (pressed & ~(kPadL | kPadR)) {
            returnFromTabs();
            return 1;
        }
        return 0;
    }
    if ((pressed | repeat) & (kPadL | kPadR)) {
        const bool onList = sender && (sender == units || sender == points);
        if (infoMode_ || !onList)
            return 0;
        focusAreaTabs();
        return 1;
    }
    // Cancel goes back one level at a time: it closes the unit information, or returns from points
    // to units, or leaves the screen.
    if (pressed & kPadCancel) {
        if (infoMode_) {
            closeUnitInfo();
            return 1;
        }
        playSe(2);
        if (focusIndex_ == 1) {
            // Cleared before updatePointMarkers, which then hides the highlight because the point
            // list no longer has the focus.
            focusIndex_ = 0;
            focusArea_ = -1;
            focusEntry_ = -1;
            if (HasLayout())
                focusList(0);
            updatePointMarkers();
        } else {
            // Leaving: the banner closes (at once: it has no closing animation) and the briefing
            // takes the pad back.
            interactive_ = 0;
            SetMain(GetRoot());
            showParts(false);
            toManager(26);
            helpOff(2);
            helpOff(3);
            toManager(110);
        }
        return 1;
    }
    if (pressed & kPadStart) {
        SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
        auto* briefing = m ? dynamic_cast<SlgIfBriefing*>(m->FindScreen(45)) : nullptr;
        if (!briefing)
            return 0;
        // Set before the question is asked, so that an answer arriving during the call is already
        // recognised by message 19.
        startAsked_ = 1;
        briefing->AskStart();
        return 1;
    }
    if (pressed & kPadSquare) {
        if (infoMode_)
            return 0;
        const int32_t unit = focusedUnit();
        if (unit < 0)
            return 0;
        openUnitInfo(unit);
        return 1;
    }
    if (pressed & kPadTriangle) {
        // Both stay -1 when the unit stands on no point or no point row is selected, and Release
        // gets them as they are.
        int32_t area = -1, entry = -1;
        if (focusIndex_ == 0) {
            IfParts* row = units ? units->GetEntryPart(units->GetSelected()) : nullptr;
            const BmPlacementPoint* p =
                row ? SortieTable::FindPointOfUnit(row->GetUserValue(), SlgIfGetOwnInfluence(),
                                                   nullptr, &entry)
                    : nullptr;
            area = p ? p->area : -1;
        } else {
            GetFocusedPoint(&entry, &area);
        }
        return Release(area, entry);
    }
    return 0;
}

int SlgIfPlacement::OnMessage(IfParts* sender, IfMessage* message) {
    IfPartsGroup* units = list(kUnitList);
    IfPartsGroup* points = list(kPointList);
    IfPartsGroup* tabs = list(kTabBar);
    switch (message->id) {
        case 0:
            return 0;
        case 1: {
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return pad ? HandleInput(pad->GetPressed(), pad->GetRepeat(), sender) : 0;
        }
        case 3:
            // Timer messages of the two sliding pages are handled here; those of other parts go to
            // the base class.
            if (sender && (sender->GetId() == slideIn_ || sender->GetId() == slideOut_)) {
                slideStep(sender);
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 19:
            // The start question: a yes goes to the briefing's start path.
            if (startAsked_) {
                // Cleared before the answer is passed on, so one question forwards one answer, and
                // a 19 without a question is dropped.
                startAsked_ = 0;
                IfMessage answer(19);
                answer.value.i = message->value.i;
                if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance())
                    m->SendToScreen(45, &answer);
            }
            return 1;
        case 7: {
            // A row of a list was decided: a unit to place, or the point to place it on.
            IfNode* parent = sender ? sender->GetParent() : nullptr;
            IfParts* from = parent ? parent->AsParts() : nullptr;
            if (!interactive_ || suspended_ || !from)
                return 1;
            // The row's parent tells which list it belongs to. For a unit row the message's value
            // is used as the member's id.
            if (from == units) {
                const int32_t unit = message->value.i;
                const BmMember* m = findOwnMember(unit);
                const BmPlacementPoint* p =
                    SortieTable::FindPointOfUnit(unit, SlgIfGetOwnInfluence(), nullptr, nullptr);
                // The refusals come in a fixed order, so a unit that cannot sortie gets that
                // notice even if it is also a fixed one. ChooseUnit then stores the target that
                // focusList(1) reads.
                if (!maySortie(m)) {
                    playSe(2);
                    ShowNotice("そのユニットは出撃できません。");
                } else if (p && p->IsFixed()) {
                    playSe(2);
                    ShowNotice("固定配置のユニットは配置変更できません。");
                } else if (ChooseUnit(unit)) {
                    focusList(1);
                }
            } else if (points && from == points) {
                int32_t area = 0, entry = 0;
                // Goes by the selected row instead of the message's value, since the row's value
                // lacks the area.
                if (rowPoint(points->GetSelected(), &area, &entry))
                    PlaceOn(area, entry);
            }
            if (infoMode_)
                closeUnitInfo();
            return 1;
        }
        case 4:
            if (sender && sender == units) {
                MoveCursor(sender, kUnitCursor);
                if (IfParts* row = units->GetEntryPart(units->GetSelected()))
                    sendSubject(row->GetUserValue());
            } else if (sender && sender == points) {
                if (pageChanging_)
                    return 1;
                MoveCursor(sender, kPointCursor);
                updatePointMarkers();
                int32_t area = 0, entry = 0;
                if (!suppressCursor_ && rowPoint(points->GetSelected(), &area, &entry) &&
                    area != currentArea_) {
                    // The guard makes showArea leave the cursor on the row just reached, and makes
                    // a cursor message raised meanwhile return early. The tab bar is then brought
                    // in line under suppressCursor_, so its own message does not change the area
                    // again.
                    pageChanging_ = 1;
                    slideDirection_ = 2;
                    showArea(area, 2);
                    pageChanging_ = 0;
                    if (tabs) {
                        suppressCursor_ = 1;
                        tabs->SetSelected(area);
                        suppressCursor_ = 0;
                    }
                    updatePointMarkers();
                }
            } else if (sender && sender == tabs && !suppressCursor_) {
                const int32_t tab = tabs->GetSelected();
                int32_t direction = 0;
                // Neighbours are counted round the ends: with five areas, going from 4 to tab 0 is
                // forward (2) and from 0 to tab 4 is backward (1). A tab that is not a neighbour
                // is ignored.
                if (tab == (currentArea_ + 1) % kAreas)
                    direction = 2;
                else if (tab == (currentArea_ + kAreas - 1) % kAreas)
                    direction = 1;
                if (direction == 0 || tab < 0)
                    return 1;
                // A tab without its area passes the selection on the same way.
                const int32_t step = direction == 2 ? 1 : kAreas - 1;
                int32_t area = tab;
                for (int32_t i = 0; i < kAreas && !BmBattleInfoHasArea(area); ++i)
                    area = (area + step) % kAreas;
                if (area != tab) {
                    suppressCursor_ = 1;
                    tabs->SetSelected(area);
                    suppressCursor_ = 0;
                }
                // If no other area exists, the search comes round to the current one and nothing
                // changes.
                if (area == currentArea_ || !BmBattleInfoHasArea(area))
                    return 1;
                slideDirection_ = direction;
                if (IfParts* arrows = GetParts(kArrows))
                    arrows->SetAnimation(6, direction);
                showArea(area, direction);
            }
            return 1;
        case 18:
            return 1;
        // Opens the screen: input is allowed, the parts are shown and the cursor goes to the unit
        // list. The 25 sent here is matched by the 26 on leaving or on a start.
        case 108:
            interactive_ = 1;
            suspended_ = 0;
            toManager(25);
            if (HasLayout()) {
                showParts(true);
                focusList(0);
            }
            helpListEntries();
            helpShow();
            if (SlgIfSortieSetup::Current().memberSetting == 250 && !fixedNoticeShown_) {
                fixedNoticeShown_ = 1;
                ShowNotice(
                    "このミッションでは出撃隊員は決まっています。\n配置を変更することはできません"
                    "。");
            }
            return 1;
        case 109:
            // 5: another screen (or the unit information) goes over the screen; 6: it went.
            if (message->value.i == 6) {
                setActive(GetParts(kUnitInfo), interactive_ != 0);
                suspended_ = 0;
                if (interactive_) {
                    helpEntryById(0, 15, 703020001u);
                    helpEntryById(1, 3, 703020014u);
                    helpShow();
                }
            } else if (message->value.i == 5) {
                setActive(GetParts(kUnitInfo), false);
                // With the screen's own unit information open the pad stays in use, so the cursor
                // can still move; another screen on top suspends input.
                suspended_ = infoMode_ ? 0 : 1;
                helpHide();
            }
            return 1;
        case 113:
            // Back from the unit information screen: the current squad may have changed.
            if (units && HasLayout()) {
                // The old rows go first, because makeRow places and counts rows by the group's
                // entries. The new icons are uncoloured until RefreshUnitMarks runs, and the
                // cursor is moved just if the unit list had the focus.
                units->RemoveAllChildren();
                buildUnitList(GetPartFactory());
                RefreshUnitMarks();
                if (interactive_ && focusIndex_ == 0 && !tabsFocused_)
                    focusList(0);
            }
            return 1;
        case 112:
            if (IfParts* root = GetRoot())
                if (root->HasFlag(kIfActive))
                    focusAreaTabs();
            return 1;
        case 114: {
            // Counted before the checks, so it includes commands that arrive without a layout or
            // without a packet.
            ++applied_;
            const auto* p = static_cast<const SlgIfCommandPacket*>(message->value.p);
            if (!HasLayout() || !p)
                return 1;
            // The battle starts or the game goes back to the title: the unit information is closed
            // and input stops, without redrawing the lists.
            if (p->subCommand == SlgIfCommandPacket::kStart ||
                p->subCommand == SlgIfCommandPacket::kTitle) {
                IfParts* side = GetParts(kUnitSide);
                if (side && !side->HasFlag(kIfClosed))
                    toManager(26);
                if (infoMode_)
                    closeUnitInfo();
                interactive_ = 0;
                SetMain(GetRoot());
                return 1;
            }
            refresh();
            RefreshUnitMarks();
            // After the own side's placement the cursor returns to the unit list for the next
            // unit. A release keeps the focus where it is, and another side's command redraws
            // without moving the player's cursor.
            if (p->influence == SlgIfGetOwnInfluence() &&
                p->subCommand != SlgIfCommandPacket::kRelease) {
                focusIndex_ = 0;
                focusList(0);
            }
            updatePointMarkers();
            return 1;
        }
        case 118:
            return 1;  // the unit information's subject, passed back by the manager
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
