/*
 * Drives the area screen as a state machine that Phase2Begin advances: it loads the map picture,
 * builds the parts and then works frame by frame in state 8. An area change leaves state 8 through
 * _requestChangeArea, whose motion end message drops the old picture and sends the machine back to
 * loading, after which _changeArea builds the new view. Pad input and queued choices act on the
 * chip selected in the candidate list, and a busy counter holds them back while windows are open.
 * HandleRequest serves the live screen through g_live, or stores the request in a memento that
 * SetMemento later reads.
 */
#include "tarn/if/slg/SlgIfAreaSelect.h"

#include <cmath>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfAreaPointMarker.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfScoutOverlay.h"
#include "tarn/if/slg/SlgIfUnitChip.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kFrameSprite = 7;
constexpr int32_t kChipSprite = 1;
constexpr int32_t kAreaSlot = 50;
constexpr int32_t kPointSlot = 165;
// The area-change point type that the stop marker (part 10) shows.
constexpr int32_t kSpecialPointType = 4;
constexpr int32_t kSoundSlide = 11;
constexpr int32_t kMaxBusy = 100;
// Anchors of the candidate list under part 0.
constexpr int32_t kListAnchor = 0x41414141;
// Text ids.
constexpr uint32_t kTextOtherPlayer = 703030047u;
constexpr uint32_t kTextOwnUnit = 703030049u;
constexpr uint32_t kTextNoPoints = 703030048u;
constexpr uint32_t kTextEndAll = 703030019u;
constexpr uint32_t kTextEndWaiting = 703030020u;
constexpr uint32_t kTextEndMember = 703030021u;

// Lets HandleRequest and GetLive reach the screen without a pointer to it. It is null while no
// screen exists, so users test it first.
SlgIfAreaSelect* g_live = nullptr;

// Returns null when the heap is out. Callers test the result before they attach the part.
IfParts* newSprite(int16_t id, IfProduct* owner, int32_t sprite) {
    return new (std::nothrow)
        IfPartsSprite(id, owner, SlgIfModelSprite(sprite), SlgIfModelSpriteTexture(sprite));
}

// A plain node (no picture) that places its children.
IfParts* newNode(int16_t id, IfProduct* owner) {
    return new (std::nothrow) IfPartsSprite(id, owner, nullptr, static_cast<SvObject*>(nullptr));
}

// The five areas match the five picture slots from kAreaSlot on, so area 3 uses slot 53. The test
// comes before an area is added to the slot base or stored in an int8_t.
bool inArea(int32_t area) {
    return area >= 0 && area <= 4;
}

// Whether an area map picture of slots 50-54 is still on its way (asked for, neither loaded
// nor failed).
bool areaMapsLoading(IfServer* server) {
    // Without either server the answer is false, so the state machine moves on instead of waiting
    // forever. A failed picture also ends the wait, and _changeArea then finds out whether the
    // texture is usable.
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!server || !rs)
        return false;
    for (int32_t slot = kAreaSlot; slot < kAreaSlot + 5; ++slot) {
        const uint64_t id = server->GetTextureId(slot);
        if (!id)
            continue;
        const int32_t status = rs->GetResourceStatus(id);
        if (status == kRcsvStatusCreated || status == kRcsvStatusEnabling)
            return true;
    }
    return false;
}

}  // namespace

// ---- Memento ----

SlgIfAreaMemento::~SlgIfAreaMemento() {
    // The records after the array were appended one by one.
    SlgChipUnitData* appended = unitCount > 0 && units ? units[unitCount - 1].next : units;
    // With unitCount 3 the walk starts at units[2].next, so the first three records are left to
    // the delete[] below. With unitCount 0 it starts at units and frees the whole chain one by
    // one. The next pointer is read before its record is deleted.
    while (appended) {
        SlgChipUnitData* next = appended->next;
        delete appended;
        appended = next;
    }
    if (unitCount > 0)
        delete[] units;
    delete[] objects;
}

// Follows the links instead of returning unitCount, because FindOrAppend adds records without
// raising that count.
int32_t SlgIfAreaMemento::CountRecords() const {
    int32_t n = 0;
    for (const SlgChipUnitData* r = units; r; r = r->next)
        ++n;
    return n;
}

// Returns the record of the unit, or links a new one at the end of the chain and sets created. The
// same walk looks for a duplicate and remembers the tail, so a unit has one record however many
// messages name it. When the heap is out the result is null and created stays false.
SlgChipUnitData* SlgIfAreaMemento::FindOrAppend(int32_t unitId, bool* created) {
    *created = false;
    SlgChipUnitData* last = nullptr;
    for (SlgChipUnitData* r = units; r; r = r->next) {
        if (r->unitId == unitId)
            return r;
        last = r;
    }
    auto* r = new (std::nothrow) SlgChipUnitData();
    if (!r)
        return nullptr;
    r->position = {0.0f, 0.0f, 0.0f, 0.0f};
    // unitCount must stay as it is here: the destructor uses it as the length of the array, and
    // this record was allocated singly.
    if (last)
        last->next = r;
    else
        units = r;  // the first record of an empty list (unitCount stays 0: not the array)
    r->unitId = unitId;
    *created = true;
    return r;
}

// ---- Candidate list ----

int32_t SlgIfAreaList::GetEntryCount() {
    int32_t n = 0;
    for (IfPartsGroup* g : groups_)
        if (g)
            n += g->GetChildren().GetCount();
    return n;
}

// Numbers the children of all groups as one row. With groups of 3 and 2 children, index 4 skips
// the first group, becomes 1 and gives the second child of the second group. Null groups are
// skipped just as in GetEntryCount, so both agree on the numbering. An index outside the row gives
// null.
IfParts* SlgIfAreaList::GetEntryPart(int32_t index) {
    if (index < 0)
        return nullptr;
    for (IfPartsGroup* g : groups_) {
        if (!g)
            continue;
        const int32_t n = g->GetChildren().GetCount();
        if (index < n) {
            IfNode* node = g->GetChildren().GetAt(index);
            return node ? node->AsParts() : nullptr;
        }
        index -= n;
    }
    return nullptr;
}

// Takes the index unchecked: -1 stands for no selection, and GetEntryPart answers null for an
// index outside the list. The message goes out even when the index is the old one.
void SlgIfAreaList::SetSelected(int32_t index) {
    selected_ = index;
    IfMessage m(kIfMsgSelection);
    m.value.i = index;
    Notify(&m);
}

int SlgIfAreaList::Update() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return HandleKeys(pad ? pad->GetPressed() : 0, pad ? pad->GetRepeat() : 0);
}

// Moves the selection by the repeat bits alone, so a held key keeps stepping. The result is 1 when
// a key was used; otherwise the base Update decides.
int SlgIfAreaList::HandleKeys(uint32_t pressed, uint32_t repeat) {
    (void)pressed;
    const int32_t count = GetEntryCount();
    // When keys of both directions are held, back wins in the choices below.
    const bool back = (repeat & (kIfPadUp | kIfPadPageBack)) != 0;
    const bool forward = (repeat & (kIfPadDown | kIfPadPageForward)) != 0;
    if (count <= 0 || (!back && !forward))
        return IfParts::Update();
    // The selection can be -1, or past the end after the list has shrunk. Back then starts at the
    // last entry and forward at the first.
    int32_t next = selected_;
    if (next < 0 || next >= count)
        next = back ? count - 1 : 0;
    else
        next = back ? (next + count - 1) % count : (next + 1) % count;
    // In a list of one entry the step lands on the same entry, so no sound is played, but the
    // selection is still announced again.
    if (next != selected_)
        IfPlaySe(3);
    SetSelected(next);
    return 1;
}

// ---- Screen ----

