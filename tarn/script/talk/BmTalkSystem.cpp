/*
 * Runs a talk scene for script calls: it owns the loaded resources, creates items and animations
 * through their managers and hands out 8-bit ids, with 0 meaning failure. Start must succeed
 * before scenes exist, and End brings the system back to the idle state. In a frame, Phase1Begin
 * clears finished releases and reads the pad, Phase2Begin advances the animations and then the
 * current scene's tree, and DrawBegin draws. List 0 holds resources in use and list 1 those
 * waiting for their release to finish. Script operations look their item up by id on each call, so
 * a stale id does nothing.
 */
#include "tarn/script/talk/BmTalkSystem.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/script/talk/BmTalkAnimeCombine.h"
#include "tarn/script/talk/BmTalkAnimeCycle.h"
#include "tarn/script/talk/BmTalkAnimeFade.h"
#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkAnimeMove.h"
#include "tarn/script/talk/BmTalkAnimeRotate.h"
#include "tarn/script/talk/BmTalkAnimeScale.h"
#include "tarn/script/talk/BmTalkAnimeTone.h"
#include "tarn/script/talk/BmTalkAnimeVibrate.h"
#include "tarn/script/talk/BmTalkAnimeWipe.h"
#include "tarn/script/talk/BmTalkDebugView.h"
#include "tarn/script/talk/BmTalkItemBalloon.h"
#include "tarn/script/talk/BmTalkItemCut.h"
#include "tarn/script/talk/BmTalkItemImage.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkItemNc.h"
#include "tarn/script/talk/BmTalkItemScene.h"
#include "tarn/script/talk/BmTalkItemSprite.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr const char* kEventDirectory = "data/resource/event/data";
constexpr uint32_t kButtonL = 0x400;
constexpr uint32_t kButtonR = 0x800;
constexpr int32_t kBalloonSe = 12;
constexpr int32_t kTextPackTypes[3] = {6, 0, 5};
// A release queued on a resource runs in the server's next frames.
constexpr int32_t kResourceDisabling = 5;

// Enabled, loading or still releasing: not idle yet.
bool busy(int32_t status) {
    return status == kTalkResourceEnabled || status == kTalkResourceLoading ||
           status == kResourceDisabling;
}
[[maybe_unused]] constexpr uint32_t kSystemTag = YqMakeTag("TSYS");

// Points to the newest system. A replaced one no longer equals it, which is how the destructor
// tells whether the managers are still its to destroy.
BmTalkSystem* g_talk = nullptr;
BmTalkSystem::TextRelease g_textRelease = nullptr;
BmTalkSystem::TextLookup g_textLookup = nullptr;

// Chooses the resource type from the text after the last dot, ignoring case: "A.HTX" is a texture.
// A null name, no dot or another extension means a package.
int32_t kindOf(const char* fileName) {
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot)
        return kRcsvTypePackage;
    const auto is = [&](const char* ext) {
        const char* a = dot + 1;
        // Setting bit 0x20 lower-cases ASCII letters, so `ext` must be given in lower case.
        for (; *a && *ext; ++a, ++ext)
            if ((*a | 0x20) != *ext)
                return false;
        // Both strings must end together, so neither "ht" nor "htxx" passes for "htx".
        return *a == 0 && *ext == 0;
    };
    if (is("htx"))
        return kRcsvTypeTexture;
    if (is("hsp"))
        return kRcsvTypeSprite;
    if (is("mlx"))
        return kRcsvTypeMlx;
    return kRcsvTypePackage;
}

// Appends `text` to `out` (`used` of `size` bytes written), always terminated.
void append(char* out, int size, int* used, const char* text) {
    // One byte is kept for the terminator: with a size of 8, at most 7 characters are stored and
    // the rest is dropped.
    while (*text && *used < size - 1)
        out[(*used)++] = *text++;
    out[*used] = 0;
}

}  // namespace

// Either hook may be null: a null lookup falls back to IfGetText, and a null release makes End
// skip the text packs.
void BmTalkSystem::SetTextPackHooks(TextLookup lookup, TextRelease release) {
    g_textLookup = lookup;
    g_textRelease = release;
}

BmTalkSystem* BmTalkSystem::GetInstance() {
    return g_talk;
}

