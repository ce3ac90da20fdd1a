/*
 * Runs the common life of a battle screen: loading and building its layout, announcing its root,
 * becoming active and ending. Phase 1 waits for the layout model and builds once; phase 2 turns a
 * pending activation into an active root. The phase skip flags keep each walk off until there is
 * work for it. Messages to the owner follow one order, 15 for the root, 20 for active and 17 for
 * the end, with one-shot flags guarding against repeats.
 */
#include "tarn/if/slg/SlgIfScreen.h"

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfResultPartFactory.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

int32_t SlgIfBriefingResultTable::words[kRecords][kWords] = {};
int32_t SlgIfBriefingResultTable::count = 0;

void SlgIfBriefingResultTable::Clear() {
    for (auto& record : words)
        for (int32_t& w : record)
            w = 0;
    count = 0;
}

SlgIfScreen::SlgIfScreen(SlgInterfaceManager* manager, int32_t screenId, int32_t variant)
    : IfController(manager, manager, 0), manager_(manager), screenId_(screenId), variant_(variant) {
    if (IfParts* root = GetRoot()) {
        // The id stored here is read back from the root when messages 20 and 16 are sent.
        root->SetUserValue(screenId);
        root->SetPosition(0.0f, 0.0f, -100.0f);
    }
}

SlgIfScreen::~SlgIfScreen() {
    // A release is due only if buildFromLayout really asked the server for the slot.
    if (layoutHeld_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kLayoutSlot, kLayoutSlot + 1);
}

IfPartsFactory* SlgIfScreen::GetPartFactory() {
    return &SlgIfPartFactory::Instance();
}

void SlgIfScreen::buildFromLayout(int32_t layoutIndex) {
    layoutIndex_ = layoutIndex;
    layoutPending_ = true;
    if (IfServer* server = IfServer::GetInstance()) {
        server->LoadResources(kLayoutSlot, kLayoutSlot + 1);
        layoutHeld_ = true;
    }
    // Lets Phase1Begin run again; it sets the flag back once the model has arrived.
    ClearFlags(kSkipPhase1);
}

void SlgIfScreen::Phase1Begin() {
    if (!layoutPending_)
        return;
    IfServer* server = IfServer::GetInstance();
    // Returning with the pending flag still set makes the next walk try again. Without a server
    // there is nothing to wait for and set-up goes ahead.
    if (server && !server->AreResourcesReady(kLayoutSlot, kLayoutSlot + 1))
        return;
    // Cleared before set-up, so a layout that fails to build is not tried again on every walk.
    layoutPending_ = false;
    SetFlags(kSkipPhase1);
    setUp();
}

void SlgIfScreen::MoveCursor(IfParts* list, int32_t cursorId) {
    auto* group = dynamic_cast<IfPartsGroup*>(list);
    IfParts* cursor = GetParts(cursorId);
    if (!group || !cursor)
        return;
    const int32_t selected = group->GetSelected();
    IfParts* entry = selected >= 0 ? group->GetEntryPart(selected) : nullptr;
    if (!entry) {
        // Moving the cursor back to the root keeps it from hanging on an entry that is no longer
        // selected.
        cursor->Attach(GetRoot(), 0, 0);
        cursor->SetFlag(kIfHidden);
        return;
    }
    cursor->Attach(entry, 0, 0);
    cursor->SetPosition(-10.0f, 0.0f, 0.0f);
    cursor->ClearFlag(kIfHidden);
}

namespace {

SvObject* slotObject(int32_t slot) {
    IfServer* server = IfServer::GetInstance();
    return server ? server->GetResourceContainer(slot) : nullptr;
}

// Texture i of a model: of its texture list for a file of textures only, else its texture
// object i.
SvObject* modelTexture(int32_t slot, int32_t i) {
    KdMlxResource* m = SlgIfSlotModel(slot);
    if (!m)
        return nullptr;
    if (m->GetTextureListCount() > 0)
        return m->GetTextureListEntry(i);
    return m->GetTexture(i);
}

SvObject* spriteTexture(int32_t slot, int32_t i) {
    KdMlxResource* m = SlgIfSlotModel(slot);
    return m ? m->GetSpriteTexture(i) : nullptr;
}

}  // namespace

// Fills the two tables that layout parts index for their sprite and texture. A null source is
// stored as it comes, and entries 1, 20 and 21 are not filled here.
void SlgIfScreen::fillSources() {
    struct SpriteSource {
        int8_t entry, slot, sprite;
    };
    static constexpr SpriteSource kSprites[] = {{0, 3, 1},   {3, 60, 1}, {4, 60, 0},  {5, 60, 2},
                                                {6, 60, 3},  {8, 60, 4}, {15, 48, 1}, {16, 49, 0},
                                                {17, 48, 8}, {22, 48, 2}};
    // For example, {3, 60, 1} puts sprite 1 of slot 60, with its texture, in entry 3.
    for (const SpriteSource& s : kSprites) {
        sprites_[s.entry] = SlgIfSlotSprite(s.slot, s.sprite);
        textures_[s.entry] = spriteTexture(s.slot, s.sprite);
    }
    textures_[2] = modelTexture(2, 0);
    textures_[14] = modelTexture(2, 1);
    textures_[7] = slotObject(151);
    // Slots 55 to 59 go to entries 9 to 13.
    for (int32_t i = 0; i < 5; ++i)
        textures_[9 + i] = slotObject(55 + i);
    if (KdMlxResource* m = SlgIfSlotModel(48))
        textures_[18] = m->GetTexture(1);
    sprites_[19] = SlgIfSlotSprite(1, 0);
}

