/*
 * Turns pad samples into axis and stick values and routes pads to consumer slots. A sample passes
 * through AdjustSample, which records or replaces it and then filters sudden stick reversals;
 * GetAxis and GetStick read buttons and analog axes through the maps chosen in the constructor.
 * The manager owns two routed pads, two unrouted ones and one idle pad. Its slot arrays hold
 * borrowed pointers to these: SetActiveSlot gives the routed pad to one slot per group and the
 * idle pad to the others. Init must succeed before slots or names can be used.
 */
#include "tarn/framework/BmPad.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

BmPadManager* g_pBmPadManager = nullptr;

namespace {

// Axis and stick maps; B swaps the cross and circle bits, which the pad server reports by its
// swap flag, so that the same physical buttons drive the same axis.
constexpr int32_t kNone = -1;
struct AxisRow {
    int32_t kind, plus, minus;
};
struct StickRow {
    int32_t kind, px, nx, py, ny;
};
// Kind 1 rows hold button masks and kind 0 rows an analog axis number. Row 3 gives 1 while 0x800
// is held, -1 for 0x400 and 0 for both; row 1 is analog axis 1 with no minus side.
constexpr AxisRow kAxesA[9] = {{0, kNone, kNone}, {0, 1, kNone},    {0, 0, kNone},
                               {1, 0x800, 0x400}, {1, 0x8, 0x4},    {1, 0x1, 0x2},
                               {1, 0x80, 0x20},   {1, 0x100, 0x10}, {1, 0x1000, 0x2000}};
constexpr AxisRow kAxesB[9] = {{0, kNone, kNone}, {0, 1, kNone},    {0, 0, kNone},
                               {1, 0x800, 0x400}, {1, 0x8, 0x4},    {1, 0x1, 0x2},
                               {1, 0x80, 0x10},   {1, 0x100, 0x20}, {1, 0x1000, 0x2000}};
constexpr StickRow kSticksA[4] = {{0, kNone, kNone, kNone, kNone},
                                  {0, 1, kNone, 0, kNone},
                                  {1, 0x8, 0x4, 0x1, 0x2},
                                  {1, 0x20, 0x80, 0x100, 0x10}};
constexpr StickRow kSticksB[4] = {{0, kNone, kNone, kNone, kNone},
                                  {0, 1, kNone, 0, kNone},
                                  {1, 0x8, 0x4, 0x1, 0x2},
                                  {1, 0x10, 0x80, 0x100, 0x20}};

float frameTime() {
    float t = KdSystemGetSettings()->GetFloat(kKdSettingTimeStep);
    return t > 0.0f ? t : 1.0f;
}

}  // namespace

// ---- BmPad ----