BmTalkSystem::BmTalkSystem(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("TSYS"));
    if (g_talk) {
        YqPrintTagged(TagWord(), "[%s]!failed! aleady created", "BmTalkSystem");
        // The older system is only told to end here. Its destructor later sees that g_talk has
        // moved on and releases just its own lists.
        g_talk->Kill();
    }
    g_talk = this;
    if (!BmTalkItemManager::Create()) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "BmTalkSystem");
        failed_ = true;
    }
    for (List& l : lists_) {
        l.ids = static_cast<uint64_t*>(YqAlloc(kListGrowth * sizeof(uint64_t)));
        if (!l.ids) {
            YqPrintTagged(TagWord(), "[%s]!failed! malloc returend NULL", "BmTalkSystem");
            failed_ = true;
            // Goes on to the other list. This one keeps null ids and a capacity of 0, which the
            // destructor accepts.
            continue;
        }
        std::memset(l.ids, 0, kListGrowth * sizeof(uint64_t));
        l.capacity = kListGrowth;
    }
    if (!BmTalkAnimeManager::Create())
        failed_ = true;
    // Sets the idle state, with the pass flags set, that lasts until Start.
    End();
    if (failed_) {
        SetStatus(GetStatus() | kStatusError);
        g_talk = nullptr;  // lookups find none from now on
        Kill();
        return;
    }
    SetStatus(GetStatus() | kStatusReady);
}

BmTalkSystem::~BmTalkSystem() {
    // A system replaced by a newer one leaves the managers (now the newer one's) alone.
    if (g_talk == this) {
        // End resets both managers, so it has to run before they are destroyed.
        End();
        BmTalkAnimeManager::Destroy();
        BmTalkItemManager::Destroy();
        g_talk = nullptr;
    } else {
        releaseLists();
    }
    for (List& l : lists_) {
        if (l.ids)
            YqFree(l.ids);
        l = List{};
    }
}

// Begins a fresh talk: two scene items, the first one current, and the page cursor. It calls End
// first, so it can be called again while a talk runs. On a 0 result started_ stays 0 and the pass
// flags stay set.
int BmTalkSystem::Start() {
    End();
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    BmTalkAnimeManager* animes = BmTalkAnimeManager::Instance();
    if (!items || !animes)
        return 0;
    items->Init();
    animes->Init();
    for (BmTalkItem*& scene : scenes_) {
        auto* s = new (std::nothrow) BmTalkItemScene;
        if (!s || !items->AddItem(s)) {
            YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "Start");
            return 0;
        }
        scene = s;
    }
    currentScene_ = scenes_[0];
    IfServer* server = IfServer::GetInstance();
    ResourceServer* rs = ResourceServer::GetInstance();
    // The cursor sprite comes from the interface's first texture set. A missing set, or one of
    // another type, gives null, and Start still succeeds without a cursor.
    auto* set = server && rs ? dynamic_cast<KdMlxResource*>(rs->GetObject(server->GetTextureId(0)))
                             : nullptr;
    if (set) {
        auto* sprite = dynamic_cast<SvSprite*>(set->GetPart(wj_multimodel::kSprites, 1));
        SvObject* texture = set->GetSpriteTexture(1);
        if (sprite && texture)
            cursor_ = new (std::nothrow) SvSpriteObject(sprite, texture);
    }
    // Undoes the SetFlags(kPasses) of End, and only now that both scenes exist.
    ClearFlags(kPasses);
    started_ = 1;
    return 1;
}

// Drops the talk's content and leaves the managers and list storage ready for another Start. It
// can run repeatedly and before any Start: the constructor, Start and the destructor all call it.
void BmTalkSystem::End() {
    if (BmTalkAnimeManager* animes = BmTalkAnimeManager::Instance())
        animes->Init();
    if (BmTalkItemManager* items = BmTalkItemManager::Instance())
        items->Init();
    // The scenes were handed to the item manager that has just been reset, so these pointers are
    // dropped with it; Start makes new ones.
    scenes_[0] = scenes_[1] = currentScene_ = nullptr;
    releaseLists();
    BmTalkDebugView::ClearResources();
    if (cursor_)
        cursor_->Release();
    cursor_ = nullptr;
    SetFlags(kPasses);
    // The text packs are released only after a Start that completed, so the End in the constructor
    // or a second End leaves them alone.
    if (started_ && g_textRelease)
        for (int32_t type : kTextPackTypes)
            g_textRelease(type);
    started_ = 0;
    hideState_ = 0;
}

// ---- resources ----

void BmTalkSystem::releaseLists() {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int list = 0; list < 2; ++list) {
        List& l = lists_[list];
        for (int32_t i = 0; i < l.count; ++i) {
            // List 0 entries are still enabled and must be disabled before they are destroyed.
            // List 1 entries were disabled when ReleaseResource moved them there.
            if (rs && list == 0)
                rs->DisableResource(l.ids[i]);
            if (rs)
                rs->DestroyResource(l.ids[i]);
            l.ids[i] = 0;
        }
        // The arrays and their capacities stay for the next talk.
        l.count = 0;
    }
}

