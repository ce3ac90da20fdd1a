#include "standard/ui/DrawObjectQlvBase.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "standard/ui/PartModifier.h"

namespace {

constexpr uint32_t kPartRecord = 48;
constexpr uint32_t kPictureRecord = 36;
constexpr uint32_t kAnimationRecord = 20;
// Deeper trees are not walked: a damaged index chain could otherwise loop.
constexpr int32_t kMaxDepth = 64;

uint32_t Word(const uint8_t* p, uint32_t offset) {
    uint32_t v;
    std::memcpy(&v, p + offset, 4);
    return v;
}

uint16_t Half(const uint8_t* p, uint32_t offset) {
    uint16_t v;
    std::memcpy(&v, p + offset, 2);
    return v;
}

const uint8_t* Pointer(uint32_t address) {
    return address != 0 ? static_cast<const uint8_t*>(guest::toHost(address)) : nullptr;
}

uint32_t NameKey(const char* name) {
    uint32_t h = 0;
    for (const char* c = name; c != nullptr && *c != 0; ++c) {
        h = h * 137u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    }
    return h % 9871u;
}

}  // namespace

int32_t QlvAnimIdForState(int32_t state, int32_t alternate) {
    const int32_t entry = alternate != 0 ? state + 8 : state;
    if (state < 0 || entry > 15 || (alternate != 0 && state > 7)) {
        return -1;
    }
    return 0x10001 + entry;
}

DrawObjectQlvBase::~DrawObjectQlvBase() {
    Release();
}

void DrawObjectQlvBase::Destroy(DrawObjectQlvBase* object) {
    if (object != nullptr) {
        object->Release();
        delete object;
    }
}

int32_t DrawObjectQlvBase::BuildChain(uint32_t index, int32_t depth) {
    int32_t first = -1;
    QlvPart* previous = nullptr;
    // A chain never revisits more parts than the item holds.
    for (int32_t guard = 0; guard < partCapacity_; ++guard) {
        if (partCount_ >= partCapacity_ || depth > kMaxDepth) {
            break;
        }
        const uint8_t* record = partRecords_ + kPartRecord * index;
        const int32_t n = partCount_++;
        QlvPart* part = new (&parts_[n]) QlvPart;
        const uint16_t picture = Half(record, 10);
        part->Setup(record, picture != 0xFFFF && pictures_ != nullptr
                                ? pictures_ + kPictureRecord * picture
                                : nullptr);
        part->SetSortByte(0, static_cast<uint8_t>(n));
        part->SetSortByte(1, static_cast<uint8_t>(n));
        if (previous != nullptr) {
            previous->sibling = part;
        }
        if (first < 0) {
            first = n;
        }
        previous = part;
        const uint16_t child = Half(record, 44);
        if (child != 0) {
            const int32_t c = BuildChain(child, depth + 1);
            part->child = c >= 0 ? &parts_[c] : nullptr;
        }
        const uint16_t next = Half(record, 46);
        if (next == 0) {
            break;
        }
        index = next;
    }
    return first;
}

bool DrawObjectQlvBase::Build(const uint8_t* item, const void*, CHeap* heap) {
    Release();
    if (item == nullptr) {
        return false;
    }
    item_ = item;
    heap_ = heap;
    partRecords_ = Pointer(Word(item, 8));
    pictures_ = Pointer(Word(item, 12));
    if (partRecords_ == nullptr) {
        return false;
    }
    // The tree is counted by the indices it uses: the highest index reached bounds the parts.
    uint32_t highest = 0;
    for (uint32_t i = 0; i <= highest && i < 0x10000; ++i) {
        const uint8_t* r = partRecords_ + kPartRecord * i;
        highest = std::max<uint32_t>(highest, std::max(Half(r, 44), Half(r, 46)));
    }
    partCapacity_ = static_cast<int32_t>(highest + 1);
    const uint32_t animations = Word(item, 24);
    const uint8_t* records = Pointer(Word(item, 20));
    {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        parts_ = static_cast<QlvPart*>(
            MemAlloc(sizeof(QlvPart) * static_cast<size_t>(partCapacity_), __FILE__, __LINE__));
        animationCount_ = records != nullptr ? static_cast<int32_t>(animations) : 0;
        if (animationCount_ > 0) {
            animations_ = static_cast<Animation*>(MemAlloc(
                sizeof(Animation) * static_cast<size_t>(animationCount_), __FILE__, __LINE__));
        }
    }
    if (parts_ == nullptr || (animationCount_ > 0 && animations_ == nullptr)) {
        Release();
        return false;
    }
    BuildChain(0, 0);
    for (int32_t a = 0; a < animationCount_; ++a) {
        const uint8_t* r = records + kAnimationRecord * static_cast<uint32_t>(a);
        const char* name = reinterpret_cast<const char*>(Pointer(Word(r, 0)));
        animations_[a] = {name, NameKey(name), static_cast<int32_t>(Word(r, 4)),
                          static_cast<int32_t>(Half(r, 10))};
    }
    Update();
    return true;
}

