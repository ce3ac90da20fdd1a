/*
 * Runs a test screen where a vehicle is put together from seven rows of parts and shown turning.
 * Each phase-2 step reads the pad and passes it to Step, which moves through three states:
 * choosing parts, waiting for the parts model to load, and making a model set from it. The
 * finished set and its parts model replace the shown pair, and DrawBegin prints the rows and draws
 * the set's body. Parts models that are no longer wanted go to a shared releaser task, which waits
 * for their loading to end before deleting them.
 */
#include "tarn/slg/unit/BmVehicleChecker.h"

#include "tarn/framework/BmLoading.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/slg/unit/BmVehicleModelSet.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqPad.h"

namespace {

KdProcessEntry g_checker("Vehicle Checker", &KdProcessCreate<BmVehicleChecker>);

// The order is the row number used throughout: the same index picks the label, the selection and
// the parts table.
constexpr const char* kLabels[BmVehicleChecker::kRows] = {
    "Body    ", "Turret  ", "Armor   ", "Shoulder", "Backpack", "Color   ", "Sticker "};
constexpr uint32_t kCancel = kYqPadButton10;
constexpr uint32_t kBuild = kYqPadButton20;
constexpr int32_t kStickerEntries = 100;

float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// Entries of a row's table (the sticker row has 100, none empty).
int32_t entries(int32_t row) {
    return row == 6 ? kStickerEntries : BmVehiclePartsTableSize(row);
}

// A zero in the table marks a gap. A negative selection means no part and does not count as a gap.
bool emptyEntry(int32_t row, int32_t selection) {
    return row != 6 && selection >= 0 && BmVehiclePartsTableEntry(row, selection) == 0;
}

// Parts models handed over while they may still load: destroyed once done, one per frame.
class BmVehiclePartsReleaser : public Task {
  public:
    explicit BmVehiclePartsReleaser(Task* parent) : Task(parent) {
        ClearFlags(kSkipPhase2);
        SetFlags(kSkipPhase1 | kSkipPhase4 | kSkipDraw);
    }
    ~BmVehiclePartsReleaser() override;
    // Models join at the tail and only the head is polled, so they go in the order they came and a
    // slow one holds back those behind it.
    void Add(BmVehiclePartsModel* model) {
        Node** at = &head_;
        while (*at)
            at = &(*at)->next;
        *at = new Node{model, nullptr};
    }
    void Phase2Begin() override;

  private:
    struct Node {
        BmVehiclePartsModel* model;
        Node* next;
    };
    Node* head_ = nullptr;
    int32_t countdown_ = 30;
};

BmVehiclePartsReleaser* g_releaser = nullptr;

BmVehiclePartsReleaser::~BmVehiclePartsReleaser() {
    while (head_) {
        Node* n = head_;
        head_ = n->next;
        delete n->model;
        delete n;
    }
    // The pointer may already name a newer releaser, because Phase2Begin clears it before this
    // task is destroyed.
    if (g_releaser == this)
        g_releaser = nullptr;
}

void BmVehiclePartsReleaser::Phase2Begin() {
    if (head_) {
        countdown_ = 30;
        if (head_->model->FinishLoading()) {
            Node* n = head_;
            head_ = n->next;
            delete n->model;
            delete n;
        }
        return;
    }
    // The count restarts at 30 whenever a model is waiting, so the task ends on the 30th empty
    // step in a row. Clearing the pointer before Kill makes a later hand-over start a new releaser
    // instead of joining one that is ending.
    if (--countdown_ <= 0) {
        g_releaser = nullptr;
        Kill();
    }
}

}  // namespace

// A call from another file makes the linker keep this object when it sits in a static library;
// otherwise g_checker might never be constructed.
void BmVehicleCheckerLink() {
    (void)g_checker;
}

// Takes ownership of the model. The parent matters only when no releaser exists yet; with neither,
// the model is deleted at once.
void BmReleasePartsModelLater(BmVehiclePartsModel* model, Task* parent) {
    if (!model)
        return;
    if (!g_releaser) {
        if (!parent) {
            delete model;
            return;
        }
        g_releaser = new BmVehiclePartsReleaser(parent);
    }
    g_releaser->Add(model);
}

BmVehicleChecker::BmVehicleChecker(Task* parent, int32_t, int32_t) : Task(parent) {
    ClearFlags(kSkipPhase2 | kSkipDraw);
    SetStatus(GetStatus() | kStatusReady);
    BmLoadingEnd();
}

BmVehicleChecker::~BmVehicleChecker() {
    delete set;
    delete current;
    delete loading;
}

// Turns row positions into record ids by adding each row's first id. Armor position 3 becomes 23,
// and -1 stays -1 for no part. Sticker position 0 means none, and position 1 becomes 2.
BmVehiclePartsRecord BmVehicleChecker::MakeRecord() const {
    auto part = [this](int32_t i, int16_t first) {
        return static_cast<int16_t>(selection[i] < 0 ? -1 : selection[i] + first);
    };
    BmVehiclePartsRecord r;
    r.sticker = static_cast<int16_t>(selection[6] <= 0 ? -1 : selection[6] + 1);
    r.body = selection[0];
    r.turret = static_cast<int16_t>(selection[1] + 100);
    r.armor = part(2, 20);
    r.shoulder = part(3, 32);
    r.backpack = part(4, 42);
    r.colour = static_cast<int16_t>(selection[5] + 52);
    return r;
}