uint64_t BmTalkSystem::GetListEntry(int list, int32_t i) const {
    // The mask turns any list number into 0 or 1, and an index out of range gives id 0.
    const List& l = lists_[list & 1];
    return i >= 0 && i < l.count ? l.ids[i] : 0;
}

int BmTalkSystem::findIn(const List& list, uint64_t id) {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.ids[i] == id)
            return i;
    return -1;
}

// Closes the gap and keeps the order: removing index 1 from 5, 7, 9 leaves 5, 9 and a zeroed slot.
// `i` must be a valid index, as the count is lowered without a check.
void BmTalkSystem::removeAt(List& list, int32_t i) {
    for (int32_t k = i; k + 1 < list.count; ++k)
        list.ids[k] = list.ids[k + 1];
    list.ids[--list.count] = 0;
}

// Adds kListGrowth slots by moving to a new array. The old array is freed only after the copy, so
// a failed allocation leaves the list as it was.
bool BmTalkSystem::expansionList(List& list) {
    const int32_t grown = list.capacity + kListGrowth;
    auto* ids = static_cast<uint64_t*>(YqAlloc(uint32_t(grown) * sizeof(uint64_t)));
    if (!ids) {
        YqPrintTagged(TagWord(), "[%s]!failed! malloc returend NULL", "_expansionList");
        return false;
    }
    std::memset(ids, 0, size_t(grown) * sizeof(uint64_t));
    if (list.ids) {
        std::memcpy(ids, list.ids, size_t(list.count) * sizeof(uint64_t));
        YqFree(list.ids);
    }
    list.ids = ids;
    list.capacity = grown;
    return true;
}

int BmTalkSystem::addResource(int which, uint64_t id) {
    List& l = lists_[which];
    if (l.count > l.capacity) {
        YqPrintTagged(TagWord(), "[%s]!failed! list num is over max", "_addResource");
        return 0;
    }
    // A full list grows before the write; if it cannot, the id is not stored and the caller must
    // deal with it.
    if (l.count == l.capacity && !expansionList(l))
        return 0;
    l.ids[l.count++] = id;
    return 1;
}

// Creates a resource by file name and enables it. An id stands in at most one of the two lists, so
// a new one is entered in list 0, a known one is reused, and a waiting one is moved back from list
// 1.
uint64_t BmTalkSystem::AddResource(const char* fileName) {
    if (!fileName || !*fileName)
        return 0;
    const uint64_t id = RcsvCreateResource(kindOf(fileName), kEventDirectory, fileName);
    if (!id)
        return 0;
    const int in0 = findIn(lists_[0], id), in1 = findIn(lists_[1], id);
    if (in0 < 0 && in1 < 0) {
        // An id that cannot be listed would never be released, so its creation is given back.
        if (!addResource(0, id)) {
            if (ResourceServer* rs = ResourceServer::GetInstance())
                rs->DestroyResource(id);
            return 0;
        }
        RcsvEnableResource(id);
        BmTalkDebugView::RegisterResource(id, fileName);
        return id;
    }
    // The id is already held by one of the lists, so this extra creation is handed back.
    if (ResourceServer* rs = ResourceServer::GetInstance())
        rs->DestroyResource(id);
    if (in0 < 0) {
        const int32_t status = BmTalkResourceStatus(id);
        // A waiting resource can be taken up again only while it is enabled or loading. One that
        // is already disabling gives 0, and it stays in list 1 for sweepPending.
        if (status != kTalkResourceEnabled && status != kTalkResourceLoading)
            return 0;
        // In use again: its release no longer waits.
        removeAt(lists_[1], in1);
        if (!addResource(0, id))
            return 0;
    }
    RcsvEnableResource(id);
    return id;
}

int BmTalkSystem::IsResourceLoading(uint64_t id) {
    return id && BmTalkResourceStatus(id) == kTalkResourceLoading ? 1 : 0;
}

void BmTalkSystem::ReleaseResource(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs || !id)
        return;
    const int in0 = findIn(lists_[0], id);
    if (in0 < 0)
        return;  // not ours (or already released)
    // Disables first and then asks for the status. An idle resource is destroyed at once; one that
    // is still busy is parked in list 1, and sweepPending destroys it in a later frame.
    rs->DisableResource(id);
    removeAt(lists_[0], in0);
    if (!busy(rs->GetResourceStatus(id))) {
        rs->DestroyResource(id);
        BmTalkDebugView::UnregisterResource(id);
        return;
    }
    // A second entry would make sweepPending destroy the same id twice.
    if (findIn(lists_[1], id) < 0)
        addResource(1, id);
}