void DrawObjectQlvBase::Release() {
    if (parts_ != nullptr) {
        MemFree(parts_);
    }
    if (animations_ != nullptr) {
        MemFree(animations_);
    }
    if (attachments_ != nullptr) {
        MemFree(attachments_);
    }
    parts_ = nullptr;
    animations_ = nullptr;
    attachments_ = nullptr;
    partCount_ = partCapacity_ = animationCount_ = attachmentCount_ = 0;
    current_ = -1;
    time_ = local_ = 0;
}

void DrawObjectQlvBase::Select(int32_t found) {
    if (found >= 0) {
        if (found != current_) {
            SetTime(0);
        }
        current_ = found;
        return;
    }
    if (current_ >= 0) {
        SetTime(0);
    }
    current_ = -1;
}

int32_t DrawObjectQlvBase::SelectAnimationById(int32_t id) {
    for (int32_t a = 0; a < animationCount_; ++a) {
        if (animations_[a].id == id) {
            Select(a);
            return 0;
        }
    }
    Select(-1);
    return 1;
}

int32_t DrawObjectQlvBase::SelectAnimationByName(const char* name) {
    const uint32_t key = NameKey(name);
    for (int32_t a = 0; a < animationCount_; ++a) {
        if (animations_[a].key == key && animations_[a].name != nullptr && name != nullptr &&
            std::strcmp(animations_[a].name, name) == 0) {
            Select(a);
            return 0;
        }
    }
    Select(-1);
    return 1;
}

int32_t DrawObjectQlvBase::Advance(int32_t start) {
    time_ += speed_ * kTicksPerFrame;
    local_ = time_ - start < 0 ? 0 : time_ - start;
    return current_ >= 0 && local_ < animations_[current_].endFrame ? 0 : 1;
}

int32_t DrawObjectQlvBase::GetAnimationId() const {
    return current_ >= 0 ? animations_[current_].id : -1;
}

const char* DrawObjectQlvBase::GetAnimationName() const {
    return current_ >= 0 ? animations_[current_].name : nullptr;
}

void DrawObjectQlvBase::PlaceChain(QlvPart* part, float x, float y) {
    for (; part != nullptr; part = part->sibling) {
        part->Place(x, y);
        float px;
        float py;
        part->GetPosition(&px, &py);
        PlaceChain(part->child, px, py);
    }
}

void DrawObjectQlvBase::Update() {
    if (partCount_ > 0) {
        PlaceChain(&parts_[0], 0.0f, 0.0f);
    }
}

void DrawObjectQlvBase::DrawChain(QlvPart* part) {
    for (; part != nullptr; part = part->sibling) {
        if (!part->IsHidden() && part->GetModifier() != nullptr) {
            part->GetModifier()->Apply(part);
        }
        DrawChain(part->child);
    }
}

void DrawObjectQlvBase::Draw() {
    Update();
    if (partCount_ > 0) {
        DrawChain(&parts_[0]);
    }
}

void DrawObjectQlvBase::CreateAttachments(int32_t n) {
    if (attachments_ != nullptr) {
        MemFree(attachments_);
        attachments_ = nullptr;
    }
    attachmentCount_ = 0;
    if (n <= 0) {
        return;
    }
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    attachments_ = static_cast<QlvPart**>(MemAlloc(sizeof(QlvPart*) * static_cast<size_t>(n)));
    if (attachments_ != nullptr) {
        std::memset(attachments_, 0, sizeof(QlvPart*) * static_cast<size_t>(n));
        attachmentCount_ = n;
    }
}

QlvPart* DrawObjectQlvBase::AttachById(int32_t slot, int32_t partId, PartModifier* modifier) {
    QlvPart* part = FindPartById(partId);
    if (part == nullptr || slot < 0 || slot >= attachmentCount_) {
        return nullptr;
    }
    attachments_[slot] = part;
    part->SetModifier(modifier);
    return part;
}

QlvPart* DrawObjectQlvBase::FindPartById(int32_t id) const {
    // Parts are stored in pre-order, so array order is the search order.
    for (int32_t i = 0; i < partCount_; ++i) {
        if (parts_[i].GetId() == id) {
            return &parts_[i];
        }
    }
    return nullptr;
}

void DrawObjectQlvBase::SetSortByte(int32_t n, uint8_t b) {
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].SetSortByte(n, b);
    }
}