SlgIfAreaSelect* SlgIfAreaSelect::GetLive() {
    return g_live;
}

SlgIfAreaSelect::SlgIfAreaSelect(SlgInterfaceManager* manager) : SlgIfScreen(manager, 26, 0) {
    g_live = this;
    chips_ = new SlgChipManager(this);  // a task: null when the heap is out
    ClearFlags(kSkipPhase2);
}

SlgIfAreaSelect::~SlgIfAreaSelect() {
    // A newer screen may already have put itself into g_live, and destroying the older one must
    // not clear that pointer.
    if (g_live == this)
        g_live = nullptr;
    if (IfServer* server = IfServer::GetInstance())
        server->ReleaseAreaMaps(0);
}

void SlgIfAreaSelect::logItemNothing(const char* operation) {
    YqPrintTagged(TagWord(), "[%s]!failed! item nothing", operation);
}

bool SlgIfAreaSelect::normalPlay() const {
    // "Disable AI" only lifts the checks outside a connected match.
    return !SlgIfIsDebugAnyPlayer();
}

// In a connected match a player without member info, or whose state is not 8, counts as declared
// at once. In the remaining cases flag 8 of the control object decides, asked for member 0 when
// there is no network process.
bool SlgIfAreaSelect::declared() const {
    NetworkProcess* n = NetworkProcess::GetInstance();
    const int32_t me = n ? n->GetMyMemberId() : 0;
    if (n && n->IsConnected()) {
        const NetworkMemberInfo* info = n->GetMember(me);
        if (!info || info->state != 8)
            return true;
    }
    return g_pSlgControl && g_pSlgControl->TestFlags(me, 8);
}

// Works on kIfClosed only. The point markers are also hidden with kIfNoDraw when their point lies
// in another area, so the two reasons for hiding stay apart.
void SlgIfAreaSelect::suppress(IfParts* p, bool on) {
    if (!p)
        return;
    if (on)
        p->SetFlag(kIfClosed);
    else
        p->ClearFlag(kIfClosed);
}

void SlgIfAreaSelect::sendManager(IfMessage* message) {
    if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance())
        m->OnMessage(nullptr, message);
}

void SlgIfAreaSelect::sendCost(int32_t cost) {
    IfMessage m(62);
    m.words[4].i = cost;
    sendParent(&m);
}

// Gives 0 for id -1, for an unknown unit and for one that is not of the active phase, so the
// result can go straight to sendCost.
int32_t SlgIfAreaSelect::unitCost(int32_t unitId) const {
    SlgUnit* u = unitId == -1 ? nullptr : SlgFindUnit(unitId);
    if (!u || !SlgIfIsActivePhaseUnit(u))
        return 0;
    return u->GetCommandCost();
}

// A counter and not a flag, since several windows can each hold the screen. Whoever raises it
// relies on a later answer to lower it: answerPrompt and handleQueue do so. Lowering stops at 0,
// so an extra answer does not make it negative.
void SlgIfAreaSelect::AdjustBusy(bool up) {
    if (up) {
        const int32_t n = busy_ + 1;
        busy_ = int8_t(n > kMaxBusy ? kMaxBusy - 1 : n);
    } else if (busy_ > 0) {
        --busy_;
    }
}

// The position is that of the focus cursor under the map view, thus in chip coordinates. On false,
// out is left untouched.
bool SlgIfAreaSelect::GetMapFocus(SvVector* out) const {
    if (state_ != 8 || !parts_[4] || !parts_[7])
        return false;
    *out = parts_[7]->GetPosition();
    return true;
}

// Shifts a scroll offset by multiples of 32 until it lies in the window. For 0, fmod(48, 32) is 16
// and the result is -32; for -60, fmod gives -12, which becomes 20, and the result is -28.
float SlgIfAreaSelect::WrapBackground(float v) {
    // A value already in the window is returned exactly, including -16, which the folding below
    // would turn into -48.
    if (v >= -48.0f && v <= -16.0f)
        return v;
    // fmod of an infinity is NaN, and that would end up in the position of the background.
    if (!std::isfinite(v))
        return -48.0f;
    // Into [-48, -16): the window the step of 32 keeps.
    float r = std::fmod(v + 48.0f, 32.0f);
    if (r < 0.0f)
        r += 32.0f;
    // For a tiny negative remainder, adding 32 can round to exactly 32, which would give -16
    // instead of a value below it.
    if (r >= 32.0f)
        r = 0.0f;
    return r - 48.0f;
}

// ---- Life cycle ----

void SlgIfAreaSelect::Phase2Begin() {
    // The base makes the root active the frame after it was handed over.
    SlgIfScreen::Phase2Begin();
    IfServer* server = IfServer::GetInstance();
    switch (state_) {
        case 0:
            // The first states fall through, so a picture that is ready at once lets the screen be
            // built in a single call.
            state_ = 1;
            [[fallthrough]];
        case 1:
            // A negative area means that nobody asked for one. An area restored by SetMemento is
            // kept, so SetMemento has to run before this state.
            if (requestedArea_ < 0)
                requestedArea_ = int8_t(BmGetCurrentBattleArea());
            if (server && SlgIfAreaExists(requestedArea_))
                server->LoadAreaMap(SlgIfGetMapNumber(), requestedArea_, 0);
            state_ = 2;
            [[fallthrough]];
        case 2:
            // Leaving the switch here keeps state 2, and the next frame asks again.
            if (areaMapsLoading(server))
                break;
            state_ = 3;
            [[fallthrough]];
        case 3:
            if (chips_)
                chips_->SetResource(SlgIfModelSprite(kChipSprite),
                                    SlgIfModelSpriteTexture(kChipSprite));
            CreateInterface();
            announce();
            // State 8 follows whatever CreateInterface returned, so the code that runs per frame
            // has to test each part for null.
            state_ = 8;
            break;
        case 4:
        case 5:
            announce();
            state_ = 8;
            break;
        case 6:
            if (server) {
                // The old pictures go first. By now resetAreaState has already removed the part
                // that showed one of them, because the end of the leaving motion calls it before
                // it sets state 6.
                server->ReleaseAreaMaps(0);
                if (SlgIfAreaExists(requestedArea_))
                    server->LoadAreaMap(SlgIfGetMapNumber(), requestedArea_, 0);
            }
            state_ = 7;
            [[fallthrough]];
        case 7:
            if (areaMapsLoading(server))
                break;
            // The frame that _requestChangeArea set on part 0 is read back as the direction:
            // exactly 1 means direction 1, anything else direction 2.
            _changeArea(requestedArea_, &focus_,
                        parts_[0] && parts_[0]->GetAnimationFrame() == 1.0f ? 1 : 2);
            state_ = 8;
            break;
        case 8:
            frameUpdate();
            break;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "Main");
            break;
    }
    // The base rests the screen once it is active; this screen runs every frame until a close
    // before its build stops it.
    if (!stopped_)
        ClearFlags(kSkipPhase2);
}

