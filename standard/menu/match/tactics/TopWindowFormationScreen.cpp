#include "standard/menu/match/tactics/TopWindowFormationScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/PlayerMarkIcon.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/wq/wqPrim.h"

namespace {

constexpr int32_t kStarters = 11;
constexpr int32_t kBench = 12;
// Bench entries from 7 on never come on in a match.
constexpr int32_t kFirstLockedBench = 7;
// The places the parts root gives, kept when it lacks a part: the pitch rectangle and the
// bench column beside it.
constexpr float kBenchX = 260.0f;
constexpr float kBenchTop = 40.0f;
constexpr float kBenchStep = 17.0f;
// Angles in units of 65536 a turn.
constexpr float kAngleUnits = 10430.378f;
constexpr int32_t kSameLineAngleBonus = 1456;
constexpr float kSameLineDistanceBonus = 4.0f;
constexpr int32_t kAngleLimit = 11833;
constexpr int32_t kAngleSlack = 8192;
constexpr float kNearerBy = 15.0f;
// Pair lines by pair level 0..3: half-widths and colours (RGBA bytes low to high).
constexpr float kPairHalfWidth[4] = {0.0f, 1.0f, 1.5f, 2.0f};
constexpr uint32_t kPairColour[4] = {0x00000000u, 0x00ffc040u, 0x0040ff80u, 0x004080ffu};
constexpr int32_t kPulseFrames = 90;
// The objects' animations: parts and markers opening and closing; the cursor hidden, shown, off
// and acting on a pick or swap; the pick mark on and off.
constexpr int32_t kOpening = 65538;
constexpr int32_t kClosing = 65539;
constexpr int32_t kCursorHidden = 65536;
constexpr int32_t kCursorShown = 65540;
constexpr int32_t kCursorOff = 65542;
constexpr int32_t kCursorAction = 65543;
constexpr int32_t kPickOn = 65538;
constexpr int32_t kPickOff = 65539;

constexpr int32_t kCommonPack = 155;
// "team_emblem_form"'s emblem item.
constexpr int32_t kEmblemItem = 4;
// The marker items' anchor parts, free and locked: name (two corners), condition icon, the two
// bars, training icon, status icon.
struct MarkerAnchors {
    int32_t nameA, nameB, condition, bars[2], training, status;
};
constexpr MarkerAnchors kAnchors[2] = {{48, 49, 43, {45, 46}, 47, 50},
                                       {58, 59, 53, {55, 56}, 57, 60}};
constexpr int32_t kBarItems[2] = {61, 62};
constexpr int32_t kExtrasItem = 79;
// The parts root's places of the opponent extras and the emblem in mode 11.
constexpr int32_t kExtrasPlace = 19;
constexpr int32_t kEmblemPlace = 81;

// ARGB into the fonts' ABGR.
uint32_t ArgbToAbgr(uint32_t c) {
    return (c & 0xff00ff00u) | (c >> 16 & 0xffu) | (c & 0xffu) << 16;
}

using PrimPoint = FormationPrimPoint;
// The areas' colours by aptitude class (0xAARRGGBB).
constexpr uint32_t kAreaColour[4] = {0xc09f9f9fu, 0xc03fbfbfu, 0xc03f7fffu, 0xc00000ffu};

// Coloured alpha triangles at the current 2D depth.
void DrawTriangles(const PrimPoint* points, int32_t n) {
    if (n == 0) {
        return;
    }
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(0, points, n, -1.0f);
    wqEndPrim();
}

bool MemberShown(const SquadRecord& squad, int32_t slot) {
    return slot >= 0 && slot < kSimSquadSlots && !sim_squad_slot_empty(squad, slot);
}

}  // namespace

void FormationMarkerText::Create(CHeap* heap) {
    Release();
    created_ = font_.Create(heap, kChars, 4) == 0;
    font_.SetAlign(1);
    SetText(text_);
}

void FormationMarkerText::Release() {
    if (created_) {
        font_.Release();
        created_ = false;
    }
    a_ = b_ = nullptr;
}

void FormationMarkerText::Bind(const QlvPart* a, const QlvPart* b) {
    a_ = a;
    b_ = b;
}

void FormationMarkerText::SetText(const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && n < kChars && text[n] != 0; ++n) {
        text_[n] = text[n];
    }
    text_[n] = 0;
    if (created_) {
        font_.Clear();
        font_.SetText(text_);
        font_.SetVisibleLength(kChars);
    }
}