// Destroys waiting resources that have become idle and packs the busy ones to the front in one
// pass. With A busy, B idle and C busy, the list becomes A, C. `kept` never passes `i`, so no
// unread entry is overwritten.
void BmTalkSystem::sweepPending() {
    ResourceServer* rs = ResourceServer::GetInstance();
    List& l = lists_[1];
    int32_t kept = 0;
    for (int32_t i = 0; i < l.count; ++i) {
        if (rs && busy(rs->GetResourceStatus(l.ids[i]))) {
            l.ids[kept++] = l.ids[i];
            continue;
        }
        if (rs)
            rs->DestroyResource(l.ids[i]);
        BmTalkDebugView::UnregisterResource(l.ids[i]);
    }
    // Clears the slots behind the kept entries, so no old id stays in them.
    for (int32_t i = kept; i < l.count; ++i)
        l.ids[i] = 0;
    l.count = kept;
}

// ---- frame ----

void BmTalkSystem::updateCursor() {
    if (!cursor_ || !cursor_->sprite)
        return;
    const float end = cursor_->sprite->GetMotionLastFrame(cursor_->scene, cursor_->motion);
    float frame = cursor_->frame + SvGetFrameInterval();
    // Restarts at 0 and drops the overshoot: with an end of 30, frame 29.5 plus 1 becomes 0, not
    // 0.5.
    if (frame >= end)
        frame = 0.0f;
    cursor_->SetFrame(frame);
}

void BmTalkSystem::updateHideState() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    const uint32_t held = pad ? pad->GetCurrent() : 0;
    const bool l = held & kButtonL, r = held & kButtonR;
    // Gives 0 for no button, 1 for either one and 2 for both, so held bits 0xC00 give 2. Without a
    // pad, or with hiding not enabled, it is 0.
    hideState_ = hideEnabled_ && (l || r) ? (l && r ? 2 : 1) : 0;
}

void BmTalkSystem::Phase1Begin() {
    sweepPending();
    updateCursor();
    updateHideState();
}

// Animations move first, so the tree update that follows works with this frame's values. Only the
// current scene's tree is updated.
void BmTalkSystem::Phase2Begin() {
    if (BmTalkAnimeManager* animes = BmTalkAnimeManager::Instance())
        animes->Update();
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    if (!items)
        return;
    items->ClearRequests();
    if (currentScene_)
        currentScene_->UpdateTree(nullptr);
}

void BmTalkSystem::DrawBegin() {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    SvEnv* env = BmTalkDefaultEnv();
    if (!items || !env)
        return;
    // The push and pop keep the matrices set by the items from reaching later drawing.
    SvEnv::PushMatrix(env);
    items->Draw();
    SvEnv::PopMatrix(env);
}

void BmTalkSystem::DrawPageCursor(float x, float y, float z) {
    SvEnv* env = SvGetCurrentEnv();
    if (!cursor_ || !env)
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    // Row 3 of the matrix holds the translation.
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    SvEnv::SetMatrix(env, &m);
    cursor_->Draw(2);
}

// ---- scenes and items ----

void BmTalkSystem::ChangeScene(int32_t n) {
    // 0 or less picks the first scene and 1 the second, while larger numbers keep the current one.
    // Before Start all three are null, so the current scene stays null.
    BmTalkItem* next = n <= 0 ? scenes_[0] : (n == 1 ? scenes_[1] : currentScene_);
    if (!next) {
        YqPrintTagged(TagWord(), "[%s]!failed! item is null", "ChangeScene");
        next = scenes_[0];
    }
    currentScene_ = next;
}

uint8_t BmTalkSystem::GetCurrentSceneId() const {
    return currentScene_ ? currentScene_->GetId() : 0;
}

// Hands a new item to the manager and returns its id. Without a manager the item is deleted here,
// so callers may use their own pointer only when the id is not 0.
uint8_t BmTalkSystem::addItem(BmTalkItem* item, const char* operation) {
    if (!item) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", operation);
        return 0;
    }
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    if (!items) {
        delete item;
        return 0;
    }
    return items->AddItem(item);
}