void* BmPad::operator new(size_t size) noexcept {
    // Being noexcept, this makes a failed new yield null instead of running the constructor, which
    // Init relies on.
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void BmPad::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

BmPad::BmPad(BmPadManager* owner, int32_t type, int port, int32_t historyLength)
    : YqPadClient(port), owner_(owner), type_(type) {
    bool mapB = KdSystemGetSettings()->words[kKdSettingConfirmButton] != 0;
    // Only the sizes are checked here; the field order of the row structs must be kept equal to
    // AxisMap and StickMap by hand.
    static_assert(sizeof(AxisRow) == sizeof(AxisMap) && sizeof(StickRow) == sizeof(StickMap));
    axisMap_ = reinterpret_cast<const AxisMap*>(mapB ? kAxesB : kAxesA);
    stickMap_ = reinterpret_cast<const StickMap*>(mapB ? kSticksB : kSticksA);
    if (historyLength > 0)
        SetHistory(historyLength);
}

BmPad::~BmPad() {
    Release();
}

// Replaces the stick filter's history. The old one is dropped first, so a count of zero or a
// failed allocation leaves the filter off and returns 0.
int BmPad::SetHistory(int32_t n) {
    if (history_) {
        YqHeap* heap = KdSystemGetHeap();
        if (heap) {
            heap->Free(history_->buffer, YQ_CALLER());
            heap->Free(history_, YQ_CALLER());
        }
        history_ = nullptr;
        historyLength_ = 0;
    }
    YqHeap* heap = KdSystemGetHeap();
    if (n <= 0 || !heap)
        return 0;
    auto* h = static_cast<History*>(heap->Alloc(sizeof(History), YQ_CALLER()));
    auto* buf = h ? static_cast<BmVec4*>(
                        heap->Alloc(static_cast<uint32_t>(sizeof(BmVec4)) * n, YQ_CALLER()))
                  : nullptr;
    if (!h || !buf) {
        if (h)
            heap->Free(h, YQ_CALLER());
        return 0;
    }
    std::memset(buf, 0, sizeof(BmVec4) * n);
    *h = {buf, 0, 0};
    history_ = h;
    historyLength_ = n;
    return 1;
}

void BmPad::Release() {
    record_ = nullptr;
    recordCount_ = recordPosition_ = 0;
    recordMode_ = kRecordOff;
    if (history_) {
        if (YqHeap* heap = KdSystemGetHeap()) {
            heap->Free(history_->buffer, YQ_CALLER());
            heap->Free(history_, YQ_CALLER());
        }
        history_ = nullptr;
        historyLength_ = 0;
    }
}

void BmPad::SetRecord(BmPadRecordSample* buffer, int32_t count, int32_t mode) {
    record_ = buffer;
    recordCount_ = buffer ? count : 0;
    recordPosition_ = 0;
    recordMode_ = buffer ? mode : kRecordOff;
}

// While the selected slot is the game slot, a held Select hides the other buttons. Type 1, the
// unrouted pads, is exempt.
uint32_t BmPad::GetButtons() {
    uint32_t bits = YqPadClient::GetButtons();
    if (type_ != 1 && owner_ && owner_->GetSelectedSlot() == owner_->GetGameSlot() &&
        (bits & kYqPadSelect))
        return kYqPadSelect;
    return bits;
}

void BmPad::AdjustSample(YqPadSample* s) {
    if (record_ && recordPosition_ < recordCount_) {
        if (recordMode_ == kRecord) {
            // The sample is stored before the filter below, so a replayed one goes through that
            // filter again.
            record_[recordPosition_++] = {s->buttons, s->axis0, s->axis1};
        } else if (recordMode_ == kReplay) {
            const BmPadRecordSample& r = record_[recordPosition_++];
            s->buttons = r.buttons;
            s->axis0 = r.axis0;
            s->axis1 = r.axis1;
        }
    }
    if (!history_ || historyLength_ <= 0)
        return;
    int16_t a = s->axis1, b = s->axis0;
    BmVec4 v{static_cast<float>(a), static_cast<float>(b), 0.0f, 0.0f};
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > 0.0f) {
        v.x /= len;
        v.y /= len;
    }
    BmVec4* h = history_->buffer;
    // A centred stick, or one that was centred in the previous sample, is accepted at once.
    bool accept = (a == 0 && b == 0) || (h[0].x == 0.0f && h[0].y == 0.0f);
    if (!accept) {
        accept = true;
        for (int k = historyLength_ - 1; k >= 1; --k) {
            if (h[k].x == 0.0f && h[k].y == 0.0f)
                continue;
            // A negative dot product means more than 90 degrees from an older direction. With two
            // entries, both (1, 0), a new (-1, 0) gives -1 and is refused, so the last accepted
            // pair is sent out again.
            if (h[k].x * v.x + h[k].y * v.y < 0.0f)
                accept = false;
        }
    }
    if (accept) {
        history_->lastA = a;
        history_->lastB = b;
    }
    // Refused directions enter the history too, so a lasting reversal gets through: with two
    // entries, the third sample of (-1, 0) is compared with (-1, 0) and accepted.
    for (int k = historyLength_ - 1; k >= 1; --k)
        h[k] = h[k - 1];
    h[0] = v;
    s->axis1 = history_->lastA;
    s->axis0 = history_->lastB;
}