void FormationMarkerText::Draw() {
    if (!created_ || a_ == nullptr || b_ == nullptr || text_[0] == 0) {
        return;
    }
    float ax, ay, bx, by;
    a_->GetPosition(&ax, &ay);
    b_->GetPosition(&bx, &by);
    font_.SetPosition(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
    font_.SetBoxSize(static_cast<int32_t>(bx - ax), static_cast<int32_t>(by - ay));
    font_.SetColour(ArgbToAbgr(tint_));
    font_.Draw();
}

bool FormationAreaOverlay::Add(const SimPositionArea& area, const float pitch[4], uint32_t colour) {
    if (count_ >= kMaxAreas) {
        return false;
    }
    const float x0 = pitch[0] + pitch[2] * (static_cast<float>(area.column) - 0.5f) / 20.0f + 1.0f;
    const float x1 =
        pitch[0] + pitch[2] * (static_cast<float>(area.column + area.width) - 0.5f) / 20.0f - 1.0f;
    const float y0 = pitch[1] + pitch[3] * (static_cast<float>(area.row) - 0.5f) / 17.0f + 1.0f;
    const float y1 =
        pitch[1] + pitch[3] * (static_cast<float>(area.row + area.height) - 0.5f) / 17.0f - 1.0f;
    PrimPoint* p = &points_[6 * count_++];
    p[0] = {x0, y0, colour};
    p[1] = {x1, y0, colour};
    p[2] = {x0, y1, colour};
    p[3] = {x0, y1, colour};
    p[4] = {x1, y0, colour};
    p[5] = {x1, y1, colour};
    return true;
}

void FormationAreaOverlay::Draw() const {
    DrawTriangles(points_, 6 * count_);
}

void FormationPairLines::Build(const End ends[kStarters],
                               const int32_t levels[kStarters][kStarters], int32_t frame) {
    count_ = 0;
    const uint32_t alpha = static_cast<uint32_t>(FormationPairPulse(frame) * 255.0f + 0.5f) << 24;
    for (int32_t a = 0; a < kStarters; ++a) {
        for (int32_t b = a + 1; b < kStarters; ++b) {
            const End& ea = ends[a];
            const End& eb = ends[b];
            const int32_t level = std::clamp(levels[a][b], 0, 3);
            if (!ea.shown || !eb.shown || level == 0) {
                continue;
            }
            float dx = eb.x - ea.x;
            float dy = eb.y - ea.y;
            float length = std::hypot(dx, dy);
            if (length < 0.01f) {
                dx = 0;
                dy = 1;
                length = 1;
            }
            const float w = kPairHalfWidth[level];
            const float nx = -dy / length * w;
            const float ny = dx / length * w;
            const uint32_t c = kPairColour[level] | alpha;
            const PrimPoint p0 = {ea.x + nx, ea.y + ny, c};
            const PrimPoint p1 = {ea.x - nx, ea.y - ny, c};
            const PrimPoint p2 = {eb.x + nx, eb.y + ny, c};
            const PrimPoint p3 = {eb.x - nx, eb.y - ny, c};
            PrimPoint* q = &points_[6 * count_++];
            q[0] = p0;
            q[1] = p1;
            q[2] = p2;
            q[3] = p2;
            q[4] = p1;
            q[5] = p3;
        }
    }
}

void FormationPairLines::Draw() const {
    DrawTriangles(points_, 6 * count_);
}

uint32_t FormationAreaOverlay::ClassColour(int32_t aptitudeClass, uint32_t tint) {
    const uint32_t argb = kAreaColour[aptitudeClass >= 0 && aptitudeClass < 4 ? aptitudeClass : 0];
    // ARGB channels into the primitives' ABGR order, each times the tint's.
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    auto mod = [](uint32_t v, uint32_t t) { return v * t / 255u; };
    return mod(a, tint >> 24) << 24 | mod(b, tint >> 16 & 0xFF) << 16 |
           mod(g, tint >> 8 & 0xFF) << 8 | mod(r, tint & 0xFF);
}

int32_t LineupReference::Index() const {
    if (starter >= 0 && starter < kStarters && bench < 0) {
        return starter;
    }
    if (bench >= 0 && bench < kBench && starter < 0) {
        return kStarters + bench;
    }
    return -1;
}

LineupReference LineupReference::FromIndex(int32_t index) {
    LineupReference r;
    if (index >= 0 && index < kStarters) {
        r.starter = index;
    } else if (index >= kStarters && index < kStarters + kBench) {
        r.bench = index - kStarters;
    }
    return r;
}

int32_t FormationPairIndex(int32_t a, int32_t b) {
    if (a < 0 || b <= a || b >= kStarters) {
        return -1;
    }
    return b + 10 * a - a * (a + 1) / 2 - 1;
}

float FormationPairPulse(int32_t frame) {
    const int32_t f = ((frame % kPulseFrames) + kPulseFrames) % kPulseFrames;
    const int32_t half = kPulseFrames / 2;
    return f < half ? static_cast<float>(f) / half : static_cast<float>(kPulseFrames - f) / half;
}

int32_t FormationResultSound(int32_t result) {
    switch (result) {
        case TopWindowFormationScreen::kPicked:
        case TopWindowFormationScreen::kDone:
            return 0;
        case TopWindowFormationScreen::kCursorMoved:
        case TopWindowFormationScreen::kCellMoved:
            return 1;
        case TopWindowFormationScreen::kRefused:
            return 8;
        case TopWindowFormationScreen::kBack:
        case TopWindowFormationScreen::kMoveCancelled:
        case TopWindowFormationScreen::kPickDropped:
            return 2;
        default:
            return -1;
    }
}

TopWindowFormationScreen::~TopWindowFormationScreen() {
    TopWindowFormationScreen::ReleaseResources();
}

void TopWindowFormationScreen::SetParams(const Params* params) {
    if (params == nullptr) {
        return;
    }
    params_ = *params;
    emblemDeferred_ = params->deferEmblem != 0;
    rebuild_ = true;
}

void TopWindowFormationScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

void TopWindowFormationScreen::ReleaseResources() {
    ReleaseObjects();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

void TopWindowFormationScreen::OnStart() {
    BuildObjects();
    if (!emblemDeferred_) {
        StartEmblem();
    }
    ReadPlaces();
    BuildMarkers();
    SetSortLayer(sortLayer_);
    phase_ = 1;
}

void TopWindowFormationScreen::BuildObjects() {
    HeapScope scope(heap);
    ReleaseObjects();
    if (!parts_.OpenIn(pack_, "top_window_parts", heap)) {
        return;
    }
    root_ = QlvManager::CreateDrawObject(parts_.Item(0), parts_.Set(), heap);
    if (root_ != nullptr) {
        root_->CreateAttachments(1);
        root_->AttachById(0, 4, &overlays_);
    }
    conditionLayout_.Open(kCommonPack, "condition_icon", heap);
    emblemLayout_.Open(kCommonPack, "team_emblem_form", heap);
    for (int32_t i = 0; i < kMarkers; ++i) {
        const bool locked = Locked(LineupReference::FromIndex(i));
        const MarkerAnchors& at = kAnchors[locked ? 1 : 0];
        DrawObjectQlvBase* o =
            QlvManager::CreateDrawObject(parts_.Item(locked ? 51 : 41), parts_.Set(), heap);
        markerObjects_[i] = o;
        names_[i].Create(heap);
        if (o != nullptr) {
            o->CreateAttachments(1);
            o->AttachById(0, at.nameA, &names_[i]);
            names_[i].Bind(o->FindPartById(at.nameA), o->FindPartById(at.nameB));
        }
        for (int32_t k = 0; k < 2; ++k) {
            DrawObjectQlvBase* bar =
                QlvManager::CreateDrawObject(parts_.Item(kBarItems[k]), parts_.Set(), heap);
            barObjects_[i][k] = bar;
            if (bar != nullptr && bar->Part(0) != nullptr) {
                // The bar's length follows the rating.
                bar->Part(0)->SetModifier(&barScales_[i][k]);
            }
        }
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        statusObjects_[i] = QlvManager::CreateDrawObject(parts_.Item(82), parts_.Set(), heap);
        statusShown_[i] = -1;
    }
    cursorObject_ = QlvManager::CreateDrawObject(parts_.Item(65), parts_.Set(), heap);
    pickMark_ = QlvManager::CreateDrawObject(parts_.Item(63), parts_.Set(), heap);
    badge_ = QlvManager::CreateDrawObject(parts_.Item(89), parts_.Set(), heap);
    extras_ = QlvManager::CreateDrawObject(parts_.Item(kExtrasItem), parts_.Set(), heap);
    PlayAll(kOpening, kCursorHidden);
    DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOff);
    // The pitch below the markers, the cursor and the pick mark above them.
    for (DrawObjectQlvBase* o : markerObjects_) {
        if (o != nullptr) {
            o->SetPartsSortPriority(1);
        }
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        for (DrawObjectQlvBase* o : {statusObjects_[i], barObjects_[i][0], barObjects_[i][1]}) {
            if (o != nullptr) {
                o->SetPartsSortPriority(2);
            }
        }
    }
    for (DrawObjectQlvBase* o : {cursorObject_, pickMark_, badge_, extras_}) {
        if (o != nullptr) {
            o->SetPartsSortPriority(2);
        }
    }
}

void TopWindowFormationScreen::ReleaseObjects() {
    HeapScope scope(heap);
    DrawObjectQlvBase::Destroy(root_);
    root_ = nullptr;
    for (DrawObjectQlvBase*& o : markerObjects_) {
        DrawObjectQlvBase::Destroy(o);
        o = nullptr;
    }
    for (DrawObjectQlvBase*& o : statusObjects_) {
        DrawObjectQlvBase::Destroy(o);
        o = nullptr;
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        for (DrawObjectQlvBase** o : {&trainingObjects_[i], &conditionObjects_[i],
                                      &barObjects_[i][0], &barObjects_[i][1]}) {
            DrawObjectQlvBase::Destroy(*o);
            *o = nullptr;
        }
        trainingItems_[i] = conditionItems_[i] = -1;
        names_[i].Release();
    }
    for (DrawObjectQlvBase** o : {&cursorObject_, &pickMark_, &badge_, &extras_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    ReleaseEmblem();
    parts_.Close();
    conditionLayout_.Close();
    emblemLayout_.Close();
}

int32_t TopWindowFormationScreen::EmblemClub() const {
    const SquadRecord* squad = params_.opponent != nullptr ? params_.opponent : params_.squad;
    return squad != nullptr ? squad->club_id : 0;
}

void TopWindowFormationScreen::StartEmblem() {
    HeapScope scope(heap);
    ReleaseEmblem();
    void* block = MemAllocAligned(sizeof(TeamEmblemTextureS), 16);
    if (block == nullptr) {
        return;
    }
    emblem_ = new (block) TeamEmblemTextureS;
    emblem_->LoadClubEmblem(EmblemClub(), heap);
}

void TopWindowFormationScreen::PollEmblem() {
    if (emblem_ == nullptr || emblemObject_ != nullptr || emblemFailed_) {
        return;
    }
    if (emblem_->PollLoad() == 0) {
        if (emblem_->pendingFile == nullptr) {
            // No archive entry and no edited image: the board goes on without the emblem.
            static bool logged = false;
            if (!logged) {
                logged = true;
                std::fprintf(stderr, "formation board: the emblem of club %d did not load\n",
                             static_cast<int>(EmblemClub()));
            }
            emblemFailed_ = true;
        }
        return;
    }
    HeapScope scope(heap);
    emblemTexture_ = QlvManager::CreateTexture(emblem_->GetTextureId(), heap);
    if (emblemTexture_ != nullptr && emblemLayout_.IsOpen()) {
        emblemObject_ =
            QlvManager::CreateDrawObject(emblemLayout_.Item(kEmblemItem), emblemTexture_, heap);
    }
    if (emblemObject_ == nullptr) {
        // No room or no "team_emblem_form": shown without the emblem, not tried every frame.
        QlvTextureSet::Destroy(emblemTexture_);
        emblemTexture_ = nullptr;
        emblemFailed_ = true;
        return;
    }
    emblemObject_->SelectAnimationByName("dafault");
    emblemObject_->SetPartsSortPriority(2);
    emblemObject_->SetPartsSortLayer(static_cast<uint8_t>(sortLayer_));
}

void TopWindowFormationScreen::ReleaseEmblem() {
    HeapScope scope(heap);
    if (emblemObject_ != nullptr || emblemTexture_ != nullptr) {
        // The frame in flight may still draw the emblem.
        TextureWaitGe();
    }
    DrawObjectQlvBase::Destroy(emblemObject_);
    emblemObject_ = nullptr;
    QlvTextureSet::Destroy(emblemTexture_);
    emblemTexture_ = nullptr;
    if (emblem_ != nullptr) {
        emblem_->~TeamEmblemTextureS();
        MemFree(emblem_);
        emblem_ = nullptr;
    }
    emblemFailed_ = false;
}

void TopWindowFormationScreen::ReloadEmblem() {
    emblemDeferred_ = false;
    StartEmblem();
}

void TopWindowFormationScreen::PlayAll(int32_t markers, int32_t cursor) {
    DrawObjectQlvBase::PlayAnimation(root_, markers);
    for (DrawObjectQlvBase* o : markerObjects_) {
        DrawObjectQlvBase::PlayAnimation(o, markers);
    }
    DrawObjectQlvBase::PlayAnimation(cursorObject_, cursor);
    settled_ = false;
}

void TopWindowFormationScreen::ReadPlaces() {
    pitch_[0] = 24.0f;
    pitch_[1] = 40.0f;
    pitch_[2] = 200.0f;
    pitch_[3] = 170.0f;
    for (int32_t k = 0; k < kBench; ++k) {
        bench_[k][0] = kBenchX;
        bench_[k][1] = kBenchTop + kBenchStep * static_cast<float>(k);
    }
    if (root_ == nullptr) {
        return;
    }
    // Lay the root out once at the origin so its parts know their places.
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.PushTransform();
    ctx.ResetTransform();
    root_->Update();
    ctx.PopTransform();
    const QlvPart* a = root_->FindPartById(5);
    const QlvPart* b = root_->FindPartById(6);
    if (a != nullptr && b != nullptr) {
        float x0, y0, x1, y1;
        a->GetPosition(&x0, &y0);
        b->GetPosition(&x1, &y1);
        pitch_[0] = x0;
        pitch_[1] = y0;
        pitch_[2] = x1 - x0;
        pitch_[3] = y1 - y0;
    }
    for (int32_t k = 0; k < kBench; ++k) {
        if (const QlvPart* p = root_->FindPartById(7 + k)) {
            p->GetPosition(&bench_[k][0], &bench_[k][1]);
        }
    }
}

int32_t TopWindowFormationScreen::MarkerAnimation(int32_t index) const {
    const DrawObjectQlvBase* o = index >= 0 && index < kMarkers ? markerObjects_[index] : nullptr;
    return o != nullptr ? o->GetAnimationId() : -1;
}

void TopWindowFormationScreen::BuildMarkerIcons() {
    HeapScope scope(heap);
    bool waited = false;
    auto remake = [&](DrawObjectQlvBase*& o, int32_t& made, int32_t item,
                      const CommonPackLayout& layout) {
        const uint8_t* record = item >= 0 ? layout.Item(item) : nullptr;
        if (made == item && (o != nullptr) == (record != nullptr)) {
            return;
        }
        if (o != nullptr && !waited) {
            // A frame in flight may still draw the old icon.
            TextureWaitGe();
            waited = true;
        }
        DrawObjectQlvBase::Destroy(o);
        o = record != nullptr ? QlvManager::CreateDrawObject(record, layout.Set(), heap) : nullptr;
        made = item;
        if (o != nullptr) {
            o->SetPartsSortPriority(2);
            o->SetPartsSortLayer(static_cast<uint8_t>(sortLayer_));
        }
    };
    for (int32_t i = 0; i < kMarkers; ++i) {
        const Marker& m = markers_[i];
        remake(trainingObjects_[i], trainingItems_[i], m.trainingItem, parts_);
        remake(conditionObjects_[i], conditionItems_[i], m.conditionItem, conditionLayout_);
        if (conditionObjects_[i] != nullptr &&
            conditionObjects_[i]->GetAnimationId() != m.conditionAnimation) {
            conditionObjects_[i]->SelectAnimationById(m.conditionAnimation);
        }
        names_[i].SetText(m.name);
        for (int32_t k = 0; k < 2; ++k) {
            barScales_[i][k].SetScaleXRatio(1.0f, m.bars[k]);
        }
    }
}

int32_t TopWindowFormationScreen::ConditionAnimation(int32_t index) const {
    const DrawObjectQlvBase* o =
        index >= 0 && index < kMarkers ? conditionObjects_[index] : nullptr;
    return o != nullptr ? o->GetAnimationId() : -1;
}

float TopWindowFormationScreen::BarScale(int32_t index, int32_t bar) const {
    return barScales_[index < 0 || index >= kMarkers ? 0 : index][bar & 1].GetScaleX();
}

const FormationMarkerText& TopWindowFormationScreen::NameText(int32_t index) const {
    return names_[index < 0 || index >= kMarkers ? 0 : index];
}

bool TopWindowFormationScreen::HasTrainingIcon(int32_t index) const {
    return index >= 0 && index < kMarkers && trainingObjects_[index] != nullptr;
}

int32_t TopWindowFormationScreen::StatusAnimation(int32_t index) const {
    return index >= 0 && index < kMarkers ? statusShown_[index] : -1;
}

int32_t TopWindowFormationScreen::CursorAnimation() const {
    return cursorObject_ != nullptr ? cursorObject_->GetAnimationId() : -1;
}

int32_t TopWindowFormationScreen::PickMarkAnimation() const {
    return pickMark_ != nullptr ? pickMark_->GetAnimationId() : -1;
}

int32_t TopWindowFormationScreen::BadgeAnimation() const {
    return badge_ != nullptr ? badge_->GetAnimationId() : -1;
}

void TopWindowFormationScreen::SetSortLayer(int32_t layer) {
    sortLayer_ = layer;
    const uint8_t b = static_cast<uint8_t>(layer);
    for (DrawObjectQlvBase* o : {root_, cursorObject_, pickMark_, badge_, extras_, emblemObject_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(b);
        }
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        for (DrawObjectQlvBase* o : {markerObjects_[i], statusObjects_[i], trainingObjects_[i],
                                     conditionObjects_[i], barObjects_[i][0], barObjects_[i][1]}) {
            if (o != nullptr) {
                o->SetPartsSortLayer(b);
            }
        }
    }
}

void TopWindowFormationScreen::BuildOverlay() {
    overlay_.Clear();
    const SquadRecord* squad = Shown();
    if ((mode_ != 2 && mode_ != 3) || squad == nullptr || pick.starter < 0 ||
        pick.starter >= kStarters) {
        return;
    }
    const int32_t slot = SlotAtCursor(pick);
    if (slot < 0) {
        return;
    }
    uint8_t allowed[kSimPositions] = {};
    sim_lineup_allowed_moves(allowed, *squad, pick.starter);
    SimPositionArea areas[kSimPositions];
    sim_position_areas(areas);
    const QlvPart* tintPart = root_ != nullptr ? root_->Root() : nullptr;
    const uint32_t tint = tintPart != nullptr ? tintPart->GetTextColor() : 0xFFFFFFFFu;
    for (int32_t c = 0; c < kSimPositions; ++c) {
        if (allowed[c] != 0) {
            overlay_.Add(areas[c], pitch_,
                         FormationAreaOverlay::ClassColour(
                             sim_member_position_aptitude(squad->members[slot], c), tint));
        }
    }
}

bool TopWindowFormationScreen::Present() {
    // The badge: tactics 1-3 of set A play 90-92, of set B 93-95.
    if (const SquadRecord* squad = Shown(); squad != nullptr && badge_ != nullptr) {
        const int32_t set = squad->active_lineup == 1 ? 1 : 0;
        const int32_t tactic = std::clamp<int32_t>(sim_active_lineup(*squad).active_tactic, 0, 2);
        const int32_t want = 90 + 3 * set + tactic;
        if (badge_->GetAnimationId() != want) {
            badge_->SelectAnimationById(want);
        }
    }
    Draw2DContext& ctx = ScreenDraw2D();
    bool done = true;
    auto step = [&](DrawObjectQlvBase* o, float x, float y, bool loop) {
        if (o == nullptr) {
            return;
        }
        ctx.PushTransform();
        ctx.ResetTransform();
        ctx.Translate(x, y);
        const bool finished = DrawObjectQlvBase::UpdateAtPart(nullptr, o, loop) != 0;
        ctx.PopTransform();
        done = done && (finished || loop);
    };
    step(root_, 0, 0, false);
    for (int32_t i = 0; i < kMarkers; ++i) {
        const Marker& m = markers_[i];
        step(markerObjects_[i], m.x, m.y, false);
        // The status icon: 84-87 for codes 1-4, 83 for 5; 88 on a marked member in modes 4, 5.
        int32_t shown = -1;
        if ((mode_ == 4 && m.markA >= 0) || (mode_ == 5 && m.markB >= 0)) {
            shown = 88;
        } else if (m.status >= 1 && m.status <= 4) {
            shown = 83 + m.status;
        } else if (m.status == 5) {
            shown = 83;
        }
        if (m.visible == 0 || statusObjects_[i] == nullptr) {
            shown = -1;
        }
        if (shown >= 0 && shown != statusShown_[i]) {
            statusObjects_[i]->SelectAnimationById(shown);
        }
        statusShown_[i] = shown;
        names_[i].SetTint(NameTint(i));
        if (m.visible == 0) {
            continue;
        }
        // The marker's icons at its anchors: the training icon in mode 9 in place of the
        // two bars.
        const MarkerAnchors& at = kAnchors[m.locked != 0 ? 1 : 0];
        auto atAnchor = [&](int32_t anchor, DrawObjectQlvBase* o) {
            if (o == nullptr) {
                return;
            }
            const QlvPart* place =
                markerObjects_[i] != nullptr ? markerObjects_[i]->FindPartById(anchor) : nullptr;
            ctx.PushTransform();
            DrawObjectQlvBase::UpdateAtPart(place, o, true);
            ctx.PopTransform();
        };
        atAnchor(at.condition, conditionObjects_[i]);
        if (mode_ == 9) {
            atAnchor(at.training, trainingObjects_[i]);
        } else {
            atAnchor(at.bars[0], barObjects_[i][0]);
            atAnchor(at.bars[1], barObjects_[i][1]);
        }
        if (shown >= 0) {
            atAnchor(at.status, statusObjects_[i]);
        }
    }
    if (mode_ == 11 && root_ != nullptr) {
        // The opponent's extras and emblem at their places of the parts root.
        for (const auto& [o, place] :
             {std::pair{extras_, kExtrasPlace}, std::pair{emblemObject_, kEmblemPlace}}) {
            if (o != nullptr) {
                ctx.PushTransform();
                DrawObjectQlvBase::UpdateAtPart(root_->FindPartById(place), o, true);
                ctx.PopTransform();
            }
        }
    }
    const Marker* c = cursor.Valid() ? &markers_[cursor.Index()] : nullptr;
    step(cursorObject_, c != nullptr ? c->x : 0, c != nullptr ? c->y : 0, false);
    const Marker* p = pick.Valid() ? &markers_[pick.Index()] : nullptr;
    step(pickMark_, p != nullptr ? p->x : 0, p != nullptr ? p->y : 0, true);
    step(badge_, 0, 0, true);
    return done;
}

const SquadRecord* TopWindowFormationScreen::Shown() const {
    return mode_ == 11 ? params_.opponent : params_.squad;
}

const TopWindowFormationScreen::Marker& TopWindowFormationScreen::GetMarker(int32_t index) const {
    return markers_[index < 0 || index >= kMarkers ? 0 : index];
}

bool TopWindowFormationScreen::Locked(const LineupReference& r) const {
    return r.bench >= kFirstLockedBench && r.bench < kBench;
}

int32_t TopWindowFormationScreen::SlotAtCursor(const LineupReference& r) const {
    const SquadRecord* squad = Shown();
    if (squad == nullptr || !r.Valid()) {
        return -1;
    }
    const int32_t slot = r.starter >= 0 ? sim_lineup_starter_slot(*squad, r.starter)
                                        : sim_lineup_bench_slot(*squad, r.bench);
    return MemberShown(*squad, slot) ? slot : -1;
}

bool TopWindowFormationScreen::IsMarkerVisible(const LineupReference& r) const {
    return r.Valid() && markers_[r.Index()].visible != 0;
}

bool TopWindowFormationScreen::StarterMayMove(const LineupReference& r) const {
    const SquadRecord* squad = Shown();
    return squad != nullptr && r.starter >= 0 && SlotAtCursor(r) >= 0 &&
           sim_lineup_keeper_position(*squad) != r.starter;
}

void TopWindowFormationScreen::BuildMarkers() {
    rebuild_ = false;
    const SquadRecord* squad = Shown();
    const int32_t owner = params_.ownerMode;
    for (int32_t i = 0; i < kMarkers; ++i) {
        Marker& m = markers_[i];
        m = Marker();
        m.reference = LineupReference::FromIndex(i);
        m.locked = Locked(m.reference) ? 1 : 0;
        if (i < kStarters) {
            m.x = pitch_[0];
            m.y = pitch_[1];
        } else {
            m.x = bench_[i - kStarters][0];
            m.y = bench_[i - kStarters][1];
        }
        if (squad == nullptr) {
            continue;
        }
        const int32_t slot = SlotAtCursor(m.reference);
        if (i < kStarters) {
            uint8_t cell[2] = {};
            sim_starter_grid_cell(cell, *squad, i);
            m.x = pitch_[0] + pitch_[2] * static_cast<float>(cell[0]) / 20.0f;
            m.y = pitch_[1] + pitch_[3] * static_cast<float>(cell[1]) / 17.0f;
            m.line = sim_position_line(sim_starter_position_code(*squad, i));
        }
        if (slot < 0) {
            continue;
        }
        const SquadMember& member = squad->members[slot];
        m.slot = slot;
        m.matchState = member.match_state;
        m.flagByte = member.match_bytes[0];
        const bool sentOff = sim_member_is_sent_off(member);
        bool shown = true;
        if (owner == kClubMenus || owner == kBeforeMatch) {
            m.status = (member.flags >> 28 & 1) != 0   ? 2
                       : (member.flags >> 17 & 1) != 0 ? 3
                       : sentOff                       ? 4
                                                       : 0;
        }
        if (owner == kBeforeMatch || owner == kInMatch) {
            if (owner == kInMatch && member.match_state == 5) {
                m.status = 5;
            } else if (member.match_state == 4 || (member.match_state == 3 && sentOff)) {
                m.status = 4;
            }
            if (member.match_state == 0) {
                shown = owner == kBeforeMatch && (sim_member_is_available(member) || sentOff);
            }
        }
        if (owner == kBeforeMatch && params_.competition > 0 && mode_ != 11 &&
            sim_member_suspended(params_.competition, squad->club_id, slot)) {
            m.status = 1;
        }
        m.visible = shown ? 1 : 0;
        uint8_t ratings[6] = {};
        sim_member_ratings(ratings, member, squad);
        m.bars[0] = static_cast<float>(ratings[0]) / 100.0f;
        m.bars[1] = static_cast<float>(ratings[1]) / 100.0f;
        uint16_t shortName[FormationMarkerText::kChars + 1] = {};
        SetShortPersonName(shortName, member.player_id);
        for (int32_t k = 0; k < FormationMarkerText::kChars; ++k) {
            m.name[k] = static_cast<char16_t>(shortName[k]);
        }
        const int32_t line = sim_position_line(member.position);
        const int32_t condition = PlayerMarkIcon(&member, 0, 0, 0);
        m.conditionItem = PlayerStyleCard::ConditionItem(line);
        m.conditionAnimation = PlayerStyleCard::ConditionAnimation(line, condition);
        const bool available = sim_member_is_available(member);
        m.eligibleA = available ? 1 : 0;
        m.eligibleB = available && (member.flags >> 20 & 1) != 0 ? 1 : 0;
        m.marked = (markedSlots_ >> slot & 1u) != 0 ? 1 : 0;
        if (params_.training != nullptr && mode_ != 11) {
            // Items 75, 73, 71, 69 by the gain's level (below 1, 25, 40, 65535; 65535 shows
            // 75); 77 for a flagged slot.
            const uint32_t v = params_.training->gains[slot];
            const int32_t level = v < 1 ? 0 : v < 25 ? 1 : v < 40 ? 2 : v < 65535 ? 3 : 0;
            m.trainingItem =
                (params_.training->rested_mask >> slot & 1u) != 0 ? 77 : 75 - 2 * level;
        }
    }
    if (squad != nullptr && params_.training != nullptr && mode_ != 11) {
        for (int32_t e = 0; e < 3; ++e) {
            const int32_t id = params_.training->special[e].player_id;
            for (Marker& m : markers_) {
                if (m.slot >= 0 && id != 0 && squad->members[m.slot].player_id == id) {
                    m.markA = e;
                }
            }
        }
        const int32_t id = params_.training->study.player_id;
        for (Marker& m : markers_) {
            if (m.slot >= 0 && id != 0 && squad->members[m.slot].player_id == id) {
                m.markB = 0;
            }
        }
    }
    for (int32_t a = 0; a < kMarkers; ++a) {
        for (int32_t b = 0; b < kMarkers; ++b) {
            const Marker& ma = markers_[a];
            const Marker& mb = markers_[b];
            markers_[a].pairLevel[b] =
                squad != nullptr && a != b && ma.visible != 0 && mb.visible != 0
                    ? sim_member_pair_level(*squad, ma.slot, mb.slot)
                    : 0;
        }
    }
    BuildMarkerIcons();
}

void TopWindowFormationScreen::Refresh() {
    // The draw lists of the frame in flight still point at the markers' objects.
    TextureWaitGe();
    BuildMarkers();
    SetSortLayer(sortLayer_);
}

void TopWindowFormationScreen::SetMarkedSlots(uint32_t slots) {
    markedSlots_ = slots;
    for (Marker& m : markers_) {
        m.marked = m.slot >= 0 && (slots >> m.slot & 1u) != 0 ? 1 : 0;
    }
}

bool TopWindowFormationScreen::AnyMarkA() const {
    return std::any_of(std::begin(markers_), std::end(markers_),
                       [](const Marker& m) { return m.visible != 0 && m.eligibleA != 0; });
}

bool TopWindowFormationScreen::AnyMarkB() const {
    return std::any_of(std::begin(markers_), std::end(markers_),
                       [](const Marker& m) { return m.visible != 0 && m.eligibleB != 0; });
}

void TopWindowFormationScreen::SetMode(int32_t mode) {
    const int32_t before = mode_;
    mode_ = mode;
    if ((before == 11) != (mode == 11)) {
        rebuild_ = true;
    }
    if (mode == 0) {
        cursor = {};
        pick = {};
    }
    if (rebuild_ || mode == 4 || mode == 5) {
        BuildMarkers();
    }
    if (mode == 9 && before != 9) {
        // The markers come in again with their training icons.
        for (DrawObjectQlvBase* o : markerObjects_) {
            DrawObjectQlvBase::PlayAnimation(o, kOpening);
        }
        settled_ = false;
    }
}

void TopWindowFormationScreen::SetCursor(int32_t index) {
    cursor = LineupReference::FromIndex(index);
}

void TopWindowFormationScreen::GetCursorPosition(float out[2]) {
    const Marker& m = GetMarker(cursor.Index());
    out[0] = m.x;
    out[1] = m.y;
}

void TopWindowFormationScreen::PlaceCursorNear(float x, float y) {
    // Navigation to the right from the point, which is on no line and of no kind.
    const int32_t best = NavigateFrom(x, y, 4, -1, -1, 1.0f, 0.0f);
    if (best >= 0) {
        cursor = LineupReference::FromIndex(best);
    }
}

int32_t TopWindowFormationScreen::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    switch (phase_) {
        case 2:
            return settled_ ? 4 : 3;
        case 3:
            return settled_ ? 6 : 5;
        default:
            return 1;
    }
}

void TopWindowFormationScreen::Open() {
    if (phase_ == 2) {
        return;
    }
    if (rebuild_) {
        BuildMarkers();
    }
    phase_ = 2;
    justOpened_ = true;
    pick = {};
    previousPick = {};
    PlayAll(kOpening, TestFlags(kFlagCursorInactive) != 0 ? kCursorHidden : kCursorShown);
    const int32_t shown = CursorAnimation();
    cursorHidden_ = shown != kCursorShown && shown != kCursorShown + 1 && shown != kCursorAction;
}

void TopWindowFormationScreen::Close() {
    if (phase_ == 3 || phase_ < 2) {
        return;
    }
    phase_ = 3;
    result_ = kNone;
    PlayAll(kClosing, TestFlags(kFlagCursorInactive) != 0 ? kCursorHidden : kCursorOff);
}

void TopWindowFormationScreen::Update() {
    result_ = kNone;
    PollEmblem();
    if (phase_ == 2) {
        ReadInput();
        const int32_t effect = FormationResultSound(result_);
        if (effect >= 0) {
            MenuPlaySeOfBank(0, effect);
        }
        if (result_ == kPicked || result_ == kDone) {
            DrawObjectQlvBase::PlayAnimation(cursorObject_, kCursorAction);
        }
        if (result_ == kPicked) {
            DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOn);
        } else if (result_ == kDone || result_ == kPickDropped || result_ == kMoveCancelled) {
            DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOff);
        }
        // Screen flag 8 hides the cursor and the pick mark; clearing it shows them again.
        const bool inactive = TestFlags(kFlagCursorInactive) != 0;
        if (inactive && !cursorHidden_) {
            DrawObjectQlvBase::PlayAnimation(cursorObject_, kCursorOff);
            DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOff);
            cursorHidden_ = true;
        } else if (!inactive && cursorHidden_) {
            DrawObjectQlvBase::PlayAnimation(cursorObject_, kCursorShown);
            if (pick.Valid()) {
                DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOn);
            }
            cursorHidden_ = false;
        }
        // A pick its owner dropped (a mode switch, or the pick written directly) ends its mark.
        if (!pick.Valid() && PickMarkAnimation() == kPickOn) {
            DrawObjectQlvBase::PlayAnimation(pickMark_, kPickOff);
        }
    }
    if (phase_ >= 2) {
        BuildOverlay();
        settled_ = Present();
    }
    ++frames_;
    BuildPairLines();
}

