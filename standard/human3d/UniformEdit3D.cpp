/*
 * Shows the two kits of an edited team appearance on two mannequins, and keeps the stored kit
 * values and the displayed models in step. Init starts the loads and IsReady, polled until it
 * returns 1, steps them, registers the design and number textures and builds the figures. Edits go
 * through SetKitField, which stores the value and either changes the human model at once or marks
 * the side for a rebuild that the next ready IsReady performs. Draw calls IsReady itself, then
 * turns and frames the figures. Term releases everything, and Init may follow it.
 */
#include "standard/human3d/UniformEdit3D.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/FaceEditPreview.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/LightSet.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/QlvManager.h"

namespace {

// Angle units per degree, from 65536 units to a full turn.
constexpr float kDegreesToAngle = 182.04443f;

// The five preset pairs: kit 0, then kit 1, twenty bytes each in the order of the kit fields.
constexpr uint8_t kPresetKits[5][2][20] = {
    {{0, 6, 12, 52, 44, 52, 1, 3, 31, 83, 51, 44, 2, 6, 52, 45, 13, 78, 78, 78},
     {0, 6, 12, 83, 77, 44, 1, 3, 31, 83, 51, 77, 2, 6, 77, 45, 13, 45, 45, 45}},
    {{1, 16, 18, 3, 16, 83, 5, 1, 54, 16, 3, 44, 1, 16, 17, 3, 3, 83, 83, 83},
     {1, 16, 18, 83, 3, 77, 5, 1, 54, 3, 83, 44, 1, 16, 83, 3, 3, 77, 77, 77}},
    {{0, 9, 15, 77, 23, 77, 1, 3, 4, 77, 23, 83, 0, 9, 77, 23, 19, 27, 27, 27},
     {0, 9, 15, 23, 27, 83, 1, 3, 4, 27, 77, 77, 0, 9, 27, 77, 19, 21, 21, 21}},
    {{0, 17, 21, 73, 16, 83, 0, 3, 51, 83, 73, 77, 2, 17, 73, 83, 11, 16, 0, 16},
     {0, 17, 21, 10, 78, 83, 0, 3, 51, 83, 10, 78, 2, 17, 10, 78, 11, 78, 0, 10}},
    {{1, 2, 8, 76, 77, 4, 5, 3, 28, 83, 77, 76, 2, 2, 6, 77, 12, 77, 77, 77},
     {1, 2, 8, 83, 77, 5, 5, 3, 28, 83, 5, 77, 2, 2, 5, 83, 12, 5, 5, 5}},
};

// The texture sizes of the edit pack: 60 shirts, 60 shorts, 20 socks, end to end.
constexpr uint32_t kShirtBytes = 65584;
constexpr uint32_t kShortsBytes = 5424;
constexpr uint32_t kSocksBytes = 2096;
// 60 x 65584 + 60 x 5424 + 20 x 2096 = 4302400, the least the file must hold for its designs to be
// registered.
constexpr uint32_t kEditPackBytes = 4302400;

// The camera of each view mode: eye height and distance, and the turn it starts from.
struct ModeCamera {
    float eyeY, eyeZ, angle;
};
// Modes 1 to 11 share one camera per group; from 12 on the three cameras repeat. Mode 16 gives (16
// - 12) % 3 = 1, so the eye is at height 12.5 and the turn starts at -20 degrees.
ModeCamera CameraOf(int32_t m) {
    if (m == 0) {
        return {8.0f, 36.0f, 0.0f};
    }
    if (m <= 2) {
        return {8.0f, 40.0f, 0.0f};
    }
    if (m <= 5) {
        return {12.1f, 16.5f, 0.0f};
    }
    if (m <= 8) {
        return {7.5f, 13.0f, 0.0f};
    }
    if (m <= 11) {
        return {2.3f, 14.0f, 0.0f};
    }
    switch ((m - 12) % 3) {
        case 0:
            return {13.0f, 10.1f, 160.0f};
        case 1:
            return {12.5f, 12.5f, -20.0f};
        default:
            return {7.5f, 12.0f, -20.0f};
    }
}

// 0 both figures, 1 figure 0 alone, 2 figure 1 alone.
int32_t FramingOf(int32_t m) {
    // Below 12 the framing cycles within each group, so mode 7 shows figure 0 alone. From 12 it
    // changes every three modes: 12 to 14 show both, 15 to 17 figure 0, and the rest figure 1.
    return m < 12 ? m % 3 : (m < 15 ? 0 : (m < 18 ? 1 : 2));
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Shared by all instances and untouched by Term, so the choice outlasts the screen that made it.
int32_t gCurrentPreset = 0;
bool gEditPackRefused = false;

}  // namespace

// The number colours are listed as 2, 3, 1, so a position in this list is not the colour's own
// index.
const UniformEdit3D::KitField UniformEdit3D::kColourFields[11] = {
    kShirtColour1, kShirtColour2, kShirtColour3,  kShortsColour1, kShortsColour2, kShortsColour3,
    kSocksColour1, kSocksColour2, kNumberColour2, kNumberColour3, kNumberColour1,
};

UniformEdit3D::UniformEdit3D() {
    // Gives the figures a valid placement matrix before the first Draw computes one.
    wqMatIdentity(&worldMatrix);
}

UniformEdit3D::~UniformEdit3D() {
    Term();
}

int32_t UniformEdit3D::CurrentPreset() {
    return gCurrentPreset;
}

void UniformEdit3D::SetCurrentPreset(int32_t n) {
    gCurrentPreset = Clamp(n, 0, kPresets - 1);
}

// With a null source the appearance already held is kept. Since Term does not clear it, edits
// survive a Term and a new Init without a source.
void UniformEdit3D::Init(CHeap* workHeap, const TeamAppearance* source, int32_t clubId) {
    heap = workHeap;
    person.Request(heap);
    if (source != nullptr) {
        std::memcpy(&appearance, source, sizeof appearance);
    }
    HeapScope scope(heap);
    // Each side shows one kit of the edited appearance as its kit 0.
    auto* sides = static_cast<TeamAppearance*>(MemAllocAligned(2 * sizeof(TeamAppearance), 16));
    if (sides != nullptr) {
        std::memset(sides, 0, 2 * sizeof(TeamAppearance));
        for (int32_t s = 0; s < 2; ++s) {
            sides[s].uniformSource = appearance.uniformSource;
            sides[s].sponsor = appearance.sponsor;
            // The second side's kit 0 is the edited kit 1, so both kits can be worn at the same
            // time. The other kits of each side stay zero.
            sides[s].kits[0] = appearance.kits[s];
        }
        HumanDescription d;
        std::memset(&d, 0, sizeof d);
        for (int32_t s = 0; s < 2; ++s) {
            d.appearance[s] = guest::toGuest(&sides[s]);
            d.club[s] = clubId;
            d.outfieldWanted[s] = 1;
        }
        std::memset(d.numbers, 10, sizeof d.numbers);
        if (human == nullptr) {
            human = new HumanModel(heap);
        }
        if (human != nullptr) {
            human->Setup(&d);
        }
        // The addresses in the description are valid only during Setup, because both sides are
        // freed right after it.
        MemFree(sides);
    }
    if (editPack == nullptr) {
        editPack = QlvManager::LoadFile(nullptr, kEditPackFile, heap, 0);
    }
    if (numberPack == nullptr) {
        numberPack = QlvManager::LoadFile(nullptr, kNumberPackFile, heap, 0);
    }
    // SetMode returns early when the mode does not change, and Term leaves it at 0. A different
    // value here makes the call below really set the camera and lights.
    mode = 3;
    SetMode(0);
}

bool UniformEdit3D::PacksLoaded() const {
    return FileBase::IsLoaded(editPack) && FileBase::IsLoaded(numberPack);
}

int32_t UniformEdit3D::IsReady() {
    // The tests stop at the first unfinished load, so the person is not stepped until the human
    // model is done. Each call advances the work, which is why it has to be polled.
    if (human == nullptr || human->StepLoad() != 1 || person.Build() != 1 || !PacksLoaded()) {
        return 0;
    }
    if (registered == 0) {
        RegisterTextures();
        registered = 1;
    }
    for (int32_t s = 0; s < 2; ++s) {
        // The flag gathers any number of style edits made since the last call into one rebuild of
        // the side.
        if (rebuild[s] != 0) {
            RebuildFigure(s);
        }
        rebuild[s] = 0;
    }
    return 1;
}

// Called from IsReady once both packs are loaded, and once per Init, so the figures enter the list
// a single time. Later rebuilds reuse the same two figure objects.
void UniformEdit3D::RegisterTextures() {
    if (gTextureManager != nullptr) {
        const auto* edit = static_cast<const uint8_t*>(editPack->GetData());
        if (editPack->GetSize() >= static_cast<int32_t>(kEditPackBytes)) {
            uint32_t at = 0;
            for (int32_t i = 0; i < kDesignTextures; ++i) {
                // The pack has no directory, so offsets are the running sum of sizes: texture 61,
                // the second shorts design, starts at 60 x 65584 + 5424 = 3940464.
                const uint32_t size = i < 60 ? kShirtBytes : (i < 120 ? kShortsBytes : kSocksBytes);
                gTextureManager->Register(&designTexture[i], edit + at, size, 5, 1, 0, 0);
                at += size;
            }
        } else if (!gEditPackRefused) {
            gEditPackRefused = true;
            std::fprintf(stderr,
                         "uniform edit: file 55 holds %d bytes, not the %u of its designs\n",
                         editPack->GetSize(), kEditPackBytes);
        }
        const void* numbers = numberPack->GetData();
        if (DataPack::Check(numbers, static_cast<uint32_t>(numberPack->GetSize()))) {
            const uint32_t count = DataPack::GetCount(numbers);
            for (uint32_t i = 0; i < count && i < kNumberTextures; ++i) {
                const int32_t size = DataPack::GetEntrySize(numbers, static_cast<uint16_t>(i));
                // An empty entry is skipped but keeps its index, so number style n still finds
                // texture n.
                if (size > 0) {
                    gTextureManager->Register(&numberTexture[i], DataPack::GetEntry(numbers, i),
                                              static_cast<uint32_t>(size), 5, 1, 0, 0);
                }
            }
        }
    }
    RebuildFigure(0);
    RebuildFigure(1);
    figureList.Add(&figure[0]);
    figureList.Add(&figure[1]);
}

// Fills a fresh part set from the human model, then lets the stock head overwrite the head words,
// so Dress must come after Update. The side's figure is then set up again from the result.
void UniformEdit3D::RebuildFigure(int32_t side) {
    HumanPartSet parts;
    std::memset(&parts, 0, sizeof parts);
    human->Update(side == 1 ? 1 : 0, 0, &parts, 0, 0, person.person.ShadeIndex(), 13);
    person.Dress(&parts, *human);
    person.FlattenFace();
    // Waits for the GE before the old figure is released, since the last frame may still be
    // drawing from it.
    TextureWaitGe();
    HumanFigure& f = figure[side];
    f.Release();
    StockHead::SetupStill(&f, parts, *human);
    // Both figures get the same matrix, so they turn and zoom together.
    f.SetPlacementMatrix(&worldMatrix);
}

// Choosing the current mode again keeps the turn and zoom; a new mode discards both and starts
// from its own angle. The mode is stored unclamped, and the places that use it clamp it.
void UniformEdit3D::SetMode(int32_t m) {
    if (m == mode) {
        return;
    }
    mode = m;
    angle = 0.0f;
    zoom = 0.0f;
    if (gLightSetTable != nullptr) {
        LightSet lights;
        FaceEditPreview::FillLights(&lights);
        gLightSetTable->SetLights(1, &lights);
    }
    const ModeCamera c = CameraOf(Clamp(m, 0, kModes - 1));
    if (gCameraSet != nullptr) {
        Camera3D camera;
        camera.SetEye(0.0f, c.eyeY, c.eyeZ);
        // The target has the eye's height, so the view is level in every mode.
        camera.SetTarget(0.0f, c.eyeY, 0.0f);
        gCameraSet->SetCamera(1, camera);
    }
    angle = c.angle;
}

void UniformEdit3D::Rotate(int32_t delta) {
    // Only the low 16 bits count, read as signed, at a tenth of a degree each: 0xFFF6 is -10 and
    // turns by -1 degree.
    angle += static_cast<float>(static_cast<int16_t>(delta & 0xFFFF)) * 0.1f;
    // Holds the zoom to 0 to 0.25, which Draw turns into a scale of 1.0 to 1.25.
    zoom = zoom < 0.0f ? 0.0f : (zoom > 0.25f ? 0.25f : zoom);
}

void UniformEdit3D::Draw() {
    if (IsReady() == 0) {
        return;
    }
    WqMatrix scaling;
    wqMatScaling(&scaling, 1.0f + zoom, 1.0f + zoom, 1.0f + zoom);
    // The matrix is computed afresh from zoom and angle on each draw, so no rounding error builds
    // up over time.
    wqMatRotateY(&worldMatrix, &scaling, static_cast<int32_t>(angle * kDegreesToAngle));
    auto frame = [](HumanFigure& f, const UniformEditView& v) {
        f.SetScissor(static_cast<int16_t>(v.x), static_cast<int16_t>(v.y),
                     static_cast<int16_t>(v.w), static_cast<int16_t>(v.h));
        f.SetScreenCentre(static_cast<int16_t>(v.x), static_cast<int16_t>(v.y));
        f.UpdateLod();
    };
    // Only the figures the mode shows get a new scissor, centre and level of detail; the list
    // below still holds both.
    switch (FramingOf(Clamp(mode, 0, kModes - 1))) {
        case 0:
            frame(figure[0], viewBoth0);
            frame(figure[1], viewBoth1);
            break;
        case 1:
            frame(figure[0], viewSingle);
            break;
        default:
            frame(figure[1], viewSingle);
            break;
    }
    figureList.PrepareAll();
}

int32_t* UniformEdit3D::Field(KitField field, int32_t side) {
    return FieldOf(appearance.kits[side == 1 ? 1 : 0], field);
}

// The single mapping from field number to storage, used for reading, editing and presets. The
// colour cases subtract the first colour's number, so the colours of one garment must stay
// consecutive in the enumeration. An unknown field gives null.
int32_t* UniformEdit3D::FieldOf(KitRecord& k, KitField field) {
    OutfitBlock& o = k.outfield;
    switch (field) {
        case kPartStyle2:
            return &o.partStyle2;
        case kShirtDesign:
            return &o.shirtDesign;
        case kBodyStyle:
            return &o.bodyStyle;
        case kShirtColour1:
        case kShirtColour2:
        case kShirtColour3:
            return &o.shirtColours[field - kShirtColour1];
        case kPartStyle1:
            return &o.partStyle1;
        case kStyleWord1:
            return &k.style1;
        case kShortsDesign:
            return &o.shortsDesign;
        case kShortsColour1:
        case kShortsColour2:
        case kShortsColour3:
            return &o.shortsColours[field - kShortsColour1];
        case kStyleWord2:
            return &k.style2;
        case kSocksDesign:
            return &o.socksDesign;
        case kSocksColour1:
        case kSocksColour2:
            return &o.socksColours[field - kSocksColour1];
        case kNumberStyle:
            return &k.numberStyle;
        case kNumberColour1:
        case kNumberColour2:
        case kNumberColour3:
            return &o.numberColours[field - kNumberColour1];
        default:
            return nullptr;
    }
}

int32_t UniformEdit3D::KitFieldValue(KitField field, int32_t side) const {
    // The cast only lets the non-const lookup be reused; nothing is written through the pointer.
    const int32_t* f = const_cast<UniformEdit3D*>(this)->Field(field, side);
    return f != nullptr ? *f : 0;
}

// Clamps the value, stores it in the edited appearance, then passes it to the human model. The
// appearance is updated even when there is no model.
void UniformEdit3D::SetKitField(KitField field, int32_t side, int32_t value) {
    side = side == 1 ? 1 : 0;
    // Designs and number styles index the edit textures: held inside their tables.
    switch (field) {
        case kShirtDesign:
        case kShortsDesign:
            value = Clamp(value, 0, 59);
            break;
        case kSocksDesign:
        case kNumberStyle:
            value = Clamp(value, 0, 19);
            break;
        default:
            break;
    }
    int32_t* cached = Field(field, side);
    // An unchanged value stops here, which spares a needless rebuild or texture change.
    if (cached == nullptr || *cached == value) {
        return;
    }
    *cached = value;
    HumanModel* h = human;
    switch (field) {
        case kPartStyle2:
        case kBodyStyle:
        case kPartStyle1:
            if (h != nullptr) {
                h->SetPartStyle(side, field == kPartStyle1 ? 0 : (field == kPartStyle2 ? 1 : 2),
                                value);
            }
            // Styles change which parts the figure is made of, so the side has to be rebuilt.
            // Designs, number styles and colours below are changed in the human model without
            // that.
            rebuild[side] = 1;
            break;
        case kStyleWord1:
        case kStyleWord2:
            if (h != nullptr) {
                h->SetKitStyle(side, field == kStyleWord1 ? 1 : 2, value);
            }
            rebuild[side] = 1;
            break;
        case kShirtDesign:
        case kShortsDesign:
        case kSocksDesign: {
            const int32_t part = field == kShirtDesign ? 0 : (field == kShortsDesign ? 1 : 2);
            // The designs share one array: shirts from 0, shorts from 60, socks from 120. Socks
            // design 3 is therefore texture 123.
            const int32_t base = part == 0 ? 0 : (part == 1 ? 60 : 120);
            if (h != nullptr) {
                h->ReplaceUniformTexture(side, part, designTexture[base + value].id);
            }
            break;
        }
        case kNumberStyle:
            if (h != nullptr) {
                h->ReplaceNumberTexture(side, numberTexture[value].id);
            }
            break;
        case kNumberColour1:
        case kNumberColour2:
        case kNumberColour3:
            if (h != nullptr) {
                h->SetNumberColour(side, field - kNumberColour1, value);
            }
            break;
        default:
            if (h != nullptr) {
                // Only garment colours get here, and the comparisons rely on shirt fields coming
                // before shorts and shorts before socks. The second socks colour gives part 2 and
                // colour index 1.
                const int32_t part = field <= kShirtColour3 ? 0 : (field <= kShortsColour3 ? 1 : 2);
                const int32_t first =
                    part == 0 ? kShirtColour1 : (part == 1 ? kShortsColour1 : kSocksColour1);
                h->SetUniformColour(side, part, field - first, value);
            }
            break;
    }
}

// Draws until the preset differs from the current one, so the kits visibly change. After 102 draws
// without success it takes the next preset, wrapping from the last to the first.
void UniformEdit3D::ApplyRandomPreset() {
    bool found = false;
    for (int32_t draw = 0; draw < 102 && !found; ++draw) {
        const auto n = static_cast<int32_t>(RandomStreams::Next(5) % kPresets);
        if (n != gCurrentPreset) {
            gCurrentPreset = n;
            found = true;
        }
    }
    if (!found) {
        gCurrentPreset = (gCurrentPreset + 1) % kPresets;
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t f = 0; f < kKitFields; ++f) {
            // Going through SetKitField updates the displayed figures too, and marks a rebuild
            // only for styles that differ.
            SetKitField(static_cast<KitField>(f), side, kPresetKits[gCurrentPreset][side][f]);
        }
    }
}

