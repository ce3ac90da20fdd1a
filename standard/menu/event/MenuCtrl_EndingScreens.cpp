/*
 * Draws the ending's backdrops, player photo with name plate, staff roll and logos. The screens
 * share one base that loads the pack, builds the instances on start and keeps a phase: 2 opening,
 * 3 shown, 4 settled, 5 closing, 6 closed. Open and Close only change the phase, and each screen's
 * Step plays its animations and moves the phase on. The controller reads the phase through
 * GetStatus and waits for 6 before it selects another scene. The photo itself belongs to a
 * separate task, which the photo screen steers with a scene, a position and a shown flag.
 */
#include "standard/menu/event/MenuCtrl_EndingScreens.h"

#include <cstdio>

#include "standard/app/TaskEndingPhoto.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/PackMessages.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kOpenAnim = 0x10002;
constexpr int32_t kShownAnim = 0x10001;
constexpr int32_t kCloseAnim = 0x10003;
constexpr int32_t kPhotoRow = 16;
constexpr int32_t kLastScene = 9;
constexpr int32_t kOtherLastItem = 4;
// Scroll of the roll: start and growth per update, line spacing, wrap and entry row.
constexpr float kRollStart = -20.502092f;
constexpr float kRollStep = 0.6834031f;
constexpr int32_t kLineSpacing = 20;
constexpr int32_t kRollWrap = 320;
constexpr int32_t kRollEntryY = 300;
constexpr int32_t kRollX = 360;
constexpr int32_t kLineWidth = 113;
constexpr int32_t kLineHeight = 20;
constexpr int32_t kRollFirstEntry = 1;
constexpr int32_t kRollLastEntry = 229;
constexpr int32_t kRollFallbackEntry = 2;
constexpr uint32_t kRollEntries = 2;

// Scene 0 gives base01 and scene 9 gives base10. Six characters and the terminator fit the 8
// bytes.
void BaseName(char (&out)[8], int32_t scene) {
    std::snprintf(out, sizeof out, "base%02d", static_cast<int>(scene + 1));
}

// The last scene has one picture for clubs that start in division 1 and another for the rest.
int32_t LastSceneItem() {
    return sim_is_default_div1_club(sim_own_club_number()) ? 0 : kOtherLastItem;
}

void PartPosition(const DrawObjectQlvBase* instance, const char* name, float& x, float& y) {
    // A missing instance or part gives 0, 0, so callers can calculate with the result without a
    // test.
    x = y = 0;
    if (instance != nullptr) {
        if (const QlvPart* part = instance->FindPartByName(name)) {
            part->GetPosition(&x, &y);
        }
    }
}

}  // namespace

// Plain phases.

void EndingPlainScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The instances were made from the pack, so they go before it.
    DestroyInstances();
    pack_.Release(*this);
}

void EndingPlainScreen::AcquireWithTexts() {
    HeapScope scope(heap);
    pack_.Acquire(*this, kPack);
    // The text file is taken once, however often this runs, and loading waits for it as well as
    // for the pack.
    if (texts_ == nullptr) {
        texts_ = ScreenAcquireFile(owner, kTextFile, heap);
        if (texts_ != nullptr) {
            AddResourceWait(texts_);
        }
    }
}

void EndingPlainScreen::ReleaseTexts() {
    // The qualified call is needed. The derived ReleaseResources calls this method, so a virtual
    // call would come back here without end.
    EndingPlainScreen::ReleaseResources();
    if (texts_ != nullptr) {
        ScreenReleaseResource(owner, texts_);
        texts_ = nullptr;
    }
}

void EndingPlainScreen::OnStart() {
    HeapScope scope(heap);
    // A second start first drops the instances of the earlier one.
    DestroyInstances();
    Build();
    Enter(2);
}

// Joins the base class's loading states and the phase into one number: 0 loading, 1 ready but not
// started, then the phase itself.
int32_t EndingPlainScreen::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    return phase_;
}