int32_t TopWindowFormationScreen::Navigate(int32_t from, float dx, float dy) const {
    if (from < 0 || from >= kMarkers) {
        return -1;
    }
    const Marker& origin = markers_[from];
    return NavigateFrom(origin.x, origin.y, origin.line, from < kStarters ? 1 : 0, from, dx, dy);
}

int32_t TopWindowFormationScreen::NavigateFrom(float x, float y, int32_t line, int32_t kind,
                                               int32_t from, float dx, float dy) const {
    const bool horizontal = dx != 0.0f;
    const float dirAngle = std::atan2(dy, dx);
    struct Candidate {
        int32_t index;
        float distance;
        int32_t angle;
        bool sameLine;
    };
    Candidate list[kMarkers];
    int32_t count = 0;
    for (int32_t i = 0; i < kMarkers; ++i) {
        const Marker& m = markers_[i];
        if (i == from || m.visible == 0) {
            continue;
        }
        const float vx = m.x - x;
        const float vy = m.y - y;
        if (vx * dx + vy * dy <= 0.0f) {
            continue;
        }
        if (!horizontal && kind >= 0 && (i < kStarters ? 1 : 0) != kind) {
            continue;
        }
        float diff = std::fabs(std::atan2(vy, vx) - dirAngle) * kAngleUnits;
        if (diff > 32768.0f) {
            diff = 65536.0f - diff;
        }
        int32_t angle = static_cast<int32_t>(diff);
        float distance = std::hypot(vx, vy);
        const bool sameLine = horizontal && line < 4 && m.line == line;
        if (sameLine) {
            angle = std::max(0, angle - kSameLineAngleBonus);
            distance = std::max(0.0f, distance - kSameLineDistanceBonus);
        }
        if (angle < kAngleLimit) {
            list[count++] = {i, distance, angle, sameLine};
        }
    }
    if (count == 0) {
        return -1;
    }
    std::stable_sort(list, list + count, [](const Candidate& a, const Candidate& b) {
        return a.angle != b.angle ? a.angle < b.angle : a.distance < b.distance;
    });
    Candidate choice = list[0];
    for (int32_t k = 1; k < count; ++k) {
        const Candidate& c = list[k];
        const bool nearer = c.distance < choice.distance - kNearerBy ||
                            (c.sameLine && !choice.sameLine && c.distance < choice.distance);
        if (nearer && c.angle < choice.angle + kAngleSlack) {
            choice = c;
        }
    }
    return choice.index;
}