// Builds the part tree from the root down, since each part is attached to one made before it. Part
// ids equal their index in parts_. Any failed allocation returns 0 at once and leaves the parts
// made so far in place.
int SlgIfAreaSelect::CreateInterface() {
    IfParts* root = GetRoot();
    SvSprite* frame = SlgIfModelSprite(kFrameSprite);
    if (!root || !frame) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "CreateInterface");
        return 0;
    }
    auto fail = [this]() {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    };
    // Frame, shaking partner and scroll background.
    for (int i = 0; i < 3; ++i) {
        // Only part 0 has a picture. Parts 1 and 2 are bare nodes that frameUpdate moves for the
        // shake and the scrolling.
        IfParts* p = i == 0 ? newSprite(0, this, kFrameSprite) : newNode(int16_t(i), this);
        if (!p)
            return fail();
        p->Attach(root, 0, 0);
        parts_[i] = p;
    }
    parts_[0]->SetStateMotion(1, 1);
    parts_[0]->SetStateMotion(2, 2);
    list_ = new (std::nothrow) SlgIfAreaList(3, this);
    if (!list_)
        return fail();
    parts_[3] = list_;
    // The anchor is not final: both steps of an area change hang the list on kListAnchor plus 0, 1
    // or 2, and everything under the view moves along with it.
    list_->Attach(parts_[0], kListAnchor, 0);
    // Map view, focus cursor and the group under the list.
    IfParts* view = newNode(4, this);
    if (!view)
        return fail();
    view->Attach(list_, 0, 0);
    parts_[4] = view;
    IfParts* cursor = newSprite(7, this, kFrameSprite);
    if (!cursor)
        return fail();
    cursor->Attach(view, 0, 0);
    cursor->SetPosition(240.0f, 144.0f, 3.0f);
    parts_[7] = cursor;
    SetMain(list_);
    // The chip groups and the chip cursor.
    for (int i = 0; i < 4; ++i) {
        auto* g = new (std::nothrow) IfPartsGroup(int16_t(23 + i), this, nullptr, nullptr);
        if (!g)
            return fail();
        // The groups hang under the view, while the list is only given pointers to them and counts
        // their children as its entries.
        g->Attach(view, 0, 0);
        parts_[23 + i] = g;
        list_->SetGroup(i, g);
    }
    auto* chip = new (std::nothrow) SlgIfUnitChip(27, this, SlgIfModelSprite(kChipSprite),
                                                  SlgIfModelSpriteTexture(kChipSprite));
    if (!chip)
        return fail();
    chip->Attach(view, 0, 0);
    parts_[27] = chip;
    // The sight lines of the unit the map follows, over the chips.
    auto* overlay = new (std::nothrow) SlgIfScoutOverlay(6, this);
    if (!overlay)
        return fail();
    overlay->Attach(view, 0, 0);
    parts_[6] = overlay;
    // Point markers and effect markers, suppressed until used.
    for (int i = 12; i <= 21; ++i) {
        // Parts 12 to 16 belong to markers_[0] to markers_[4] by index. Parts 17 to 21 are a pool
        // for the short effects of message 82.
        IfParts* p = newSprite(int16_t(i), this, kFrameSprite);
        if (!p)
            return fail();
        p->Attach(view, 0, 0);
        p->SetAnimation(i <= 16 ? 12 : 17);
        suppress(p, true);
        parts_[i] = p;
    }
    // Part 10 exists only when its slot holds a texture and a sprite. Its absence is no error, so
    // the message handlers test parts_[10] and fall back to part 11 or a fixed answer.
    if (IfServer* server = IfServer::GetInstance(); server && server->GetTextureId(kPointSlot)) {
        if (SvSprite* s = SlgIfSlotSprite(kPointSlot, 0)) {
            auto* marker = new (std::nothrow) SlgIfAreaPointMarker(10, this, s, nullptr, nullptr);
            if (!marker)
                return fail();
            marker->Attach(view, 0, 0);
            parts_[10] = marker;
        }
    }
    // Network icon, selected-unit marker and the point highlight.
    for (int i : {8, 9, 11}) {
        IfParts* p = newSprite(int16_t(i), this, kFrameSprite);
        if (!p)
            return fail();
        // The icon hangs on the root and not on the view, so moving the list to another anchor
        // during an area change leaves it in place.
        p->Attach(i == 8 ? root : view, 0, 0);
        suppress(p, true);
        parts_[i] = p;
    }
    // Direction 0 shows the first area without the slide sound and with part 0 on frame 0. The
    // picture was requested by Phase2Begin before this call.
    _changeArea(requestedArea_, &focus_, 0);
    return 1;
}

// Takes the screen back to having no area. It runs at the end of the leaving motion and again at
// the start of _changeArea; the second time parts_[5] is already null and the image step is
// skipped.
void SlgIfAreaSelect::resetAreaState() {
    SetStatus(GetStatus() & ~kReady);
    currentArea_ = -1;
    if (IfParts* image = parts_[5]) {
        image->SetFlag(kIfReleased);
        image->Detach();
        parts_[5] = nullptr;
    }
    // The image part was built on the texture of mapImage_, so it is released and detached before
    // that texture is cleared.
    mapImage_.Clear();
    if (chips_)
        chips_->SetViewArea(-1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool SlgIfAreaSelect::setPartZeroState(int32_t state) {
    IfParts* p0 = parts_[0];
    if (!p0)
        return false;
    p0->SetFlag(kIfPlaying);
    p0->SetState(state);
    // Without a picture no animation runs: its end follows at once.
    if (!p0->GetSprite()) {
        // The screen waits for message 2 to go on after a motion, so without a picture it is made
        // up here, with the state as its sub value. State 1 then sets kReady, and state 2 leads on
        // to loading.
        IfMessage m(2);
        m.sub = state;
        OnMessage(p0, &m);
    }
    return true;
}

// Only starts the change: it stores the target, locks the screen and plays state 2 of part 0. The
// new view is built later by _changeArea. A direction other than 1 counts as 2.
int SlgIfAreaSelect::_requestChangeArea(int32_t area, const SvVector* point, int32_t direction) {
    if (!inArea(area))
        return 0;
    // parts_[3] and list_ are the same object, so this test also covers the use of list_ further
    // down.
    if (!parts_[0] || !parts_[3] || !parts_[7]) {
        logItemNothing("_requestChangeArea");
        return 0;
    }
    direction_ = direction == 1 ? 1 : 2;
    parts_[0]->SetAnimationFrame(float(direction_));
    parts_[3]->Attach(parts_[0], kListAnchor + direction_, 0);
    // The root stays inactive from here until the entering motion of the new area ends, when
    // message 2 with sub 1 sets the flag again.
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scout->focusUnit = -1;
    // The selection and the scout focus refer to chips of the area being left, so both are dropped
    // before the change.
    list_->SetSelected(-1);
    suppress(parts_[7], true);
    requestedArea_ = int8_t(area);
    focus_ = point ? *point : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
    SetStatus(GetStatus() & ~kReady);
    SlgIfSelectArea(area);
    BmSound::PlaySe(kSoundSlide, 0, 1.0f, 0.0f);
    // Must stay last: without a picture the end message is handled inside this call and sets state
    // 6, which works with requestedArea_ and focus_.
    setPartZeroState(2);
    return 1;
}

// Builds the view of an area whose picture has been loaded. The reset comes first, so after a
// later failure currentArea_ is -1 and kReady is off instead of still describing the old area.
int SlgIfAreaSelect::_changeArea(int32_t area, const SvVector* point, int32_t direction) {
    if (!inArea(area))
        return 0;
    resetAreaState();
    if (!parts_[0] || !parts_[3]) {
        logItemNothing("_changeArea");
        return 0;
    }
    if (direction != 0)
        BmSound::PlaySe(kSoundSlide, 0, 1.0f, 0.0f);
    // The list comes in at the anchor opposite to the one it left by: direction 1 left with frame
    // 1 and enters with frame 2, direction 2 the other way round.
    const int32_t frame = direction == 0 ? 0 : direction == 1 ? 2 : 1;
    parts_[0]->SetAnimationFrame(float(frame));
    parts_[0]->ClearFlag(kIfClosed);
    parts_[3]->Attach(parts_[0], kListAnchor + frame, 0);
    IfParts* view = parts_[4];
    if (!view) {
        logItemNothing("_changeArea");
        return 0;
    }
    IfServer* server = IfServer::GetInstance();
    if (!server || !server->GetTextureId(kAreaSlot + area) ||
        !mapImage_.MakeTextureFromSlot(kAreaSlot + area)) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "_changeArea");
        return 0;
    }
    auto* image = new (std::nothrow) IfPartsTexSprite(5, this, nullptr, mapImage_.GetTexture());
    if (!image) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "_changeArea");
        return 0;
    }
    image->AttachAt(view, 0, 0, 0);
    image->SetWidth(kSlgIfChipMapSize);
    image->SetHeight(kSlgIfChipMapSize);
    image->SetSourceRect(0.0f, 0.0f, kSlgIfChipMapSize, kSlgIfChipMapSize);
    image->SetPosition(kSlgIfChipMapLeft, kSlgIfChipMapTop, 2.0f);
    parts_[5] = image;
    if (IfParts* cursor = parts_[7]) {
        // The point is given in map coordinates and converted in place. Without a point the map
        // origin is used.
        SvVector p = point ? *point : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
        SlgIfMapToChip(&p, &p);
        cursor->SetPosition(p.x, p.y, 3.0f);
    }
    for (int i = 0; i < 5; ++i)
        if (markers_[i] && parts_[12 + i])
            parts_[12 + i]->SetFlag(kIfNoDraw);
    if (chips_) {
        chips_->SetViewArea(
            area, static_cast<IfPartsGroup*>(parts_[23]), static_cast<IfPartsGroup*>(parts_[24]),
            static_cast<IfPartsGroup*>(parts_[25]), static_cast<IfPartsGroup*>(parts_[26]),
            static_cast<SlgIfUnitChip*>(parts_[27]));
        // SetViewArea has no result that is tested here; a view area other than the one asked for
        // is taken as failure.
        if (chips_->GetViewArea() != area)
            return 0;
    }
    // currentArea_ is set before message 64 goes out, so a request for this area that arrives in
    // reply only moves the cursor and starts no second change.
    currentArea_ = int8_t(area);
    IfMessage m(64);
    m.words[4].i = area;
    sendManager(&m);
    // Comes after everything else because, without a picture, the end of the motion is handled at
    // once and marks the screen ready.
    setPartZeroState(1);
    return 1;
}