// Finds an item and, when a tag is given, checks its type. The typed operations below cast with
// static_cast, which is valid only because of this check. The first letter goes into the lowest
// byte, so "TICU" is 0x55434954.
BmTalkItem* BmTalkSystem::itemOf(uint8_t id, const char* tag) {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    BmTalkItem* item = items ? items->SearchItem(id) : nullptr;
    if (!item || (tag && item->GetTag() !=
                             (uint32_t(uint8_t(tag[0])) | uint32_t(uint8_t(tag[1])) << 8 |
                              uint32_t(uint8_t(tag[2])) << 16 | uint32_t(uint8_t(tag[3])) << 24)))
        return nullptr;
    return item;
}

uint8_t BmTalkSystem::MakeCut(uint64_t resource, int32_t kind, int32_t width, int32_t height) {
    auto* cut = new (std::nothrow) BmTalkItemCut;
    const uint8_t id = addItem(cut, "MakeCut");
    // Setup runs after the item is registered, and its result is not looked at, so an id does not
    // prove that the content loaded. The other Make calls work the same way.
    if (id)
        cut->Setup(resource, kind, width, height);
    return id;
}

uint8_t BmTalkSystem::MakeImage(uint64_t resource, int32_t index, int32_t x, int32_t y,
                                int32_t width, int32_t height) {
    auto* image = new (std::nothrow) BmTalkItemImage;
    const uint8_t id = addItem(image, "MakeImage");
    if (id)
        image->Setup(resource, index, x, y, width, height);
    return id;
}

uint8_t BmTalkSystem::MakeNc(uint64_t resource, int32_t pose, int32_t dx, int32_t dy, int32_t width,
                             int32_t height) {
    auto* nc = new (std::nothrow) BmTalkItemNc;
    const uint8_t id = addItem(nc, "MakeNc");
    if (id)
        nc->Setup(resource, pose, dx, dy, width, height);
    return id;
}

uint8_t BmTalkSystem::MakeSprite(uint64_t resource, uint64_t second, int32_t scene, int32_t motion,
                                 int32_t loop, int32_t spriteIndex) {
    auto* sprite = new (std::nothrow) BmTalkItemSprite;
    const uint8_t id = addItem(sprite, "MakeSprite");
    if (id)
        sprite->Setup(resource, second, scene, motion, loop, spriteIndex);
    return id;
}

// Creates a balloon, filling values into the text first when there are any. With a count of 0 the
// text goes through as it is, and a '%' in it is kept.
uint8_t BmTalkSystem::makeBalloon(uint64_t resource, int32_t kind, const char* text, int32_t voice,
                                  const ScriptValue* values, int32_t count) {
    char* formatted = nullptr;
    if (count > 0 && text) {
        formatted = static_cast<char*>(YqAlloc(kBalloonTextBytes));
        if (!formatted) {
            YqPrintTagged(TagWord(), "[%s]!failed! malloc returend NULL", "MakeBalloon");
            return 0;
        }
        StringFormat(formatted, kBalloonTextBytes, text, values, count);
        text = formatted;
    }
    auto* balloon = new (std::nothrow) BmTalkItemBalloon;
    const uint8_t id = addItem(balloon, "MakeBalloon");
    if (id)
        balloon->Setup(resource, kind, text, voice);
    // Setup has already run, so the balloon must not depend on this buffer beyond that call.
    if (formatted)
        YqFree(formatted);
    return id;
}

uint8_t BmTalkSystem::MakeBalloon(uint64_t resource, int32_t kind, uint32_t textId, int32_t voice,
                                  const ScriptValue* values, int32_t count) {
    // The installed lookup replaces the interface's text table; it is not tried first and then
    // followed by the table.
    const char* text = g_textLookup ? g_textLookup(textId) : IfGetText(textId);
    return makeBalloon(resource, kind, text, voice, values, count);
}

uint8_t BmTalkSystem::MakeBalloonText(uint64_t resource, int32_t kind, const char* text,
                                      int32_t voice, const ScriptValue* values, int32_t count) {
    YqPrintTagged(TagWord(), "This is debug operation. (%llu, %d, \"%s\", %d, %d)",
                  static_cast<unsigned long long>(resource), int(kind), text ? text : "",
                  int(voice), int(count));
    return makeBalloon(resource, kind, text, voice, values, count);
}

void BmTalkSystem::SetCutImage(uint8_t cut, uint8_t image) {
    if (auto* c = static_cast<BmTalkItemCut*>(itemOf(cut, "TICU")))
        c->AttachImage(image);
}

void BmTalkSystem::AddChildItem(uint8_t parent, uint8_t child) {
    // Parent 0 stands for the current scene.
    BmTalkItem* p = parent ? itemOf(parent, nullptr) : currentScene_;
    if (p && child)
        p->AddChild(child);
}