int32_t TopWindowFormationScreen::SwapRefusal(const LineupReference& a,
                                              const LineupReference& b) const {
    if (Locked(a) || Locked(b)) {
        return 2;
    }
    const SquadRecord* squad = params_.squad;
    if (squad == nullptr) {
        return 1;
    }
    if ((a.starter >= 0) != (b.starter >= 0)) {
        const LineupReference& s = a.starter >= 0 ? a : b;
        const LineupReference& e = a.starter >= 0 ? b : a;
        const int32_t starterSlot = SlotAtCursor(s);
        if (starterSlot < 0) {
            return 2;
        }
        const int32_t starterState = squad->members[starterSlot].match_state;
        if (starterState == 0) {
            return 2;
        }
        if (starterState == 5) {
            return 4;
        }
        const int32_t benchSlot = SlotAtCursor(e);
        if (benchSlot < 0) {
            return 2;
        }
        const int32_t benchState = squad->members[benchSlot].match_state;
        if (benchState == 0 || benchState == 5) {
            return 2;
        }
        if (benchState == 3) {
            return 5;
        }
    }
    if (referenceSquad != nullptr) {
        auto trial = std::make_unique<SquadRecord>(*squad);
        Swap(*trial, a, b);
        int32_t outA[kStarters];
        int32_t outB[kStarters];
        if (sim_lineup_changes(outA, outB, *trial, *referenceSquad) > substitutionsLeft) {
            return 3;
        }
    }
    return 0;
}