// ---- Memento and requests ----

SlgIfAreaMemento* SlgIfAreaSelect::CreateMemento() {
    // Area and point are not filled in here; HandleRequest writes them on message 67. The result
    // is null when the heap is out.
    auto* m = new (std::nothrow) SlgIfAreaMemento();
    if (!m) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateMemento");
        return nullptr;
    }
    m->endPromptLatch = endPromptLatch_;
    if (chips_) {
        chips_->CreateMementoUnitData(&m->units, &m->unitCount);
        chips_->CreateMementoObjectData(&m->objects, &m->objectCount);
    }
    return m;
}

void SlgIfAreaSelect::SetMemento(IfProductMemo* memo) {
    // A null memo or one of another screen's type fails the cast and changes nothing.
    auto* m = dynamic_cast<SlgIfAreaMemento*>(memo);
    if (!m)
        return;
    requestedArea_ = int8_t(m->area);
    focus_ = m->point;
    endPromptLatch_ = m->endPromptLatch;
    if (chips_) {
        chips_->RestoreMementoUnitData(m->units);
        chips_->RestoreMementoObjectData(m->objects);
    }
}

// Messages 66 and 67 act on the live screen if there is one. Without it, message 67 is stored in
// the memento, and messages 74 and 75 are stored in either case. The return value is the memento
// to keep, which may be newly created here.
IfProductMemo* SlgIfAreaSelect::HandleRequest(IfMessage* message, IfProductMemo* memento) {
    SlgIfAreaSelect* live = g_live;
    auto* kept = dynamic_cast<SlgIfAreaMemento*>(memento);
    auto ensure = [&]() {
        // A memento of a foreign type leaves kept null while memento is set. It is then handed
        // back as it came and not replaced.
        if (!kept && !memento)
            kept = new (std::nothrow) SlgIfAreaMemento();
        return kept;
    };
    switch (message->id) {
        case 66: {
            // The selection is dropped before the ids are looked at, so a request with unit -1 and
            // object 0 does just that and no more.
            if (live && live->list_)
                live->list_->SetSelected(-1);
            const int32_t unitId = message->words[0].i;
            const int32_t objectId = message->words[1].i;
            if (unitId == -1 && objectId == 0)
                return kept ? kept : memento;
            // A request by id is turned into a request by area and position, then goes through
            // case 67. The unit is used when both ids are given.
            IfMessage show(67);
            SvVector at{0.0f, 0.0f, 0.0f, 1.0f};
            if (unitId == -1) {
                SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
                SlgMapDataObject* o = maps ? maps->FindObject(objectId, false) : nullptr;
                if (!o)
                    return kept ? kept : memento;
                SlgIfGetObjectPos(o, &at);
                show.words[4].i = o->area;
            } else {
                SlgUnit* u = SlgFindUnit(unitId);
                if (!u || !u->member)
                    return kept ? kept : memento;
                at = *u->GetPositionRef();
                show.words[4].i = u->member->GetBattleAreaIndex();
            }
            at.w = 1.0f;
            for (int i = 0; i < 4; ++i)
                show.vector[i] = (&at.x)[i];
            return HandleRequest(&show, kept ? kept : memento);
        }
        case 67: {
            const int32_t area = message->words[4].i;
            const SvVector point{message->vector[0], message->vector[1], message->vector[2],
                                 message->vector[3]};
            if (live) {
                // Area -1 stands for the present area, whichever it is. frameUpdate sends it to
                // follow a moving unit, and only the cursor moves then.
                if (area == -1 || area == live->currentArea_) {
                    if (IfParts* cursor = live->parts_[7]) {
                        SvVector p = point;
                        SlgIfMapToChip(&p, &p);
                        cursor->SetPosition(p.x, p.y, 3.0f);
                    }
                    if (live->parts_[3])
                        live->parts_[3]->SetFlag(kIfPlaying);
                } else {
                    live->_requestChangeArea(area, &point, 1);
                }
                return memento;
            }
            if (!ensure())
                return memento;
            kept->area = area;
            kept->point = point;
            return kept;
        }
        case 74:
        case 75: {
            SlgUnit* u = SlgFindUnit(message->words[0].i);
            // ensure is tested last, so no memento is allocated for a unit that cannot be found.
            if (!u || !u->member || !ensure())
                return kept ? kept : memento;
            bool created = false;
            SlgChipUnitData* r = kept->FindOrAppend(message->words[0].i, &created);
            if (!r)
                return kept;
            r->area = u->member->GetBattleAreaIndex();
            r->enemy = SlgIfIsEnemyUnit(u);
            // Message 75 clears knockedDown only in a new record. If 74 came first for the same
            // unit, a later 75 finds that record and its knockedDown stays 1.
            if (message->id == 74) {
                r->knockedDown = 1;
                r->seen = 1;
            } else {
                r->seen = 1;
                if (created)
                    r->knockedDown = 0;
            }
            SlgIfGetUnitChipPos(u, &r->position);
            return kept;
        }
        default:
            return memento;
    }
}

// ---- Messages ----