void BmTalkSystem::DeleteItem(uint8_t item) {
    if (BmTalkItemManager* items = BmTalkItemManager::Instance())
        if (items->SearchItem(item) && item != GetCurrentSceneId() &&
            (!scenes_[0] || item != scenes_[0]->GetId()) &&
            (!scenes_[1] || item != scenes_[1]->GetId()))
            items->DeleteItem(item);
}

void BmTalkSystem::DeleteTransparentItems() {
    if (BmTalkItemManager* items = BmTalkItemManager::Instance())
        items->DeleteTransparent();
}

void BmTalkSystem::ShowItem(uint8_t item) {
    if (BmTalkItem* i = itemOf(item, nullptr))
        i->SetFlags(BmTalkItem::kShown);
}

void BmTalkSystem::HideItem(uint8_t item) {
    if (BmTalkItem* i = itemOf(item, nullptr))
        i->ClearFlags(BmTalkItem::kShown);
}

void BmTalkSystem::SetItemPriority(uint8_t item, int32_t priority) {
    if (BmTalkItem* i = itemOf(item, nullptr))
        i->State().SetPriority(priority);
}

void BmTalkSystem::SetItemValue(uint8_t item, uint32_t value) {
    // Item 0 sets the value on the shown items instead of on one item.
    if (item == 0) {
        if (BmTalkItemManager* items = BmTalkItemManager::Instance())
            items->SetValueOfShown(value);
        return;
    }
    if (BmTalkItem* i = itemOf(item, nullptr))
        i->SetValue(value);
}

uint8_t BmTalkSystem::FindItemByValue(uint32_t value) {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    return items ? items->FindByValue(value) : 0;
}

// Places the pivot on one of nine points of the item, numbered down each column: 0 is the top
// left, 4 the centre, and 7 gives x = w from 7 / 3 = 2 and y = h / 2 from 7 % 3 = 1. Other numbers
// give the top left. The size is read now, so a later size change does not move the pivot.
void BmTalkSystem::SetItemPivot(uint8_t item, int32_t anchor) {
    BmTalkItem* i = itemOf(item, nullptr);
    if (!i)
        return;
    const float w = i->GetWidth(), h = i->GetHeight();
    const float xs[3] = {0.0f, w / 2.0f, w}, ys[3] = {0.0f, h / 2.0f, h};
    SvVector p{0.0f, 0.0f, 0.0f, 1.0f};
    if (anchor >= 0 && anchor <= 8) {
        p.x = xs[anchor / 3];
        p.y = ys[anchor % 3];
    }
    i->State().SetPivot(p);
}

// Gives the first item the position of the second, even under different parents. Positions are
// sums of translations up the parent chain, so scale and rotation of the parents are not counted.
void BmTalkSystem::MoveItemTo(uint8_t item, uint8_t other) {
    BmTalkItem* a = itemOf(item, nullptr);
    BmTalkItem* b = itemOf(other, nullptr);
    if (!a || !b)
        return;
    const auto world = [](const BmTalkItem* i, float* x, float* y) {
        *x = *y = 0.0f;
        for (const BmTalkItemState* s = &i->State(); s; s = s->parent) {
            *x += s->translate.x;
            *y += s->translate.y;
        }
    };
    float ax, ay, bx, by;
    world(a, &ax, &ay);
    world(b, &bx, &by);
    BmTalkItemState& s = a->State();
    // Adds the difference to the local value: an item at 10 under a parent at 100 sits at 110, so
    // for a target at 250 it becomes 10 + 140 = 150. The pivot is shifted by the same 140, and z
    // is kept.
    s.SetTranslate({s.translate.x + bx - ax, s.translate.y + by - ay, s.translate.z, 1.0f});
    s.SetPivot({s.pivot.x + bx - ax, s.pivot.y + by - ay, s.pivot.z, 1.0f});
}

int32_t BmTalkSystem::GetItemX(uint8_t item) {
    BmTalkItem* i = itemOf(item, nullptr);
    // The fraction is cut off, so 12.9 gives 12. kTalkValueKeep reports that there is no such
    // item.
    return i ? int32_t(i->State().translate.x) : kTalkValueKeep;
}

int32_t BmTalkSystem::GetItemY(uint8_t item) {
    BmTalkItem* i = itemOf(item, nullptr);
    return i ? int32_t(i->State().translate.y) : kTalkValueKeep;
}

void BmTalkSystem::EnableOverlay() {
    if (BmTalkItemManager* items = BmTalkItemManager::Instance())
        items->SetFlags(BmTalkItemManager::kOverlay);
}

void BmTalkSystem::DisableOverlay() {
    if (BmTalkItemManager* items = BmTalkItemManager::Instance())
        items->ClearFlags(BmTalkItemManager::kOverlay);
}