void TopWindowFormationScreen::Swap(SquadRecord& squad, const LineupReference& a,
                                    const LineupReference& b) const {
    LineupSet& set = sim_active_lineup(squad);
    int32_t* pa = a.starter >= 0 ? &set.starters[a.starter] : &set.bench[a.bench];
    int32_t* pb = b.starter >= 0 ? &set.starters[b.starter] : &set.bench[b.bench];
    std::swap(*pa, *pb);
    sim_lineup_sync_positions(squad);
}

int32_t TopWindowFormationScreen::ConfirmWithPick() {
    if (!cursor.Valid()) {
        refusal = 1;
        return kRefused;
    }
    if (cursor == pick) {
        previousPick = pick;
        pick = {};
        return kPickDropped;
    }
    if (params_.ownerMode == kInMatch) {
        const int32_t code = SwapRefusal(pick, cursor);
        if (code != 0) {
            refusal = code;
            return kRefused;
        }
    }
    if (params_.squad == nullptr) {
        refusal = 1;
        return kRefused;
    }
    Swap(*params_.squad, pick, cursor);
    previousPick = pick;
    pick = {};
    BuildMarkers();
    return kDone;
}

bool TopWindowFormationScreen::MayPick(const LineupReference& r) const {
    const int32_t slot = SlotAtCursor(r);
    const Marker& m = GetMarker(r.Index());
    bool allowed = false;
    switch (mode_) {
        case 1:
            allowed = r.Valid();
            break;
        case 2:
            allowed = StarterMayMove(r);
            break;
        case 4:
            allowed = slot >= 0 && m.eligibleA != 0 && (m.markA < 0 || m.markA == markAValue_);
            break;
        case 5:
            allowed = slot >= 0 && m.eligibleB != 0 && (m.markB < 0 || m.markB == markBValue_);
            break;
        case 6:
        case 7:
        case 8:
        case 10:
            allowed = slot >= 0;
            break;
        default:
            break;
    }
    return allowed && !(params_.ownerMode == kInMatch && Locked(r));
}