// Reads one side of a map row: 0 or 1 for a button mask, an axis value otherwise. The held flag
// matters for analog sources only.
float BmPad::sourceValue(int32_t kind, int32_t source, bool held) {
    if (source < 0)
        return 0.0f;
    if (kind == 1)
        return (GetCurrent() & static_cast<uint32_t>(source)) ? 1.0f : 0.0f;
    const YqPadAxis& a = Axis(source & 1);
    return held ? a.mappedHeld : a.mappedRaw;
}

float BmPad::GetAxis(int i) {
    if (i < 0 || i >= kAxisCount)
        return 0.0f;
    const AxisMap& m = axisMap_[i];
    return sourceValue(m.kind, m.plus, false) - sourceValue(m.kind, m.minus, false);
}

float BmPad::GetAxisHeld(int i) {
    if (i < 0 || i >= kAxisCount)
        return 0.0f;
    const AxisMap& m = axisMap_[i];
    return sourceValue(m.kind, m.plus, true) - sourceValue(m.kind, m.minus, true);
}

void BmPad::GetStickRaw(int i, BmVec4* out) {
    *out = {0.0f, 0.0f, 0.0f, 0.0f};
    if (i < 0 || i >= kStickCount)
        return;
    const StickMap& m = stickMap_[i];
    out->x = sourceValue(m.kind, m.px, false) - sourceValue(m.kind, m.nx, false);
    out->y = sourceValue(m.kind, m.py, false) - sourceValue(m.kind, m.ny, false);
}