void EndingPlainScreen::Enter(int32_t phase) {
    phase_ = phase;
    const int32_t anim = phase == 2 ? kOpenAnim : phase == 3 ? kShownAnim : kCloseAnim;
    // Phases 4 and 6 have no animation of their own, so the close animation chosen above as the
    // default is not played for them.
    if (phase == 2 || phase == 3 || phase == 5) {
        DrawObjectQlvBase::PlayAnimation(MainInstance(), anim);
    }
}

void EndingPlainScreen::Open() {
    // A screen in phases 2 to 4 ignores this. The controller can therefore open all screens for
    // each scene without restarting a running roll. A closing screen turns back to opening.
    if (state == kStarted && (phase_ == 1 || phase_ == 5 || phase_ == 6)) {
        Enter(2);
    }
}

void EndingPlainScreen::Close() {
    // A second close is ignored, so the closing animation does not start over.
    if (phase_ >= 2 && phase_ <= 4) {
        Enter(5);
    }
}

void EndingPlainScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    // Step works from a clean transform, and the caller's one is put back afterwards.
    ctx.ResetTransform();
    Step();
    ctx.PopTransform();
}

void EndingPlainScreen::UpdatePaused() {
    // A hidden screen still finishes its close.
    if (phase_ == 5) {
        Update();
    }
}

bool EndingPlainScreen::StepOnly(DrawObjectQlvBase* instance) {
    // A missing instance counts as finished. Otherwise a screen whose picture failed to load would
    // stay in its closing phase and the controller would wait for it without end.
    if (instance == nullptr) {
        return true;
    }
    instance->Update();
    return instance->Advance(0) != 0;
}

// Steps like StepOnly and, when an animation has ended, starts the one that follows it: 0x10002
// leads to 0x10001, for example. True is returned in the update in which the animation ended, even
// though the next one has just begun.
bool EndingPlainScreen::StepChained(DrawObjectQlvBase* instance) {
    if (!StepOnly(instance) || instance == nullptr) {
        return instance == nullptr;
    }
    const int32_t id = instance->GetAnimationId();
    const int32_t next = id == 0x10002 || id == 0x10006 ? 0x10001
                         : id == 0x10004                ? 0x10005
                         : id == 0x1000C                ? 0x1000D
                                                        : -1;
    if (next >= 0) {
        DrawObjectQlvBase::PlayAnimation(instance, next);
    }
    return true;
}

void EndingPlainScreen::SortLayerOf(DrawObjectQlvBase* instance, uint8_t priority) const {
    if (instance != nullptr) {
        instance->SetPartsSortLayer(static_cast<uint8_t>(sortLayer_));
        instance->SetPartsSortPriority(priority);
    }
}

// Backdrops.

int32_t EndingBackdropScreen::ItemOf(int32_t scene) const {
    return scene == kLastScene ? LastSceneItem() : 0;
}

// All scenes are built up front, so changing the scene is only a change of index. A layout that
// does not open leaves its entry null, which the stepping code accepts.
void EndingBackdropScreen::Build() {
    for (int32_t i = 0; i < EndingScene::kScenes; ++i) {
        char name[8];
        BaseName(name, i);
        if (!pack_.Open(0, name, heap)) {
            continue;
        }
        itemIds_[i] = ItemOf(i);
        items_[i] = pack_.Instance(0, itemIds_[i], heap);
        SortLayerOf(items_[i], 0);
    }
}

void EndingBackdropScreen::DestroyInstances() {
    for (DrawObjectQlvBase*& item : items_) {
        DrawObjectQlvBase::Destroy(item);
        item = nullptr;
    }
}

bool EndingBackdropScreen::Select(int32_t n) {
    if (n >= 0 && n < EndingScene::kScenes) {
        scene_ = n;
        return true;
    }
    // A refused number also puts the selection back to scene 0, so scene_ can always index items_.
    scene_ = 0;
    return false;
}

void EndingBackdropScreen::Step() {
    const bool ended = StepOnly(items_[scene_]);
    // Opening lasts a single update here: the shown animation replaces the opening one without
    // waiting for its end. Closing does wait.
    if (phase_ == 2) {
        Enter(3);
    } else if (phase_ == 3 && ended) {
        Enter(4);
    } else if (phase_ == 5 && ended) {
        phase_ = 6;
    }
}