void SlgIfScreen::setUp() {
    KdMlxResource* model = SlgIfSlotModel(kLayoutSlot);
    KdContainerChunk* layout =
        model && layoutIndex_ >= 0 ? model->GetChunkContainer(layoutIndex_) : nullptr;
    // Only a layout that was asked for and is absent or empty earns the warning; index -1 leaves
    // quietly at the next check.
    if (layoutIndex_ >= 0 && (!layout || !layout->GetBody())) {
        YqPrintWarning("SlgIfScreen: screen %d has no layout %d in the briefing model.",
                       int(screenId_), int(layoutIndex_));
        return;
    }
    if (!layout || !GetRoot())
        return;
    fillSources();
    if (!BuildFromLayout(GetPartFactory(), layout->GetBody(), layout->GetBodySize(), sprites_,
                         textures_, kSources))
        return;
    // Set before SetupParts, so HasLayout already reports 1 while an override wires up its parts.
    layoutBuilt_ = 1;
    SetupParts(GetPartFactory(), sprites_, textures_);
}

int32_t SlgIfScreen::GetCurrentArea() const {
    return BmGetCurrentBattleArea();
}

void SlgIfScreen::announce() {
    // Without a root the flag stays clear, so a later call can still announce.
    if (announced_ || !GetRoot())
        return;
    announced_ = true;
    IfMessage m(15);
    sendOwner(&m);
}

// Meant to be called repeatedly with the caller's own step word, which carries the progress
// between calls.
void SlgIfScreen::stepAfterAreaSelect(int32_t* step) {
    switch (*step) {
        case 0:
        case 1:
        case 2:
            *step = 3;
            [[fallthrough]];
        case 3:
            // The step stays at 3 until the area selection is built, so the next call tests again.
            if (!SlgInterfaceManager::IsAreaSelectBuilt())
                return;
            CreateInterface();
            announce();
            *step = 7;
            return;
        case 7:
            SetFlags(kSkipPhase2);
            return;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "Main");
            return;
    }
}

void SlgIfScreen::activate() {
    if (!pendingActive_)
        return;
    // Cleared before message 20 goes out, so a nested call cannot send it twice.
    pendingActive_ = false;
    SetFlags(kSkipPhase2);
    IfParts* root = GetRoot();
    if (!root)
        return;
    root->SetFlag(kIfActive);
    IfMessage m(20);
    m.value2.i = root->GetUserValue();
    sendOwner(&m);
}

// The first call wins; later ones return at once and their value is dropped.
void SlgIfScreen::end(int32_t value) {
    if (ended_)
        return;
    // A screen closed before it became active counts as active first.
    activate();
    // Set before sending, so a close request arriving during message 17 does not end the screen
    // again.
    ended_ = true;
    IfMessage m(17);
    m.value.i = value;
    sendOwner(&m);
}

void SlgIfScreen::Phase2Begin() {
    activate();
}

int SlgIfScreen::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 15:
            // Only the screen's own root counts, and an ended screen is not revived. Activation
            // itself is left to Phase2Begin, which clearing the skip flag lets run.
            if (sender && sender == root && !ended_) {
                pendingActive_ = true;
                ClearFlags(kSkipPhase2);
            }
            return 1;
        case 16:
            if (root)
                root->ClearFlag(kIfActive);
            end(0);
            return 1;
        case 24:
            // A close-now first sends the owner a 16 with the screen id, then ends with the value
            // it was given, whereas a plain 16 ends with 0.
            if (!ended_ && root) {
                IfMessage close(16);
                close.arg = root->GetUserValue();
                sendOwner(&close);
            }
            end(message->value.i);
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

namespace {

// One mark per screen id from 0 to 63, shared by all empty screens; ids outside that range are not
// logged.
bool g_logged[64] = {};

}  // namespace

SlgIfEmptyScreen::SlgIfEmptyScreen(SlgInterfaceManager* manager, int32_t screenId, int32_t variant)
    : SlgIfScreen(manager, screenId, variant) {
    if (screenId >= 0 && screenId < 64 && !g_logged[screenId]) {
        g_logged[screenId] = true;
        YqPrintWarning("SlgInterfaceManager: screen %d is not built; it opens empty.",
                       int(screenId));
    }
    // Screens 42, 43 and 44 each set their own open bit, so they register as open even without
    // parts.
    if (screenId == 42)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameComplete, 1);
    else if (screenId == 43)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenResult, 1);
    else if (screenId == 44)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameOver, 1);
    // With no parts to wait for, the root is handed over during construction.
    announce();
}

SlgIfEmptyScreen::~SlgIfEmptyScreen() {
    if (GetScreenId() == 42)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameComplete, 0);
    else if (GetScreenId() == 44)
        SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameOver, 0);
}