void BmTalkSystem::SetNcStatus(uint8_t item, int32_t part1, int32_t part2) {
    if (auto* nc = static_cast<BmTalkItemNc*>(itemOf(item, "TINC")))
        nc->SetStatus(part1, part2);
}

void BmTalkSystem::SetNcBlink(uint8_t item, int32_t frame) {
    if (auto* nc = static_cast<BmTalkItemNc*>(itemOf(item, "TINC")))
        nc->SetBlink(frame == kTalkValueKeep ? 4 : frame);
}

int BmTalkSystem::IsSpritePlaying(uint8_t item) {
    auto* s = static_cast<BmTalkItemSprite*>(itemOf(item, "TISP"));
    // A missing item or one of another type counts as not playing.
    return s ? s->IsPlaying() : 0;
}

void BmTalkSystem::SetSpriteBatchDraw(uint8_t item) {
    if (auto* s = static_cast<BmTalkItemSprite*>(itemOf(item, "TISP")))
        s->SetBatchDraw(1);
}

uint8_t BmTalkSystem::CloneImage(uint8_t item) {
    auto* image = static_cast<BmTalkItemImage*>(itemOf(item, "TIIM"));
    return image ? image->Clone() : 0;
}

int BmTalkSystem::IsBalloonBusy(uint8_t item) {
    auto* b = static_cast<BmTalkItemBalloon*>(itemOf(item, "TIBA"));
    return b ? b->IsBusy() : 0;
}

void BmTalkSystem::ShowBalloonText(uint8_t item) {
    if (auto* b = static_cast<BmTalkItemBalloon*>(itemOf(item, "TIBA")))
        b->ShowAllText();
}

void BmTalkSystem::SetBalloonCursor(uint8_t item, int on) {
    if (auto* b = static_cast<BmTalkItemBalloon*>(itemOf(item, "TIBA")))
        b->SetPageCursor(on);
}

void BmTalkSystem::DeleteBalloons() {
    BmTalkItemManager* items = BmTalkItemManager::Instance();
    // The sound plays only when a balloon was really deleted.
    if (items && items->DeleteByTag(YqMakeTag("TIBA")))
        BmSound::PlaySe(kBalloonSe, 0, 1.0f, 0.0f);
}

// ---- animations ----

uint8_t BmTalkSystem::target(uint8_t item) const {
    // Item 0 means the current scene. The id is resolved when the animation is made, so a later
    // ChangeScene does not redirect it.
    return item ? item : GetCurrentSceneId();
}

namespace {

// Creates an animation, registers it and stores its id. The pointer is non-null only when the id
// is not 0, so callers set parameters only on a registered animation and can return `id` in each
// case.
template <class T>
T* makeAnime(BmTalkSystem* talk, const char* operation, uint8_t* id) {
    *id = 0;
    auto* a = new (std::nothrow) T;
    if (!a) {
        YqPrintTagged(talk->TagWord(), "[%s]!failed! new returend NULL", operation);
        return nullptr;
    }
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    if (!m) {
        delete a;
        return nullptr;
    }
    *id = m->AddAnime(a);
    return *id ? a : nullptr;
}

}  // namespace

// Makes the animation and returns its id, which StartAnime, EndAnime and ChainAnime take. The
// other makers below follow the same pattern with their own parameters.
uint8_t BmTalkSystem::MoveItem(uint8_t item, int32_t x, int32_t y, int32_t duration,
                               int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeMove>(this, "MoveItem", &id))
        a->SetParam(target(item), x, y, duration, curve);
    return id;
}

uint8_t BmTalkSystem::VibrateItem(uint8_t item, int32_t ax, int32_t ay, int32_t duration,
                                  int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeVibrate>(this, "VibrateItem", &id))
        a->SetParam(target(item), ax, ay, duration, curve);
    return id;
}

uint8_t BmTalkSystem::ScaleItem(uint8_t item, float sx, float sy, int32_t duration, int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeScale>(this, "ScaleItem", &id))
        a->SetParam(target(item), sx, sy, duration, curve);
    return id;
}

uint8_t BmTalkSystem::FadeItem(uint8_t item, int32_t r, int32_t g, int32_t b, int32_t alpha,
                               int32_t duration, int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeFade>(this, "FadeItem", &id))
        a->SetParam(target(item), r, g, b, alpha, duration, curve);
    return id;
}

uint8_t BmTalkSystem::RotateItem(uint8_t item, int32_t degrees, int32_t duration, int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeRotate>(this, "RotateItem", &id))
        a->SetParam(target(item), degrees, duration, curve);
    return id;
}