void EndingBackdropScreen::DrawContents() {
    if (phase_ != 6) {
        DrawObjectQlvBase::AddToScene(items_[scene_]);
    }
}

// Photo and name plate.

void EndingPhotoScreen::AcquireResources() {
    AcquireWithTexts();
}

void EndingPhotoScreen::ReleaseResources() {
    ReleaseTexts();
    // The table was made from the text file just released, so it is emptied with it.
    scenesTable_ = MessageTable();
}

TaskEndingPhoto* EndingPhotoScreen::Photo() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskEndingPhoto*>(gTaskManager->GetTask(kPhotoRow))
               : nullptr;
}

// Scenes 2 and 8 use the photo task's settings 10 and 12. Every other scene uses its own number.
int32_t EndingPhotoScreen::SettingOf(int32_t n) {
    return n == 2 ? 10 : n == 8 ? 12 : n;
}

void EndingPhotoScreen::Build() {
    scenesTable_ = PackMessageTable(texts_, 0);
    for (int32_t i = 0; i < EndingScene::kScenes; ++i) {
        char name[8];
        BaseName(name, i);
        if (!pack_.Open(0, name, heap)) {
            continue;
        }
        // Scenes 0 to 8 have a name plate, while the last one has only its picture. The black
        // cover comes from the first layout and is shared by all scenes.
        if (i < kLastScene) {
            plates_[i] = pack_.InstanceByName(0, "name_plate", heap);
            SortLayerOf(plates_[i], 1);
            items_[i] = pack_.Instance(0, 0, heap);
            if (i == 0) {
                black_ = pack_.InstanceByName(0, "bg_black", heap);
                SortLayerOf(black_, 2);
            }
        } else {
            items_[i] = pack_.Instance(0, LastSceneItem(), heap);
        }
        SortLayerOf(items_[i], 0);
        if (plates_[i] != nullptr) {
            plates_[i]->CreateAttachments(1);
        }
    }
    name_.font.Create(heap, 24, 0);
    name_.font.SetAlign(1);
    name_.font.SetSize(2);
}

void EndingPhotoScreen::DestroyInstances() {
    for (int32_t i = 0; i < EndingScene::kScenes; ++i) {
        DrawObjectQlvBase::Destroy(items_[i]);
        DrawObjectQlvBase::Destroy(plates_[i]);
        items_[i] = plates_[i] = nullptr;
    }
    DrawObjectQlvBase::Destroy(black_);
    black_ = nullptr;
    // Build creates the font again, so it is released together with the instances.
    name_.font.Release();
}

// The plate leads where there is one, and the scene's item stands in for it in the last scene.
// Enter plays the phase animations on this instance, and closing waits for it.
DrawObjectQlvBase* EndingPhotoScreen::MainInstance() const {
    return plates_[scene_] != nullptr ? plates_[scene_] : items_[scene_];
}

// Nothing is changed until the photo task is ready, so the controller can call again with the same
// scene after a false.
bool EndingPhotoScreen::Select(int32_t n, const EndingFeatured& player) {
    TaskEndingPhoto* photo = Photo();
    if (n < 0 || n > kLastScene || photo == nullptr || !photo->IsReady()) {
        return false;
    }
    photo->SetScene(SettingOf(n), player.player_id, player.line, player.figure);
    photoShown_ = true;
    if (n < kLastScene) {
        // Copies at most kNameUnits units. The buffer starts zeroed and has one unit more, so the
        // text stays terminated, and a missing name becomes an empty one.
        char16_t text[kNameUnits + 1] = {};
        const char16_t* full = PersonName(player.player_id);
        for (int32_t k = 0; full != nullptr && k < kNameUnits && full[k] != 0; ++k) {
            text[k] = full[k];
        }
        name_.font.SetText(text);
        if (plates_[n] != nullptr) {
            // There is one name text for all scenes, and it is attached to the plate of the scene
            // being selected.
            plates_[n]->AttachById(0, 5, &name_);
        }
    }
    scene_ = n;
    return true;
}