int SlgIfAreaSelect::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1: {
            if (sender != parts_[3] || !sender)
                return 0;
            // The repeat bits are passed on, so the buttons handled in _execMsgPad act again while
            // held, as often as the pad repeats them.
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            return _execMsgPad(pad ? pad->GetRepeat() : 0);
        }
        case 2:
            if (sender && sender == parts_[0] && message->sub == 1) {
                if (IfParts* root = GetRoot())
                    root->SetFlag(kIfActive);
                SetStatus(GetStatus() | kReady);
                return 1;
            }
            // End of the leaving motion. The skip flag has to be off, or Phase2Begin would not run
            // state 6 and load the next picture.
            if (sender && sender == parts_[0] && message->sub == 2) {
                resetAreaState();
                state_ = 6;
                ClearFlags(kSkipPhase2);
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 4:
            return sender && sender == parts_[3] ? execListChange() : 0;
        case 16:
            // A close before the build has begun stops the state machine for good: stopped_ keeps
            // Phase2Begin from clearing the skip flag again.
            if (state_ < 3) {
                stopped_ = true;
                SetFlags(kSkipPhase2);
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 19:
            answerPrompt(message);
            return 1;
        case 63:
            if (chips_)
                chips_->SetSelection(message->words[0].i, message->words[1].i);
            return 1;
        case 70:
            return handleQueue(message, true);
        case 72:
            return handleQueue(message, false);
        case 71:
            cursorInfo(message);
            return 1;
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case 82:
        case 89:
        case 90:
        case 91:
            return handlePointMessage(message);
        case 94:
            // The order entry is borrowed, not copied, so it has to outlive the target selection.
            // It may be null; selectTarget then only reports the end of the selection.
            pendingOrder_ = static_cast<const BmOrderEntry*>(message->words[2].p);
            SetStatus(GetStatus() | kTargetSelection);
            return 1;
        case 119:
            SetStatus(GetStatus() | kDetailFlag);
            return 1;
        case 120:
            SetStatus(GetStatus() & ~kDetailFlag);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}

// Serves the area-change points and the strike effects. The five entries of markers_ map point ids
// to parts 12 to 16, and 0 marks a free entry, which is why slotOf refuses id 0.
int SlgIfAreaSelect::handlePointMessage(IfMessage* message) {
    const int32_t id = message->words[0].i;
    auto slotOf = [&](int32_t pointId) {
        for (int i = 0; i < 5; ++i)
            if (markers_[i] == pointId && pointId != 0)
                return i;
        return -1;
    };
    switch (message->id) {
        case 77: {
            int free = -1;
            for (int i = 0; i < 5 && free < 0; ++i)
                if (markers_[i] == 0)
                    free = i;
            if (free < 0)
                return 1;  // all five in use
            markers_[free] = id;
            // The point's look and place come from the battle's list of points.
            const SlgStrikeRequest* point =
                g_pSlgStrikeManager ? g_pSlgStrikeManager->FindRequest(id) : nullptr;
            // Without a list entry for the point the marker still appears, with animation 12 and
            // at its last position.
            if (IfParts* p = parts_[12 + free]) {
                p->SetAnimation(point && SlgIfGetAreaPointKind(point->kind) == 1 ? 13 : 12);
                p->ClearFlag(kIfClosed | kIfNoDraw);
                if (point) {
                    SvVector at{point->position[0], point->position[1], point->position[2],
                                point->position[3]};
                    SlgIfMapToChip(&at, &at);
                    p->SetPosition(at.x, at.y, p->GetPosition().z);
                    // A point of another area keeps its slot but is not drawn. The flag was
                    // cleared just above, so it has to be set again here.
                    if (point->area != currentArea_)
                        p->SetFlag(kIfNoDraw);
                }
                p->SetFlag(kIfPlaying);
                p->SetState(1);
            }
            // The special area-change point also moves the stop marker to its area.
            if (point && point->kind == kSpecialPointType)
                if (auto* marker = dynamic_cast<SlgIfAreaPointMarker*>(parts_[10]))
                    marker->StartMove(point->area);
            return 1;
        }
        case 78: {
            const int s = slotOf(id);
            IfParts* p = s >= 0 ? parts_[12 + s] : nullptr;
            // Tells whether the appearing motion started by message 77 is still in state 1. An id
            // without a slot answers 0, so nobody waits for it.
            return p && p->GetState() == 1 ? 1 : 0;
        }
        case 79: {
            // Hidden while its strike runs (the highlight still stands on it); a point gone from
            // the battle's list also frees its slot, else a sixth strike of the battle would
            // find all five slots held by gone points.
            const int s = slotOf(id);
            if (s < 0)
                return 1;
            if (parts_[12 + s])
                parts_[12 + s]->SetFlag(kIfNoDraw);
            if (g_pSlgStrikeManager && !g_pSlgStrikeManager->FindRequest(id))
                markers_[s] = 0;
            return 1;
        }
        case 80: {
            // Cleared before the id is looked up, so an unknown id does not leave an older shake
            // running.
            shake_ = 0;
            const int s = slotOf(id);
            const SlgStrikeRequest* point =
                g_pSlgStrikeManager ? g_pSlgStrikeManager->FindRequest(id) : nullptr;
            if (s < 0 || !parts_[12 + s])
                return 1;
            const bool look1 = point && SlgIfGetAreaPointKind(point->kind) == 1;
            shake_ = look1 ? 1 : 0;
            // The special point is highlighted by the stop marker, every other by part 11.
            if (point && point->kind == kSpecialPointType)
                if (auto* marker = dynamic_cast<SlgIfAreaPointMarker*>(parts_[10])) {
                    marker->Highlight();
                    return 1;
                }
            if (!parts_[11])
                return 1;
            // Hung under the marker, the highlight takes its place on the map without a position
            // of its own.
            parts_[11]->Attach(parts_[12 + s], 0, 0);
            parts_[11]->SetAnimation(look1 ? 11 : 8);
            parts_[11]->ClearFlag(kIfClosed);
            parts_[11]->SetFlag(kIfPlaying);
            parts_[11]->SetState(2);
            return 1;
        }
        case 81:
            // Reports the highlight of message 80 as busy, whether part 11 or the stop marker
            // plays it; both use state 2 for this.
            return (parts_[11] && parts_[11]->GetState() == 2 && !parts_[11]->HasFlag(kIfClosed)) ||
                           (parts_[10] && parts_[10]->GetState() == 2)
                       ? 1
                       : 0;
        case 82: {
            const int32_t kind = message->words[1].i;
            if (kind == 7 || kind == 8) {
                // Takes the first effect part that is not playing. When all five are busy the
                // effect is dropped, so a running one is never cut off.
                for (int i = 17; i <= 21; ++i) {
                    IfParts* p = parts_[i];
                    if (!p || p->HasFlag(kIfPlaying))
                        continue;
                    SvVector at{0.0f, 0.0f, 0.0f, 1.0f};
                    if (const auto* w = static_cast<const SvVector*>(message->words[2].p)) {
                        at = *w;
                        SlgIfMapToChip(&at, &at);
                    }
                    p->ClearFlag(kIfClosed);
                    p->SetFlag(kIfPlaying);
                    p->SetState(2);
                    p->SetPosition(at.x, at.y, 4.0f);
                    break;
                }
            } else if (kind != 17 && chips_) {
                chips_->SetUnitChipMarker(id, kind);
            }
            return 1;
        }
        case 89:
        case 90:
            return parts_[10] ? 1 : 0;
        case 91:
            // Without the marker the answer is 1 here, unlike messages 89 and 90, which answer 0.
            return parts_[10] ? (parts_[10]->HasFlag(kIfPlaying) ? 1 : 0) : 1;
        default:
            return 1;
    }
}

// Fetches the ids of the selected chip. On false nothing is written to the two outputs, so callers
// return or use the values they set before. A selection of -1 ends here too, because GetEntryPart
// gives null for it.
bool SlgIfAreaSelect::cursorItem(int32_t* unitId, int32_t* objectId, const char* operation) {
    auto* chip =
        list_ ? dynamic_cast<SlgIfChipBase*>(list_->GetEntryPart(list_->GetSelected())) : nullptr;
    if (!chip) {
        logItemNothing(operation);
        return false;
    }
    *unitId = chip->GetUnitId();
    *objectId = chip->GetObjectId();
    return true;
}

// Passes the selected chip on as message 63. An empty list sends unit -1 and object 0, while a
// filled list without a valid selection sends nothing.
int SlgIfAreaSelect::execListChange() {
    if (!SlgInterfaceManager::GetInstance())
        return 0;
    IfMessage m(63);
    m.words[0].i = -1;
    m.words[1].i = 0;
    if (list_ && list_->GetEntryCount() > 0) {
        int32_t u, o;
        if (!cursorItem(&u, &o, "_execMsgListChange"))
            return 0;
        m.words[0].i = u;
        m.words[1].i = o;
    }
    sendManager(&m);
    return 1;
}

void SlgIfAreaSelect::cursorInfo(IfMessage* message) {
    const int32_t unitId = message->words[0].i;
    const int32_t objectId = message->words[1].i;
    sendCost(unitCost(unitId));
    uint32_t status = GetStatus() & ~(kNotUnitOrObject | kNoValue);
    if (unitId == -1 && objectId == 0)
        status |= kNotUnitOrObject;
    const int32_t v = message->words[4].i;
    // words[5] carries two signed bytes. 0x00FF has -1 in the low one and 0xFF00 in the high one;
    // either is enough to set kNoValue. For a unit these fields are not looked at.
    if (unitId == -1 &&
        (v == -1 || int8_t(message->words[5].i) == -1 || int8_t(message->words[5].i >> 8) == -1))
        status |= kNoValue;
    SetStatus(status);
    cursorUnit_ = unitId;
    cursorObject_ = objectId;
}

// Takes the choice made on another screen. It is only stored here; updateTarget carries it out
// once nothing is busy and part 0 stands still. With unit -1 and object 0 nothing is queued, but
// the busy count is lowered all the same.
int SlgIfAreaSelect::handleQueue(IfMessage* message, bool select) {
    const int32_t unitId = message->words[0].i;
    const int32_t objectId = message->words[1].i;
    IfMessage show(66);
    show.words[0].i = unitId;
    show.words[1].i = unitId == -1 ? objectId : 0;
    if (unitId == -1 && objectId == 0) {
        show.words[1].i = 0;
    } else if (select) {
        queuedSelect_ = true;
        queuedSelectUnit_ = unitId;
        queuedSelectObject_ = objectId;
    } else {
        queuedFocus_ = true;
        queuedFocusUnit_ = unitId;
        queuedFocusObject_ = objectId;
    }
    sendParent(&show);
    AdjustBusy(false);
    SetStatus(GetStatus() & ~kNoValue);
    cursorUnit_ = -1;
    cursorObject_ = 0;
    return select ? 1 : 0;
}

// ---- Input ----

int SlgIfAreaSelect::_execMsgPad(uint32_t pressed) {
    const bool normal = normalPlay();
    if (normal && !SlgInterfaceManager::IsDisplayFlag(0x1))
        return 0;
    // Comes before the check of the command points, so the automatic prompt appears only together
    // with a button and not by itself.
    if (!pressed)
        return 0;
    const bool isDeclared = declared();
    bool autoPrompt = false;
    if (normal) {
        // While a point is left the latch stays open. At 0 points the prompt is raised once and
        // the latch closes, until points have been seen again. The memento carries the latch, so a
        // rebuilt screen does not ask a second time.
        if (SlgIfGetActivePhaseCp() >= 1)
            endPromptLatch_ = 0;
        else if (!endPromptLatch_)
            autoPrompt = true;
    }
    if (pressed & (kPadL | kPadR)) {
        // With both shoulder buttons held, kPadR wins.
        const bool forward = (pressed & kPadR) != 0;
        const int32_t next = SlgIfGetNextArea(currentArea_, forward ? 1 : 0);
        if (next == currentArea_)
            return 0;
        const SvVector origin{0.0f, 0.0f, 0.0f, 1.0f};
        _requestChangeArea(next, &origin, forward ? 1 : 2);
        return 1;
    }
    if ((pressed & kPadConfirm) && !(normal && isDeclared)) {
        if (GetStatus() & kTargetSelection)
            selectTarget();
        else
            selectChip();
        return 1;
    }
    if ((pressed & kPadTriangle) && !(normal && isDeclared) && busy_ == 0) {
        int32_t u, o;
        if (!cursorItem(&u, &o, "_execMsgPad"))
            return 0;
        _openCommandList(u, o, 0);
        return 0;
    }
    if (pressed & kPadStart) {
        // A declared player takes the declaration back with the same button that otherwise asks
        // for the end of the phase.
        if (normal && isDeclared && busy_ == 0) {
            SlgIfClearControlFlag8();
            refreshDeclarationGuide();
        } else {
            _promptPhaseEnd();
        }
        return 1;
    }
    // Placed after area change, confirm, triangle and start, so those come first. Select, square
    // and cancel are overtaken: with no points left and the latch open, square brings up the
    // prompt.
    if (autoPrompt && !(normal && isDeclared)) {
        endPromptLatch_ = 1;
        _promptPhaseEnd();
        return 1;
    }
    if ((pressed & kPadSelect) && busy_ == 0 && SlgInterfaceManager::GetInstance()) {
        IfMessage open(14);
        open.arg = 30;
        sendManager(&open);
        if (list_)
            list_->SetSelected(-1);
        if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
            scout->focusUnit = -1;
        sendCost(0);
        return 1;
    }
    if ((pressed & kPadSquare) && busy_ == 0) {
        AdjustBusy(true);
        IfMessage open(14);
        open.arg = 22;
        sendParent(&open);
        int32_t u = -1, o = 0;
        if (list_ && !cursorItem(&u, &o, "_execMsgPad"))
            return 0;
        // Screen 22 is opened before it is sent the selected ids, and the ids are read before
        // message 66 below asks for the selection to be dropped.
        IfMessage keys(69);
        keys.arg = 22;
        keys.words[0].i = u;
        keys.words[1].i = o;
        sendParent(&keys);
        IfMessage none(66);
        none.words[0].i = -1;
        none.words[1].i = 0;
        sendParent(&none);
        return 1;
    }
    if ((pressed & kPadCancel) && (GetStatus() & kTargetSelection)) {
        SetStatus(GetStatus() & ~kTargetSelection);
        IfMessage m(95);
        m.arg = 31;
        m.words[0].i = -1;
        m.words[4].i = -1;
        sendParent(&m);
        return 1;
    }
    return 0;
}

// Carries out the pending order on the selected unit or on the area, then reports with message 95.
// A failure returns 0 and keeps both kTargetSelection and pendingOrder_, so another target can be
// tried.
int SlgIfAreaSelect::selectTarget() {
    int32_t unitId = -1;
    const int32_t area = currentArea_;
    if (pendingOrder_) {
        // Scope 0 needs a unit, so an object chip is refused. Other scopes skip the list, leave
        // unitId at -1 and use only the area.
        if (pendingOrder_->scope == 0) {
            int32_t o = 0;
            if (!cursorItem(&unitId, &o, "_selectTarget"))
                return 0;
            if (unitId == -1)
                return 0;
        }
        SlgOrderManager* orders = SlgOrderManager::GetInstance();
        SlgUnit* u = unitId == -1 ? nullptr : SlgFindUnit(unitId);
        if (!orders)
            return 0;
        orders->Select(pendingOrder_->number, SlgGetMyPlayerNo(), SlgIfGetMySide(), area,
                       u && u->member ? u->member->GetMemberId() : -1, area, -1);
        if (!orders->Execute(true))
            return 0;
    }
    SetStatus(GetStatus() & ~kTargetSelection);
    IfMessage m(95);
    m.arg = 31;
    // The ids are filled in while pendingOrder_ still shows whether an order was carried out; it
    // is cleared afterwards.
    m.words[0].i = pendingOrder_ ? unitId : -1;
    m.words[4].i = pendingOrder_ ? area : -1;
    pendingOrder_ = nullptr;
    sendParent(&m);
    return 1;
}

int SlgIfAreaSelect::selectChip() {
    int32_t u, o;
    if (!cursorItem(&u, &o, "_selectChip"))
        return 0;
    if (u != -1)
        return _selectUnit(u);
    return _openCommandList(-1, o, 18);
}

int SlgIfAreaSelect::_selectUnit(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    if (SlgIfCanSelectUnit(u)) {
        SlgIfStartUnitAction(unitId);
        sendCost(unitCost(unitId));
        return 1;
    }
    // An enemy unit is refused without a message. The reasons below apply to one's own side only.
    if (SlgIfIsEnemyUnit(u))
        return 0;
    // The first reason that fits is shown: another player's unit, then one that may not be
    // selected, then too few points. A unit that costs 2 with 1 point left gives kTextNoPoints. If
    // none fits, the text stays 0 and no window opens.
    uint32_t text = 0;
    if (u->GetOwnerPlayerNo() != SlgGetMyPlayerNo())
        text = kTextOtherPlayer;
    else if (!u->CanSelect(SlgGetMyPlayerNo(), 1))
        text = kTextOwnUnit;
    else if (SlgIfGetActivePhaseCp() < u->GetCommandCost())
        text = kTextNoPoints;
    // The count rises only when a window really opened, since the answer to that window is what
    // lowers it again.
    if (text && showWindow(text, 1))
        AdjustBusy(true);
    return 0;
}

int SlgIfAreaSelect::_openCommandList(int32_t unitId, int32_t objectId, int32_t value) {
    bool allowed = false;
    if (unitId != -1) {
        SlgUnit* u = SlgFindUnit(unitId);
        allowed = u && SlgIfIsActivePhaseUnit(u) && SlgIfCanOrderUnit(u);
    } else if (SlgMapDataServer* maps = SlgMapDataServer::GetInstance()) {
        SlgMapDataObject* o = maps->FindObject(objectId, false);
        allowed = SlgIfIsActivePhaseStronghold(o) != 0;
    }
    if (!allowed || !SlgInterfaceManager::GetInstance())
        return 0;
    // Screen 27 is opened first, because message 68 is addressed to it and carries the ids it is
    // to show.
    IfMessage open(14);
    open.arg = 27;
    sendManager(&open);
    IfMessage target(68);
    target.arg = 27;
    target.words[0].i = unitId;
    target.words[1].i = objectId;
    target.value.i = value;
    sendManager(&target);
    return 1;
}

void SlgIfAreaSelect::_promptPhaseEnd() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    uint32_t text = kTextEndAll;
    // Only a connected match that is no network battle has other players to wait for. There a
    // leader sees the waiting text until the others have flag 8, and everyone else gets the member
    // text.
    if (n && n->IsConnected() && !SlgIfIsNetworkBattle()) {
        if (SlgIsLeader())
            text = SlgControlOthersHave(8) ? kTextEndAll : kTextEndWaiting;
        else
            text = kTextEndMember;
    }
    // Without its text no window opens, and nothing waits for an answer.
    if (showWindow(text, 2)) {
        promptPending_ = 1;
        AdjustBusy(true);
    }
    sendCost(0);
}