// Shows the table's value, which need not be the id MakeRecord writes; only the sticker row uses
// the same rule in both.
int32_t BmVehicleChecker::GetShownValue(int32_t r) const {
    const int32_t s = selection[r];
    if (r == 6)
        return s == 0 ? -1 : s + 1;
    if (s < 0)
        return -1;
    return BmVehiclePartsTableEntry(r, s);
}

void BmVehicleChecker::Step(uint32_t repeat, uint32_t pressed, int32_t stickY) {
    const int32_t turn = static_cast<int32_t>(64.0f * frameStep());
    if (stickY < -64)
        pitch += turn;
    else if (stickY > 64)
        pitch -= turn;
    stick[1] = stickY;
    // A start press blocks choosing for this step, though tilt and turn go on. The chain below
    // handles one action per step, with directions ahead of the buttons.
    if (state == 0 && !(pressed & kYqPadStart)) {
        int8_t& s = selection[row];
        if (repeat & kYqPadUp) {
            row = row == 0 ? rowCount - 1 : row - 1;
        } else if (repeat & kYqPadDown) {
            row = row + 1 >= rowCount ? 0 : row + 1;
        } else if (repeat & kYqPadLeft) {
            // Armor, shoulder and backpack may go down to -1 for no part, while the other rows
            // stop at 0. The gap skip ends at 0, so it cannot itself turn a choice into none: with
            // a gap at 3, left from 4 lands on 2.
            const bool optional = row >= 2 && row <= 4;
            if (optional ? s >= 0 : s > 0)
                --s;
            while (s > 0 && emptyEntry(row, s))
                --s;
        } else if (repeat & kYqPadRight) {
            const int32_t last = entries(row) - 1;
            if (s < last)
                ++s;
            while (s < last && emptyEntry(row, s))
                ++s;
        } else if (pressed & kCancel) {
            // The set goes before the parts model it was made from, here and when a new set takes
            // over.
            delete set;
            set = nullptr;
            BmReleasePartsModelLater(current, this);
            current = nullptr;
        } else if (pressed & kBuild) {
            delete loading;
            loading = new BmVehiclePartsModel();
            loading->LoadFromPartsRecord(MakeRecord());
            state = 1;
            // Every way back to state 0 from here calls BmLoadingEnd to match this start.
            BmLoadingStart();
        }
    } else if (state == 1) {
        if (!loading) {
            BmLoadingEnd();
            state = 0;
        } else if (loading->FinishLoading()) {
            // The end of loading is tested before cancel, so a cancel on that same step is
            // ignored. The set is made on the next step.
            state = 2;
        } else if (pressed & kCancel) {
            BmReleasePartsModelLater(loading, this);
            loading = nullptr;
            BmLoadingEnd();
            state = 0;
        }
    } else if (state == 2) {
        // A set that cannot be made is tried again next frame.
        if (BmVehicleModelSet* made = BmVehicleModelSet::Create(loading)) {
            // The old set is dropped only once the new one exists, so the previous vehicle stays
            // on screen throughout loading.
            delete set;
            set = made;
            BmReleasePartsModelLater(current, this);
            current = loading;
            loading = nullptr;
            state = 0;
            BmLoadingEnd();
        }
    }
    if (set)
        set->SelectVariant(0);
    // The mask keeps the angle in 16 bits. At a time step of 1.0 it grows by 128 and comes round
    // after 512 steps.
    yaw = (yaw + static_cast<int32_t>(frameStep() * 128.0f)) & 0xffff;
}

void BmVehicleChecker::Phase2Begin() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    BmVec4 raw = {0.0f, 0.0f, 0.0f, 0.0f};
    if (pad)
        pad->GetStickRaw(0, &raw);
    // Scaling by 128 puts the stick in the units Step compares with 64: a raw 0.6 becomes 76 and
    // tilts, while 0.5 becomes exactly 64 and does not.
    stick[0] = static_cast<int32_t>(raw.x * 128.0f);
    Step(pad ? pad->GetRepeat() : 0, pad ? pad->GetPressed() : 0,
         static_cast<int32_t>(raw.y * 128.0f));
}

void BmVehicleChecker::GetTurntableMatrix(SvMatrix* out) const {
    SvMtxIdentity(out);
    const SvVector at = {0.0f, -10.0f, -70.0f, 1.0f};
    SvMtxTranslate(out, out, &at);
    SvMtxRotateX(out, out, pitch);
    SvMtxRotateY(out, out, yaw);
}

void BmVehicleChecker::DrawBegin() {
    // The print colour is shared state, so it is saved here and put back at the end.
    const uint32_t saved = SvGetPrintColor();
    SvSetPrintSize(9);
    for (int32_t i = 0; i < kRows; ++i) {
        SvSetPrintColor(i == row ? 0xffffffffu : 0xff808080u);
        SvPrint(5.0f, static_cast<float>(5 + 11 * i), "%s = %d", kLabels[i],
                static_cast<int>(GetShownValue(i)));
    }
    if (SvModelObject* body = set ? set->GetPart(0) : nullptr) {
        // The camera sits at the origin looking down negative z, which puts the turntable's -70 in
        // front of it. Without an environment or camera the body is still drawn.
        if (SvEnv* env = SvGetCurrentEnv(); env && env->camera) {
            env->camera->SetTarget(0.0f, 0.0f, -1.0f);
            env->camera->SetPosition(0.0f, 0.0f, 0.0f);
        }
        SvMatrix m;
        GetTurntableMatrix(&m);
        body->DrawWithMatrix(&m);
    }
    SvSetPrintColor(saved);
}