bool EndingPhotoScreen::OpeningDone() {
    // Both are stepped before the results are joined. Calling them inside the && would hold the
    // black cover still until the plate had finished.
    const bool plate = StepChained(plates_[scene_]);
    const bool black = StepChained(black_);
    return plate && black;
}

void EndingPhotoScreen::Step() {
    TaskEndingPhoto* photo = Photo();
    // While the photo is not ready the phase stands still, so neither opening nor closing can
    // finish.
    if (photo == nullptr || !photo->IsReady()) {
        return;
    }
    switch (phase_) {
        case 2:
            photo->shown = 1;
            photoShown_ = true;
            if (OpeningDone()) {
                Enter(3);
            }
            break;
        case 3:
            if (OpeningDone()) {
                Enter(4);
            }
            break;
        case 4:
            StepOnly(items_[scene_]);
            break;
        case 5:
            // Closing follows the plate, or the item in the last scene, and the photo goes off in
            // the same update.
            if (StepOnly(MainInstance())) {
                phase_ = 6;
                photoShown_ = false;
            }
            break;
        default:
            break;
    }
    if (phase_ == 6) {
        photo->shown = 0;
        return;
    }
    // In phases 2 and 3 the switch steps only the plate and the cover. A scene without a plate
    // gets its item updated here, before the position of dummy_player is read from it.
    if (items_[scene_] != nullptr && plates_[scene_] == nullptr) {
        items_[scene_]->Update();
    }
    float x, y;
    PartPosition(items_[scene_], "dummy_player", x, y);
    // The photo sits at a fixed distance from the marker part: a marker at 200, 100 puts it at
    // 260, 115.
    photo->SetPosition(x + 60.0f, y + 15.0f);
    if (DrawObjectQlvBase* plate = plates_[scene_]) {
        float ax, ay, bx, by;
        PartPosition(plate, "pos_word_name_m", ax, ay);
        PartPosition(plate, "pos_word_name_range", bx, by);
        name_.font.SetPosition(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
        // The two marker parts are opposite corners of the name's box. Corners at 300, 200 and
        // 420, 224 give a box of 120 by 24.
        name_.font.SetBoxSize(static_cast<int32_t>(bx - ax), static_cast<int32_t>(by - ay));
        if (const QlvPart* m = plate->FindPartByName("pos_word_name_m")) {
            // Read on every update, so the name follows the colour its marker part has at that
            // moment.
            name_.font.SetColour(m->GetTextColor());
        }
    }
}

// The scene's items are not drawn by this screen; they only supply the photo's position. The cover
// is added in every phase, the plate only while the photo is shown.
void EndingPhotoScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(black_);
    if (photoShown_ && phase_ != 6 && phase_ != 7) {
        DrawObjectQlvBase::AddToScene(plates_[scene_]);
    }
}

// Staff roll.

void StaffRollScreen::AcquireResources() {
    AcquireWithTexts();
}

void StaffRollScreen::ReleaseResources() {
    ReleaseTexts();
    linesTable_ = MessageTable();
}

int32_t StaffRollScreen::LineY(int32_t i, float offset) {
    const float d = static_cast<float>(kLineSpacing * i);
    return static_cast<int32_t>(d - offset) % kRollWrap + kRollEntryY;
}

int32_t StaffRollScreen::LineEntry(int32_t i, float offset) {
    const float d = static_cast<float>(kLineSpacing * i);
    if (offset - d <= static_cast<float>(kRollWrap)) {
        return i;
    }
    const int32_t turns = static_cast<int32_t>((offset - d) / static_cast<float>(kRollWrap));
    const int32_t entry = i + kLines * turns;
    return entry < kRollFirstEntry || entry > kRollLastEntry ? kRollFallbackEntry : entry;
}

void StaffRollScreen::Show(int32_t i, int32_t entry) {
    EndingRollLine& line = lines_[i];
    // Step calls this for every line on every update, so the text is set again only when the entry
    // has changed.
    if (line.entry == entry) {
        return;
    }
    line.font.Clear();
    line.font.SetMessage(linesTable_, entry);
    line.entry = entry;
}