uint8_t BmTalkSystem::WipeItem(uint8_t item, int32_t value, int32_t duration, int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeWipe>(this, "WipeItem", &id))
        a->SetParam(target(item), value, duration, curve);
    return id;
}

uint8_t BmTalkSystem::ToneItem(uint8_t item, const float* tone, int32_t duration, int32_t curve) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeTone>(this, "ToneItem", &id))
        a->SetParam(target(item), tone, duration, curve);
    return id;
}

uint8_t BmTalkSystem::CycleAnime() {
    uint8_t id = 0;
    // This kind gets no target or parameters here, so the returned pointer is not needed.
    makeAnime<BmTalkAnimeCycle>(this, "CycleAnime", &id);
    return id;
}

uint8_t BmTalkSystem::CombineAnime(uint8_t item) {
    uint8_t id = 0;
    if (auto* a = makeAnime<BmTalkAnimeCombine>(this, "CombineAnime", &id))
        a->SetParam(target(item));
    return id;
}

void BmTalkSystem::StartAnime(uint8_t anime, int32_t delay) {
    if (BmTalkAnimeManager* m = BmTalkAnimeManager::Instance())
        m->StartAnime(anime, float(delay));
}

void BmTalkSystem::EndAnime(uint8_t anime, int32_t delay) {
    if (BmTalkAnimeManager* m = BmTalkAnimeManager::Instance())
        m->EndAnime(anime, float(delay));
}

void BmTalkSystem::EndItemAnimes(uint8_t item, int32_t delay) {
    // The id goes through unchanged, so 0 is not turned into the current scene as it is in the
    // makers.
    if (BmTalkAnimeManager* m = BmTalkAnimeManager::Instance())
        m->EndItemAnimes(item, float(delay));
}

void BmTalkSystem::ChainAnime(uint8_t anime, uint8_t next) {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    // Only the first id is looked up here; `next` is passed on as a number.
    if (BmTalkAnime* a = m ? m->SearchAnime(anime) : nullptr)
        a->AddAnime(next);
}

int BmTalkSystem::AnimeExists(uint8_t anime) {
    BmTalkAnimeManager* m = BmTalkAnimeManager::Instance();
    return m && m->SearchAnime(anime) ? 1 : 0;
}

// ---- balloon text ----

int BmTalkSystem::StringFormat(char* out, int size, const char* text, const ScriptValue* values,
                               int32_t count) {
    if (!out || size <= 0)
        return 0;
    int used = 0;
    out[0] = 0;
    if (!text)
        return 1;
    int32_t next = 0;
    const char* p = text;
    while (const char* pc = std::strchr(p, '%')) {
        while (p < pc && used < size - 1)
            out[used++] = *p++;
        out[used] = 0;
        const char conv = pc[1];
        // When the values run out, `v` is null and the conversion prints 0 or an empty text.
        const ScriptValue* v = next < count && values ? &values[next] : nullptr;
        char piece[kConversionBytes] = {};
        switch (conv) {
            case 'd':
            case 'x':
            case 'X': {
                // A string given to a number conversion counts as 0; it is not parsed.
                const int32_t n = !v || v->Kind() == ScriptValue::kString ? 0 : v->GetInt();
                // The format is one of three fixed literals, so the script's text is never used as
                // a format itself.
                std::snprintf(piece, sizeof(piece),
                              conv == 'd'   ? "%d"
                              : conv == 'x' ? "%x"
                                            : "%X",
                              conv == 'd' ? n : int32_t(uint32_t(n)));
                break;
            }
            case 'f': {
                const float f = !v || v->Kind() == ScriptValue::kString ? 0.0f : v->GetFloat();
                std::snprintf(piece, sizeof(piece), "%f", double(f));
                break;
            }
            case 's':
                // A text goes in whole (bounded by the output), not through the number buffer.
                append(out, size, &used,
                       v && v->Kind() == ScriptValue::kString ? v->GetText() : "");
                break;
            case '%':
                piece[0] = '%';
                break;
            // Widths such as "%02d" end here, as does a '%' at the very end, where `conv` is the
            // terminator. Returning keeps the step of two characters below from passing the end of
            // the text.
            default:
                YqPrintTagged(&kSystemTag, "[%s]!failed! format not support", "_stringFormat");
                return 0;
        }
        // After %s the piece is empty, so this adds nothing there.
        append(out, size, &used, piece);
        ++next;
        p = pc + 2;
    }
    // Adds what follows the last conversion, or the whole text when it has none.
    append(out, size, &used, p);
    return 1;
}