int BmPad::GetStick(BmVec4* out, int i) {
    BmVec4 v;
    GetStickRaw(i, &v);
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    float d = (i >= 0 && i < kStickCount) ? deadZones_[i] : 0.0f;
    // A zero vector has no direction: it reads zero whatever the dead zone.
    if ((d > 0.0f && m <= d) || m == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    float p, q;
    // Scales the direction so its larger part is 1; its length e is then the distance to the edge
    // of the unit square. The zero check above keeps both divisions valid.
    if (std::fabs(v.x) < std::fabs(v.y)) {
        p = v.x / v.y;
        q = 1.0f;
    } else {
        q = v.y / v.x;
        p = 1.0f;
    }
    float e = std::hypot(p, q);
    // The range from dead zone d to that edge becomes 0 to 1. With d = 0.01, (0.5, 0) has m = 0.5
    // and e = 1, so scale is 0.49 / 0.99, about 0.495; (1, 1) has m = e = 1.414 and comes out as
    // (0.707, 0.707).
    float scale = (m - d) / ((m > e ? m : e) - d);
    *out = {v.x / m * scale, v.y / m * scale, 0.0f, 0.0f};
    return 1;
}

// ---- Manager ----

void* BmPadManager::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void BmPadManager::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

BmPadManager::BmPadManager() : tag_(YqMakeTag("BASE")) {
    g_pBmPadManager = this;
}

BmPadManager::~BmPadManager() {
    if (g_pBmPadManager == this)
        g_pBmPadManager = nullptr;
    Release();
    YqWriteTag(&tag_, kYqTagDead);
}

int BmPadManager::Init(int32_t n) {
    Release();
    bool ok = n > 0;
    for (int g = 0; ok && g < 2; ++g) {
        routed_[g] = new BmPad(this, 2, 0, 2);
        unrouted_[g] = new BmPad(this, 1, 0, 2);
        ok = routed_[g] && unrouted_[g];
    }
    if (ok) {
        idle_ = new BmPad(this, 3, 0, 2);
        ok = idle_ != nullptr;
    }
    YqHeap* heap = KdSystemGetHeap();
    // Slot arrays come from the system heap and names from YqAlloc; Release must free each by the
    // matching call.
    for (int g = 0; ok && g < 2; ++g) {
        slots_[g] = heap ? static_cast<BmPad**>(
                               heap->Alloc(static_cast<uint32_t>(sizeof(BmPad*)) * n, YQ_CALLER()))
                         : nullptr;
        ok = slots_[g] != nullptr;
    }
    if (ok) {
        names_ = static_cast<char*>(YqAlloc(static_cast<uint32_t>(n) * 8, YQ_CALLER()));
        ok = names_ != nullptr;
    }
    if (!ok) {
        YqPrintf("**** Pad Error : Initialize ****\n");
        Release();
        return 0;
    }
    float step = frameTime();
    for (BmPad* p : {routed_[0], unrouted_[0], routed_[1], unrouted_[1]}) {
        p->SetRepeatStep(step);
        p->SetRepeatMode(0);
        p->RequestAnalog();
        p->Axis(0).deadZone = 32;
        p->Axis(1).deadZone = 32;
    }
    idle_->SetRepeatStep(step);
    idle_->SetEnabled(0);
    selected_ = 0;
    slotCount_ = n;
    groupOffset_ = 0;
    gameSlot_ = -1;
    for (int g = 0; g < 2; ++g)
        for (int32_t i = 0; i < n; ++i)
            slots_[g][i] = idle_;
    std::memset(names_, 0, static_cast<size_t>(n) * 8);
    return 1;
}

void BmPadManager::SetSlotName(int i, const char* name) {
    if (!names_ || i < 0 || i >= slotCount_ || !name)
        return;
    // Names take 8 bytes each: 7 characters, cut if longer, and the closing zero.
    std::strncpy(names_ + i * 8, name, 7);
    names_[i * 8 + 7] = 0;
}

const char* BmPadManager::GetSlotName(int i) const {
    return (names_ && i >= 0 && i < slotCount_) ? names_ + i * 8 : "";
}

int BmPadManager::SetActiveSlot(int32_t a) {
    for (int g = 0; g < 2; ++g) {
        // The offset's parity swaps the groups' arrays: with offset 1, group 0 fills slots_[1] and
        // group 1 fills slots_[0]. GetSlotPad uses the same rule.
        BmPad** array = slots_[(groupOffset_ + g) % 2 == 0 ? 0 : 1];
        if (!array)
            continue;
        // A replaying pad feeds the game slot whichever slot was asked for; a target outside the
        // range leaves the group's slots idle.
        int32_t target =
            (routed_[g] && routed_[g]->GetRecordMode() == BmPad::kReplay) ? gameSlot_ : a;
        for (int32_t i = 0; i < slotCount_; ++i)
            array[i] = (i == target) ? routed_[g] : idle_;
    }
    selected_ = a;
    return 1;
}

BmPad* BmPadManager::GetSlotPad(int group, int32_t slot) const {
    BmPad** array = slots_[(groupOffset_ + group) % 2 == 0 ? 0 : 1];
    return (array && slot >= 0 && slot < slotCount_) ? array[slot] : nullptr;
}

// Also runs on a half-built manager, from Init, so each pointer may be null and is cleared after
// use. With slotCount_ at 0, slot and name lookups find nothing.
void BmPadManager::Release() {
    if (names_)
        YqFree(names_, YQ_CALLER());
    names_ = nullptr;
    YqHeap* heap = KdSystemGetHeap();
    for (BmPad**& a : slots_) {
        if (a && heap)
            heap->Free(a, YQ_CALLER());
        a = nullptr;
    }
    for (BmPad*& p : routed_) {
        delete p;
        p = nullptr;
    }
    for (BmPad*& p : unrouted_) {
        delete p;
        p = nullptr;
    }
    delete idle_;
    idle_ = nullptr;
    slotCount_ = selected_ = groupOffset_ = 0;
}

YqPadClient* BmPadManagerGetMenuPad() {
    if (!g_pBmPadManager)
        return nullptr;
    return g_pBmPadManager->GetRoutedPad(
        static_cast<int>(KdSystemGetSettings()->words[kKdSettingMenuPad]));
}