// The answer to a plain notice from _selectUnit comes here as well. promptPending_ tells the two
// apart, so only answer 3 to the phase prompt ends or declares the phase. The busy count is
// lowered for both kinds.
void SlgIfAreaSelect::answerPrompt(IfMessage* message) {
    if (promptPending_ && message->value.i == 3) {
        if (SlgIsLeader())
            SlgIfSendPhaseEndCommand();
        else
            SlgIfSetControlFlag8();
        refreshDeclarationGuide();
    }
    promptPending_ = 0;
    AdjustBusy(false);
}

bool SlgIfAreaSelect::showWindow(uint32_t textId, uint32_t flags) {
    // Missing text is reported once per screen, not once per id, and the false result tells the
    // caller not to wait for an answer.
    if (!IfGetText(textId)) {
        if (!textLogged_) {
            textLogged_ = true;
            YqPrintWarning("SlgIfAreaSelect: text %u is not in the text packs; no window opens.",
                           unsigned(textId));
        }
        return false;
    }
    IfShowMessageWindowById(textId, flags, 4, 0, 0, 26, 0, 0, 0.0f);
    return true;
}

// ---- Guide ----

bool SlgIfAreaSelect::guideFresh() {
    // A new guide screen knows none of the items sent to the last one.
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    IfParts* guide = m ? m->FindChildById(36) : nullptr;
    // The cached items describe what was sent to one particular guide. When the guide is replaced
    // or gone they are reset, so the next calls send everything again.
    if (guide != guideRoot_) {
        guideRoot_ = guide;
        for (GuideItem& g : guide_)
            g = GuideItem();
    }
    return guide != nullptr;
}