void StaffRollScreen::Build() {
    linesTable_ = PackMessageTable(texts_, kRollEntries);
    if (pack_.Open(0, "roll", heap)) {
        roll_ = pack_.Instance(0, 0, heap);
    }
    SortLayerOf(roll_, 0);
    if (roll_ != nullptr) {
        roll_->CreateAttachments(kLines);
    }
    for (int32_t i = 0; i < kLines; ++i) {
        lines_[i].font.Create(heap, 18, 0);
        lines_[i].font.SetAlign(1);
        // No entry has this number, so the Show that follows is sure to set the text.
        lines_[i].entry = -1;
        Show(i, i);
        if (roll_ != nullptr) {
            // Line i goes into attachment slot i at the part with id i + 2.
            roll_->AttachById(i, i + 2, &lines_[i]);
        }
    }
    // A restart begins the roll from the top again.
    offset_ = kRollStart;
}

void StaffRollScreen::DestroyInstances() {
    for (EndingRollLine& line : lines_) {
        line.font.Release();
        line.entry = -1;
    }
    DrawObjectQlvBase::Destroy(roll_);
    roll_ = nullptr;
}

void StaffRollScreen::Step() {
    const bool ended = StepOnly(roll_);
    offset_ += kRollStep;
    // White is used when the roll or its part 2 is missing. Otherwise that one part gives the
    // colour of all the lines.
    uint32_t colour = 0xFFFFFFFFu;
    if (roll_ != nullptr) {
        if (const QlvPart* p = roll_->FindPartById(2)) {
            colour = p->GetTextColor();
        }
    }
    for (int32_t i = 0; i < kLines; ++i) {
        Font& font = lines_[i].font;
        font.SetPosition(kRollX, LineY(i, offset_));
        font.SetBoxSize(kLineWidth, kLineHeight);
        font.SetColour(colour);
        Show(i, LineEntry(i, offset_));
    }
    if (phase_ == 2) {
        // The phase is set directly, without Enter, so the opening animation plays on undisturbed.
        // The roll stays in phase 3 until it is closed.
        phase_ = 3;
    } else if (phase_ == 5 && ended) {
        phase_ = 6;
    }
}

void StaffRollScreen::DrawContents() {
    if (phase_ != 6) {
        DrawObjectQlvBase::AddToScene(roll_);
    }
}

// Logos.

void EndingLogoScreen::Build() {
    // If either layout fails to open, all pointers stay null. Drawing and stepping accept that,
    // and a close still completes.
    if (!pack_.Open(0, "logo_layout", heap) || !pack_.Open(1, "logo_parts", heap)) {
        return;
    }
    layout_ = pack_.Instance(0, 0, heap);
    // The second logo takes parts item 2 and layout part 2, the first one item 0 and part 1.
    parts_ = pack_.Instance(1, second_ != 0 ? 2 : 0, heap);
    at_ = layout_ != nullptr ? layout_->FindPartById(second_ != 0 ? 2 : 1) : nullptr;
    SortLayerOf(layout_, 0);
    SortLayerOf(parts_, 1);
}

void EndingLogoScreen::DestroyInstances() {
    DrawObjectQlvBase::Destroy(layout_);
    DrawObjectQlvBase::Destroy(parts_);
    layout_ = parts_ = nullptr;
    // at_ points into the layout, so it must not outlive it.
    at_ = nullptr;
}

void EndingLogoScreen::Step() {
    // The opening animation passes into the shown one by itself while the phase stays at 2, from
    // which Close is accepted.
    const bool ended = StepChained(layout_);
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    // Draws nothing yet: it places the logo at the layout's part, inside its own pushed transform
    // so that later drawing is not shifted.
    DrawObjectQlvBase::UpdateAtPart(at_, parts_, second_ == 0);
    ctx.PopTransform();
    if (phase_ == 5 && ended) {
        phase_ = 6;
    }
}

void EndingLogoScreen::DrawContents() {
    if (phase_ == 6) {
        return;
    }
    DrawObjectQlvBase::AddToScene(layout_);
    DrawObjectQlvBase::AddToScene(parts_);
}