int32_t TopWindowFormationScreen::ConfirmWithoutPick() {
    if (MayPick(cursor)) {
        pick = cursor;
        return kPicked;
    }
    refusal = params_.ownerMode == kInMatch && Locked(cursor) ? 2 : 1;
    return kRefused;
}

void TopWindowFormationScreen::EndMove() {
    result_ = kDone;
    previousPick = pick;
    pick = {};
    if (mode_ == 3) {
        mode_ = 1;
    }
}

void TopWindowFormationScreen::ReadInput() {
    PadInput& pad = input;
    if (justOpened_) {
        if (!cursor.Valid()) {
            cursor = LineupReference::FromIndex(0);
        }
        result_ = kJustOpened;
        return;
    }
    const bool picked = pick.Valid();
    if (pad.IsCancelPressed()) {
        if (!picked) {
            result_ = kBack;
        } else if (mode_ <= 1) {
            result_ = kPickDropped;
        } else if (mode_ <= 3) {
            result_ = kMoveCancelled;
            if (mode_ == 3) {
                mode_ = 1;
            }
        } else {
            result_ = kBack;
        }
        previousPick = pick;
        pick = {};
    } else if (pad.IsEnterPressed()) {
        if (picked && mode_ <= 1) {
            result_ = ConfirmWithPick();
        } else if (picked && mode_ <= 3) {
            EndMove();
        } else {
            result_ = ConfirmWithoutPick();
        }
    } else if (pad.IsPressed(kPadSquare) && !TestFlags(kFlagInputOff)) {
        if (!picked && mode_ >= 1 && mode_ <= 3 && StarterMayMove(cursor)) {
            pick = cursor;
            result_ = kPicked;
            if (mode_ == 1) {
                mode_ = 3;
            }
        } else if (picked && (mode_ == 2 || mode_ == 3)) {
            EndMove();
        } else {
            refusal = 1;
        }
    } else {
        float dx = 0;
        float dy = 0;
        if (pad.IsRepeat(kPadUp)) {
            dy = -1;
        } else if (pad.IsRepeat(kPadDown)) {
            dy = 1;
        } else if (pad.IsRepeat(kPadLeft)) {
            dx = -1;
        } else if (pad.IsRepeat(kPadRight)) {
            dx = 1;
        }
        if (dx != 0 || dy != 0) {
            if (picked && (mode_ == 2 || mode_ == 3) && pick.starter >= 0 &&
                params_.squad != nullptr) {
                if (sim_lineup_move_entry(*params_.squad, pick.starter, static_cast<int>(dx),
                                          static_cast<int>(dy)) != 0) {
                    BuildMarkers();
                    result_ = kCellMoved;
                } else {
                    refusal = 1;
                }
            } else {
                const int32_t next = Navigate(cursor.Index(), dx, dy);
                if (next >= 0 && next != cursor.Index()) {
                    cursor = LineupReference::FromIndex(next);
                    result_ = kCursorMoved;
                }
            }
        }
    }
    if ((result_ >= kBack && result_ <= kPickDropped) || result_ == kRefused) {
        pad.Consume();
    }
}