void SlgIfAreaSelect::setGuide(int32_t item, int32_t icon, uint32_t textId) {
    if (item < 0 || item >= kGuideItems || !guideFresh())
        return;
    // Only a change is sent: the text is looked up once per change.
    GuideItem& g = guide_[item];
    if (g.text == textId && g.icon == icon)
        return;
    g.text = textId;
    g.icon = icon;
    IfMessage m(84);
    m.arg = 36;
    m.words[5].i = item;
    m.words[4].i = icon;
    const char* text = IfGetText(textId);
    m.words[2].p = text ? text : "";
    sendManager(&m);
}

void SlgIfAreaSelect::showGuide(int32_t item, bool on) {
    if (item < 0 || item >= kGuideItems || !guideFresh())
        return;
    GuideItem& g = guide_[item];
    // Showing and texts are cached apart, so an item can be hidden and shown again without sending
    // its text anew.
    if (g.shown == (on ? 1 : 0))
        return;
    g.shown = on ? 1 : 0;
    IfMessage m(on ? 87 : 88);
    m.arg = 36;
    m.words[5].i = item;
    sendManager(&m);
}

// Has to be called after the declaration changes, because the text is chosen from declared() at
// this moment. A leader always gets the same text.
void SlgIfAreaSelect::refreshDeclarationGuide() {
    uint32_t text = 703030041u;
    if (!SlgIsLeader())
        text = declared() ? 703030043u : 703030042u;
    setGuide(9, 15, text);
}

void SlgIfAreaSelect::updateGuide(bool active) {
    // With a single area the next area is the current one, and the guide for changing areas is not
    // shown.
    if (SlgIfGetNextArea(currentArea_, 1) != currentArea_) {
        setGuide(5, 16, 703030037u);
        showGuide(5, true);
    }
    showGuide(9, active);
    showGuide(8, active);
    if (active)
        setGuide(8, 14, 703030038u);
    bool inspect = false;
    if (active) {
        if (SlgUnit* u = cursorUnit_ != -1 ? SlgFindUnit(cursorUnit_) : nullptr)
            inspect = SlgIfCanOrderUnit(u) != 0;
    }
    const bool listOpen = SlgInterfaceManager::IsScreen22To24Open() != 0;
    const bool detail = SlgInterfaceManager::IsUnitDetailOpen() != 0;
    // Item 6 has two uses: for a unit under the cursor that can take orders, or for the open list
    // while no unit detail covers it. In any other case it is hidden.
    if (inspect) {
        setGuide(6, 1, 703030040u);
        showGuide(6, true);
    } else if (listOpen && !(GetStatus() & kNotUnitOrObject) && !detail) {
        setGuide(6, 1, 703030046u);
        showGuide(6, true);
    } else {
        showGuide(6, false);
    }
    if (!active) {
        if (listOpen && !(GetStatus() & kNoValue)) {
            if (!detail) {
                // Items 1 and 7 take turns while the list is open. The one that goes is hidden
                // before the other is shown.
                showGuide(7, false);
                setGuide(1, 2, 703030044u);
                showGuide(1, true);
            } else if (GetStatus() & kDetailFlag) {
                showGuide(1, false);
            } else {
                showGuide(1, false);
                setGuide(7, 2, 703030045u);
                showGuide(7, true);
            }
            return;
        }
        showGuide(7, false);
        showGuide(1, false);
        return;
    }
    setGuide(7, 2, 703030039u);
    showGuide(7, true);
}