// Copies field by field rather than as a block, so the second figure's model follows each changed
// value.
void UniformEdit3D::CopyKit0ToKit1() {
    for (int32_t f = 0; f < kKitFields; ++f) {
        SetKitField(static_cast<KitField>(f), 1, KitFieldValue(static_cast<KitField>(f), 0));
    }
}

// Writes straight into a record, without clamping or touching a model. Byte f goes to field f, so
// every field number below kKitFields needs a case in FieldOf, whose result is used unchecked.
void UniformEdit3D::ApplyPresetKit(KitRecord* kit, const uint8_t bytes[20]) {
    for (int32_t f = 0; f < kKitFields; ++f) {
        *FieldOf(*kit, static_cast<KitField>(f)) = bytes[f];
    }
}

// The buffer must have room for a whole TeamAppearance; everything outside the two kits is zero.
// The preset also becomes the current one, so the next random choice avoids it.
void UniformEdit3D::MakePresetAppearance(uint8_t* buffer, int32_t n) {
    if (buffer == nullptr) {
        return;
    }
    n = Clamp(n, 0, kPresets - 1);
    TeamAppearance a;
    std::memset(&a, 0, sizeof a);
    for (int32_t k = 0; k < 2; ++k) {
        ApplyPresetKit(&a.kits[k], kPresetKits[n][k]);
    }
    std::memcpy(buffer, &a, sizeof a);
    gCurrentPreset = n;
}

void UniformEdit3D::Term() {
    auto unregister = [](Texture& t) {
        // Unregisters only when the manager still holds this very object under the id, so a
        // texture that has since taken the id is left alone.
        if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
            gTextureManager->Unregister(t.id);
        }
        t.id = -1;
    };
    for (Texture& t : designTexture) {
        unregister(t);
    }
    for (Texture& t : numberTexture) {
        unregister(t);
    }
    person.Release();
    if (human != nullptr) {
        // The model is deleted under the heap it was created on, so the heap pointer may be
        // cleared only afterwards.
        HeapScope scope(heap);
        human->Release();
        delete human;
        human = nullptr;
    }
    FileRelease(editPack);
    FileRelease(numberPack);
    editPack = numberPack = nullptr;
    figure[0].Release();
    figure[1].Release();
    figureList.Release();
    heap = nullptr;
    mode = 0;
    registered = 0;
    rebuild[0] = rebuild[1] = 0;
}