uint32_t TopWindowFormationScreen::NameTint(int32_t index) const {
    const Marker& m = GetMarker(index);
    const int32_t owner = params_.ownerMode;
    if (owner == kInMatch) {
        if (m.matchState != 1 && m.matchState != 2) {
            return 0xff808080u;
        }
        if (m.flagByte != 0) {
            return 0xff00c0c0u;
        }
    } else if (owner == kBeforeMatch && m.status >= 1 && m.status <= 4) {
        return m.locked != 0 ? 0xff505050u : 0xff808080u;
    }
    if ((mode_ == 4 && m.eligibleA == 0) || (mode_ == 5 && m.eligibleB == 0)) {
        return 0xff808080u;
    }
    if (mode_ == 8 && m.marked != 0) {
        return 0xffc08000u;
    }
    return 0xffffffffu;
}

void TopWindowFormationScreen::DrawContents() {
    if (phase_ < 2 || TestFlags(kFlagHidden) != 0) {
        return;
    }
    DrawObjectQlvBase::AddToScene(root_);
    if (mode_ != 11) {
        DrawObjectQlvBase::AddToScene(badge_);
    } else {
        DrawObjectQlvBase::AddToScene(extras_);
        DrawObjectQlvBase::AddToScene(emblemObject_);
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        if (markers_[i].visible == 0) {
            continue;
        }
        DrawObjectQlvBase::AddToScene(markerObjects_[i]);
        DrawObjectQlvBase::AddToScene(conditionObjects_[i]);
        if (statusShown_[i] >= 0) {
            DrawObjectQlvBase::AddToScene(statusObjects_[i]);
        }
        if (mode_ == 9) {
            DrawObjectQlvBase::AddToScene(trainingObjects_[i]);
        } else {
            DrawObjectQlvBase::AddToScene(barObjects_[i][0]);
            DrawObjectQlvBase::AddToScene(barObjects_[i][1]);
        }
    }
    DrawObjectQlvBase::AddToScene(pickMark_);
    DrawObjectQlvBase::AddToScene(cursorObject_);
    if (root_ == nullptr) {
        overlays_.Draw();
    }
}

void TopWindowFormationScreen::Overlays::Draw() {
    if (board_.phase_ < 2 || board_.TestFlags(kFlagHidden) != 0) {
        return;
    }
    board_.overlay_.Draw();
    board_.pairLines_.Draw();
}

void TopWindowFormationScreen::BuildPairLines() {
    if (!pairLinesOn_) {
        pairLines_.Clear();
        return;
    }
    FormationPairLines::End ends[kStarters];
    int32_t levels[kStarters][kStarters];
    for (int32_t a = 0; a < kStarters; ++a) {
        ends[a] = {markers_[a].x, markers_[a].y, markers_[a].visible != 0};
        std::copy_n(markers_[a].pairLevel, kStarters, levels[a]);
    }
    pairLines_.Build(ends, levels, frames_);
}