// ---- Per frame ----

void SlgIfAreaSelect::frameUpdate() {
    const bool normal = normalPlay();
    // Scroll background.
    if (IfParts* image = parts_[5]; image && parts_[2]) {
        // 240 and 144 are also the start position of the focus cursor. An image at x -240 gives 0,
        // which wraps to -32, so the background is put at -16 and repeats every 32.
        const float x = WrapBackground(image->GetPosition().x + 240.0f);
        const float y = WrapBackground(image->GetPosition().y + 144.0f);
        parts_[2]->SetPosition(x + 16.0f, y + 16.0f, -965.0f);
    }
    // Idle reset outside the own phase.
    if (!SlgIfIsMyPhase() && normal) {
        busy_ = 0;
        promptPending_ = 0;
        queuedSelect_ = queuedFocus_ = false;
        queuedSelectUnit_ = queuedFocusUnit_ = -1;
        queuedSelectObject_ = queuedFocusObject_ = 0;
        cursorUnit_ = -1;
        cursorObject_ = 0;
        SetStatus(GetStatus() & ~(kNoValue | kDetailFlag | kTargetSelection));
    }
    // Focus cursor.
    const bool animating = parts_[0] && parts_[0]->HasFlag(kIfPlaying) && parts_[0]->GetSprite();
    const bool queued = queuedSelect_ || queuedFocus_;
    // The cursor shows only when nothing is queued, part 0 is not moving, and one of these holds:
    // the checks are lifted, display flag 0x2 is set, a target is being picked or nothing is busy.
    suppress(parts_[7], !((!normal || SlgInterfaceManager::IsDisplayFlag(0x2) ||
                           (GetStatus() & kTargetSelection) || busy_ == 0) &&
                          !queued && !animating));
    updateTarget();
    // Network icon.
    if (IfParts* icon = parts_[8]) {
        suppress(icon, !SlgInterfaceManager::IsDisplayFlag(0x20000));
        // Held at frame 0 while hidden, so the icon starts its animation from the beginning when
        // it returns.
        if (icon->HasFlag(kIfClosed))
            icon->SetAnimationFrame(0.0f);
    }
    // The acting unit of other players' phases.
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    if (!SlgIfIsMyPhase() && acting && acting->member) {
        IfMessage m(67);
        m.words[4].i = -1;
        const SvVector& at = *acting->GetPositionRef();
        m.vector[0] = at.x;
        m.vector[1] = at.y;
        m.vector[2] = at.z;
        m.vector[3] = 1.0f;
        sendParent(&m);
        // The unit marker is shown only while the unit moves. In other states it is hidden and its
        // animation put back to the start.
        if (IfParts* marker = parts_[9]; marker && acting->GetStateId() == kSlgUnitStateMove) {
            // Scene 0 a soldier, 1 a vehicle without a model, 2 any other vehicle; the
            // animation time goes on across a change.
            const int32_t scene = !acting->IsVehicle()                 ? 0
                                  : SlgIfIsVehicleWithoutModel(acting) ? 1
                                                                       : 2;
            if (marker->GetAnimation() != scene) {
                const float time = marker->GetAnimationFrame();
                marker->SetAnimation(scene);
                marker->SetAnimationFrame(time);
            }
            SvVector p;
            SlgIfGetUnitChipPos(acting, &p);
            marker->ClearFlag(kIfClosed);
            marker->SetPosition(p.x, p.y, 210.0f);
        } else if (marker) {
            suppress(marker, true);
            marker->SetAnimationFrame(0.0f);
        }
    } else if (IfParts* marker = parts_[9]) {
        suppress(marker, true);
        marker->SetAnimationFrame(0.0f);
    }
    // Marker shake.
    if (parts_[11] && parts_[11]->GetState() == 2 && shake_) {
        // The root is shifted at random and part 1, its child, by the opposite amount. With dx 3
        // the root moves by 3 and part 1 by -3, so whatever hangs under part 1 stays still.
        const float dx = SvRandFloat(10.0f) - 5.0f;
        const float dy = SvRandFloat(10.0f) - 5.0f;
        if (IfParts* root = GetRoot())
            root->SetPosition(dx, dy, root->GetPosition().z);
        if (parts_[1])
            parts_[1]->SetPosition(-dx, -dy, parts_[1]->GetPosition().z);
    } else if (shake_) {
        // The highlight has ended: both positions go back to 0 once, and clearing shake_ keeps
        // this from running every frame.
        if (IfParts* root = GetRoot())
            root->SetPosition(0.0f, 0.0f, root->GetPosition().z);
        if (parts_[1])
            parts_[1]->SetPosition(0.0f, 0.0f, parts_[1]->GetPosition().z);
        shake_ = 0;
    }
}

// Decides who gets the input this frame and carries out at most one queued choice. While something
// blocks the screen the queue is left as it is and waits for a later frame.
void SlgIfAreaSelect::updateTarget() {
    const bool normal = normalPlay();
    if ((normal && !SlgInterfaceManager::IsDisplayFlag(0x1)) || busy_ != 0 ||
        SlgInterfaceManager::IsScreen22To24Open()) {
        // While a target is being picked the list keeps the input even if the screen is otherwise
        // blocked, and the guide is cut down to the area change.
        if (GetStatus() & kTargetSelection) {
            if (parts_[3])
                SetMain(parts_[3]);
            setGuide(5, 16, 703030037u);
            showGuide(5, true);
            for (int32_t item : {9, 8, 6, 7})
                showGuide(item, false);
            return;
        }
        // With the root as main part the list receives no keys until the block is over.
        SetMain(GetRoot());
        updateGuide(false);
        return;
    }
    if (parts_[0] && parts_[0]->HasFlag(kIfPlaying) && parts_[0]->GetSprite()) {
        updateGuide(false);
        return;
    }
    int32_t u = -1, o = 0;
    bool took = true;
    // A queued selection goes before a queued focus. Each entry is cleared as it is handled, so it
    // runs only once.
    if (queuedSelect_ && queuedSelectUnit_ != -1) {
        u = queuedSelectUnit_;
        _selectUnit(u);
        queuedSelect_ = false;
        queuedSelectUnit_ = -1;
    } else if (queuedSelect_) {
        o = queuedSelectObject_;
        _openCommandList(-1, o, 18);
        queuedSelect_ = false;
        queuedSelectObject_ = 0;
    } else if (queuedFocus_) {
        u = queuedFocusUnit_;
        o = queuedFocusObject_;
        IfMessage show(66);
        show.words[0].i = u;
        show.words[1].i = o;
        sendParent(&show);
        queuedFocus_ = false;
        queuedFocusUnit_ = -1;
        queuedFocusObject_ = 0;
    } else {
        took = false;
    }
    if (took) {
        // Message 63 repeats the ids just handled, so the chip selection follows the choice made
        // elsewhere.
        IfMessage m(63);
        m.words[0].i = u;
        m.words[1].i = o;
        sendParent(&m);
        updateGuide(false);
        return;
    }
    if (parts_[3])
        SetMain(parts_[3]);
    updateGuide(true);
    // Sent every frame with the unit last reported by cursorInfo. When that is -1 the cost sent is
    // 0.
    sendCost(unitCost(cursorUnit_));
}
