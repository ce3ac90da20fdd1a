/*
 * Turns a serialized item into a tree of parts with sprite nodes and quads, and plays its
 * animations. Build walks the records, takes one block and constructs everything in it; Release
 * undoes that, before a rebuild as well as on destruction. Selecting an animation hands the parts
 * their tracks, Advance moves the time, and Update evaluates the tree at that time, pushing a 2D
 * state per part so that children start from their parent's. The item's memory must outlive its
 * use here, because the animation players keep pointers into it.
 */
#include "standard/ui/DrawObjectQlvBase.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/mem/GuestMemory.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr uint32_t kPartRecord = 48;
constexpr uint32_t kPictureRecord = 36;
constexpr uint32_t kSubPictureRecord = 56;
constexpr uint32_t kAnimationRecord = 20;
constexpr uint32_t kTrackRecord = 8;
constexpr uint32_t kChannelRecord = 8;
// Parts nested deeper than the 2D context's states are not updated (said once).
constexpr int32_t kMaxUpdateDepth = Draw2DContext::kStates - 1;

template <class T>
T Read(const uint8_t* p, uint32_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// The image stores 32-bit addresses, with 0 for an absent table; that becomes null here, so the
// table loops test the pointer first.
const uint8_t* Pointer(uint32_t address) {
    return address != 0 ? static_cast<const uint8_t*>(guest::toHost(address)) : nullptr;
}

// Rounds up to a multiple of 16, so the next section of the shared block starts at a multiple of
// 16 from the block's start: 20 gives 32, 0 stays 0.
size_t Area(size_t bytes) {
    return (bytes + 15) / 16 * 16;
}

// One part of the pre-order walk: its record index, where it hangs, and what it holds.
struct WalkEntry {
    uint16_t index;
    int32_t parent;    // part number in walk order, -1 for the root chain
    int32_t previous;  // the sibling before it, -1 for a first child
};

// The item's parts in pre-order (a part, its children, then its next sibling), each once: a
// record reached again ends that chain, so a damaged image cannot loop.
std::vector<WalkEntry> WalkParts(const uint8_t* parts) {
    std::vector<WalkEntry> order;
    // The walk takes a 64 KiB block of the current heap, on which the places of the blocks
    // allocated after it depend; the marks themselves live in host memory, and only the ones
    // set are cleared again (a walk reaches a few of the 65536 part numbers).
    std::vector<uint8_t> heapBlock;
    heapBlock.reserve(0x10000);
    thread_local host::HostVector<uint8_t> seen(0x10000, 0);
    // The walk begins at record 0, which is why a child or sibling index of 0 can mean none.
    std::vector<WalkEntry> pending{{0, -1, -1}};
    bool reported = false;
    while (!pending.empty()) {
        WalkEntry e = pending.back();
        pending.pop_back();
        if (seen[e.index] != 0) {
            if (!reported) {
                std::printf("DrawObjectQlvBase: part %u is reached twice; the chain ends there\n",
                            e.index);
                reported = true;
            }
            continue;
        }
        seen[e.index] = 1;
        const int32_t n = static_cast<int32_t>(order.size());
        order.push_back(e);
        const uint8_t* record = parts + kPartRecord * e.index;
        const uint16_t child = Read<uint16_t>(record, 44);
        const uint16_t sibling = Read<uint16_t>(record, 46);
        // The sibling is pushed before the child: the last entry pushed is taken first, so the
        // child's whole subtree is numbered before the sibling.
        if (sibling != 0) {
            pending.push_back({sibling, e.parent, n});
        }
        if (child != 0) {
            pending.push_back({child, n, -1});
        }
    }
    // The marks outlive this call in the thread's vector, and one left set would end a chain of
    // the next item.
    for (const WalkEntry& e : order) {
        seen[e.index] = 0;
    }
    return order;
}

// Whether some animation has a corner-colour channel (kinds 8-11) for the part number.
bool HasCornerChannel(const uint8_t* animations, uint32_t count, int16_t number) {
    // Looks through all tracks with this number, and a null table at any level counts as empty.
    // One hit is enough, whichever animation is selected later.
    for (uint32_t a = 0; animations != nullptr && a < count; ++a) {
        const uint8_t* anim = animations + kAnimationRecord * a;
        const uint8_t* tracks = Pointer(Read<uint32_t>(anim, 12));
        const uint32_t trackCount = Read<uint32_t>(anim, 16);
        for (uint32_t t = 0; tracks != nullptr && t < trackCount; ++t) {
            const uint8_t* track = tracks + kTrackRecord * t;
            if (Read<int16_t>(track, 0) != number) {
                continue;
            }
            const uint8_t* channels = Pointer(Read<uint32_t>(track, 4));
            const uint16_t channelCount = Read<uint16_t>(track, 2);
            for (uint32_t c = 0; channels != nullptr && c < channelCount; ++c) {
                const uint8_t kind = channels[kChannelRecord * c];
                if (kind >= 8 && kind <= 11) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool OpaqueWhiteCorners(const uint8_t* picture) {
    for (uint32_t i = 0; i < 4; ++i) {
        if (Read<uint32_t>(picture, 20 + 4 * i) != 0xFFFFFFFFu) {
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t QlvAnimIdForState(int32_t state, int32_t alternate) {
    const int32_t entry = alternate != 0 ? state + 8 : state;
    if (state < 0 || entry > 15 || (alternate != 0 && state > 7)) {
        return -1;
    }
    return 0x10001 + entry;
}

QlvAnimationPlayer::QlvAnimationPlayer(const uint8_t* record)
    : key_(0), name_(nullptr), id_(0), endFrame_(0), record_(record) {
    name_ = reinterpret_cast<const char*>(Pointer(Read<uint32_t>(record, 0)));
    key_ = QlvNameHash(name_);
    id_ = Read<int32_t>(record, 4);
    endFrame_ = Read<uint16_t>(record, 10);
}

// Equal hashes do not prove equal names, so strcmp decides; the cheap key test comes first.
bool QlvAnimationPlayer::MatchName(const char* name, uint32_t key) const {
    return key == key_ && name != nullptr && name_ != nullptr && std::strcmp(name, name_) == 0;
}

const uint8_t* QlvAnimationPlayer::FindTrack(int16_t number) const {
    const uint8_t* tracks = Pointer(Read<uint32_t>(record_, 12));
    const uint32_t count = Read<uint32_t>(record_, 16);
    for (uint32_t t = 0; tracks != nullptr && t < count; ++t) {
        if (Read<int16_t>(tracks + kTrackRecord * t, 0) == number) {
            return tracks + kTrackRecord * t;
        }
    }
    return nullptr;
}

DrawObjectQlvBase::~DrawObjectQlvBase() {
    Release();
}

// The delete runs Release a second time through the destructor; by then the counts are zero and
// the pointers null.
void DrawObjectQlvBase::Destroy(DrawObjectQlvBase* instance) {
    if (instance != nullptr) {
        instance->Release();
        delete instance;
    }
}

void DrawObjectQlvBase::AddToScene(DrawObjectQlvBase* instance) {
    if (instance != nullptr) {
        instance->AddToScene();
    }
}

void DrawObjectQlvBase::PlayAnimation(DrawObjectQlvBase* instance, int32_t id) {
    if (instance != nullptr) {
        instance->SelectAnimationById(id);
        instance->SetTime(0);
    }
}

// Updates at the present time first and advances afterwards. Gives 1 once the end is reached, and
// also when no animation is selected; with loop the time then returns to 0 for the next call.
int32_t DrawObjectQlvBase::UpdateAtPart(const QlvPart* part, DrawObjectQlvBase* instance,
                                        bool loop) {
    if (instance == nullptr) {
        return 0;
    }
    if (part != nullptr) {
        // 255 covers all keep bits (their sum is 127), so the part's state is taken over whole.
        ScreenDraw2D().SetTransform(part->GetDrawnState(), 255);
    }
    instance->Update();
    if (instance->Advance(0) == 0) {
        return 0;
    }
    if (loop) {
        instance->SetTime(0);
    }
    return 1;
}

void DrawObjectQlvBase::LinkToScene() {
    DrawObjectGroup::AddToScene();
}

// Makes two passes over the same walk: the first counts, the second constructs. Their conditions
// must stay in step, or the second could write past its section. Gives false for a null item, an
// absent part table or a failed allocation.
bool DrawObjectQlvBase::Build(const uint8_t* item, const QlvTextureSet* textureSet, CHeap* heap) {
    Release();
    const uint8_t* records = item != nullptr ? Pointer(Read<uint32_t>(item, 8)) : nullptr;
    if (records == nullptr) {
        return false;
    }
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    textureSet_ = textureSet;
    item_ = item;
    const uint8_t* pictures = Pointer(Read<uint32_t>(item, 12));
    const uint8_t* subPictures = Pointer(Read<uint32_t>(item, 16));
    const uint8_t* animations = Pointer(Read<uint32_t>(item, 20));
    const uint32_t animationCount = animations != nullptr ? Read<uint32_t>(item, 24) : 0;

    // Count.
    const std::vector<WalkEntry> order = WalkParts(records);
    std::vector<uint8_t> needsColour(order.size(), 0);
    int32_t nodes = 0;
    int32_t quads = 0;
    int32_t colours = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const uint8_t* r = records + kPartRecord * order[i].index;
        const uint16_t picture = Read<uint16_t>(r, 10);
        const uint16_t subs = Read<uint16_t>(r, 14);
        const bool hasPicture = picture != 0xFFFF && pictures != nullptr;
        // Without a sub-picture table this may count a node that the second pass skips. That
        // leaves spare room, while counting too few would overrun the section.
        if (hasPicture || subs != 0) {
            ++nodes;
        }
        quads += (hasPicture ? 1 : 0) + (subPictures != nullptr ? subs : 0);
        // A colour block is needed where a corner is not opaque white or where some animation can
        // change it; other parts get a null colour pointer.
        if (hasPicture && (!OpaqueWhiteCorners(pictures + kPictureRecord * picture) ||
                           HasCornerChannel(animations, animationCount, Read<int16_t>(r, 8)))) {
            needsColour[i] = 1;
            ++colours;
        }
    }

    // One block: part nodes, sprite nodes, quads, colour blocks, animation players.
    const size_t partBytes = Area(sizeof(QlvPart) * order.size());
    const size_t nodeBytes = Area(sizeof(QlvSpriteNode) * static_cast<size_t>(nodes));
    const size_t quadBytes = Area(sizeof(QlvSpriteQuad) * static_cast<size_t>(quads));
    const size_t colourBytes = Area(sizeof(uint32_t) * 8 * static_cast<size_t>(colours));
    const size_t playerBytes = Area(sizeof(QlvAnimationPlayer) * animationCount);
    {
        HeapScope scope(heap_);
        block_ = MemAlloc(partBytes + nodeBytes + quadBytes + colourBytes + playerBytes,
                          "DrawObjectQlvBase", 125);
    }
    if (block_ == nullptr) {
        heap_ = nullptr;
        return false;
    }
    auto* at = static_cast<uint8_t*>(block_);
    parts_ = reinterpret_cast<QlvPart*>(at);
    nodes_ = reinterpret_cast<QlvSpriteNode*>(at + partBytes);
    quads_ = reinterpret_cast<QlvSpriteQuad*>(at + partBytes + nodeBytes);
    colours_ = reinterpret_cast<uint32_t*>(at + partBytes + nodeBytes + quadBytes);
    players_ =
        reinterpret_cast<QlvAnimationPlayer*>(at + partBytes + nodeBytes + quadBytes + colourBytes);

    // Build in walk order.
    for (size_t i = 0; i < order.size(); ++i) {
        const uint8_t* r = records + kPartRecord * order[i].index;
        // Each counter rises with the construction of its object, so Release knows exactly how
        // many to destroy.
        QlvPart* part = new (&parts_[partCount_++]) QlvPart;
        uint32_t* colour = needsColour[i] != 0 ? colours_ + 8 * colourCount_++ : nullptr;
        const uint16_t picture = Read<uint16_t>(r, 10);
        const uint8_t* pictureRecord = picture != 0xFFFF && pictures != nullptr
                                           ? pictures + kPictureRecord * picture
                                           : nullptr;
        const uint16_t first = Read<uint16_t>(r, 12);
        const uint16_t subs = subPictures != nullptr ? Read<uint16_t>(r, 14) : 0;
        QlvSpriteNode* node = nullptr;
        if (pictureRecord != nullptr || subs != 0) {
            node = new (&nodes_[nodeCount_++]) QlvSpriteNode;
            Append(node);
            QlvSpriteQuad* main = nullptr;
            if (pictureRecord != nullptr) {
                main = new (&quads_[quadCount_++]) QlvSpriteQuad;
                main->textureSet = textureSet;
            }
            // Taken before the loop moves the counter: the sub-picture quads form one run, and the
            // node gets its start and length.
            QlvSpriteQuad* fixed = subs != 0 ? &quads_[quadCount_] : nullptr;
            for (uint32_t k = 0; k < subs; ++k) {
                QlvSpriteQuad* q = new (&quads_[quadCount_++]) QlvSpriteQuad;
                q->SetupFromRecord(textureSet, subPictures + kSubPictureRecord * (first + k));
            }
            node->SetQuads(main, fixed, subs);
        }
        part->Init(r, pictureRecord, colour, node);
        // Parent and previous sibling come earlier in pre-order, so both are already constructed.
        // The parent links to its first child, and later children hang on the sibling before them:
        // for a root with childless children 1 and 2, part 0's child is 1 and part 1's sibling is
        // 2.
        if (order[i].previous >= 0) {
            parts_[order[i].previous].sibling = part;
        } else if (order[i].parent >= 0) {
            parts_[order[i].parent].child = part;
        }
    }
    // The part number becomes the initial sort order. The bytes hold its low 8 bits while the sort
    // key holds all of it: part 260 gets byte 4 and key 260.
    for (int32_t i = 0; i < partCount_; ++i) {
        const auto b = static_cast<uint8_t>(i);
        parts_[i].SetSortByte(0, b);
        parts_[i].SetSortByte(1, b);
        parts_[i].SetSortByte(2, 0);
        parts_[i].SetSortByte(3, 0);
        if (QlvSpriteNode* node = parts_[i].GetSpriteNode()) {
            node->SetSortKey(static_cast<uint32_t>(i));
            node->SetSortOrder(b);
        }
    }
    for (uint32_t a = 0; a < animationCount; ++a) {
        new (&players_[playerCount_++]) QlvAnimationPlayer(animations + kAnimationRecord * a);
    }
    return true;
}

// The objects were constructed in raw memory, so their destructors run by hand before it is freed.
// The attachments have a block of their own. Clearing the pointers and counts leaves a repeated
// call nothing to do.
void DrawObjectQlvBase::Release() {
    for (int32_t i = 0; i < attachmentCount_; ++i) {
        attachments_[i].~QlvAttachment();
    }
    if (attachments_ != nullptr) {
        MemFree(attachments_);
    }
    attachments_ = nullptr;
    attachmentCount_ = 0;
    for (int32_t i = 0; i < nodeCount_; ++i) {
        nodes_[i].~QlvSpriteNode();
    }
    for (int32_t i = 0; i < quadCount_; ++i) {
        quads_[i].~QlvSpriteQuad();
    }
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].~QlvPart();
    }
    for (int32_t i = 0; i < playerCount_; ++i) {
        players_[i].~QlvAnimationPlayer();
    }
    if (block_ != nullptr) {
        MemFree(block_);
    }
    block_ = nullptr;
    parts_ = nullptr;
    nodes_ = nullptr;
    quads_ = nullptr;
    colours_ = nullptr;
    players_ = nullptr;
    partCount_ = nodeCount_ = quadCount_ = colourCount_ = playerCount_ = 0;
    current_ = nullptr;
    textureSet_ = nullptr;
    item_ = nullptr;
    heap_ = nullptr;
    time_ = local_ = 0;
}

// Selecting the current animation again returns early and keeps its time, which is why
// PlayAnimation sets the time to 0 itself. Null takes the tracks away from all parts.
void DrawObjectQlvBase::Select(QlvAnimationPlayer* found) {
    if (found != nullptr && found == current_) {
        return;
    }
    if (found != nullptr || current_ != nullptr) {
        SetTime(0);
    }
    current_ = found;
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].SetTrack(found != nullptr ? found->FindTrack(parts_[i].GetNumber()) : nullptr);
    }
}

// Gives 0 when found and 1 when not. A miss also drops the current animation, and among duplicate
// ids the first in table order wins.
int32_t DrawObjectQlvBase::SelectAnimationById(int32_t id) {
    for (int32_t a = 0; a < playerCount_; ++a) {
        if (players_[a].GetId() == id) {
            Select(&players_[a]);
            return 0;
        }
    }
    Select(nullptr);
    return 1;
}

int32_t DrawObjectQlvBase::SelectAnimationByName(const char* name) {
    const uint32_t key = QlvNameHash(name);
    for (int32_t a = 0; a < playerCount_; ++a) {
        if (players_[a].MatchName(name, key)) {
            Select(&players_[a]);
            return 0;
        }
    }
    Select(nullptr);
    return 1;
}

void DrawObjectQlvBase::JumpToEnd() {
    if (current_ != nullptr) {
        SetTime(current_->GetEndFrame());
    }
}

// Gives 1 when the end frame is reached or no animation is selected. A positive start delays
// playback: with start 10, a time_ of 6 holds local_ at 0 and a time_ of 25 makes it 15, which
// already ends an animation whose end frame is 15. time_ itself is not capped here.
int32_t DrawObjectQlvBase::Advance(int32_t start) {
    time_ += speed_ * kTicksPerFrame;
    local_ = time_ - start < 0 ? 0 : time_ - start;
    return current_ != nullptr && local_ < current_->GetEndFrame() ? 0 : 1;
}

int32_t DrawObjectQlvBase::GetAnimationId() const {
    return current_ != nullptr ? current_->GetId() : -1;
}

const char* DrawObjectQlvBase::GetAnimationName() const {
    return current_ != nullptr ? current_->GetName() : nullptr;
}

// Overwrites the current 2D state without a push, so a caller who needs the old state has to push
// first. An unknown name resets the state instead of leaving the previous transform.
void DrawObjectQlvBase::ApplyPartTransformByName(const char* name, uint32_t keep) {
    const QlvPart* part = FindPartByName(name);
    if (part != nullptr) {
        ScreenDraw2D().SetTransform(part->GetDrawnState(), keep);
    } else {
        ScreenDraw2D().ResetTransform();
    }
}

void DrawObjectQlvBase::ApplyPartTransformById(int32_t id, uint32_t keep) {
    const QlvPart* part = FindPartById(id);
    if (part != nullptr) {
        ScreenDraw2D().SetTransform(part->GetDrawnState(), keep);
    } else {
        ScreenDraw2D().ResetTransform();
    }
}

void DrawObjectQlvBase::UpdateChain(QlvPart* part, Draw2DContext& ctx, float frame, int32_t depth) {
    static bool reported = false;
    for (; part != nullptr; part = part->sibling) {
        // Nothing was pushed here, so the return skips the pop; the rest of this chain is left
        // out.
        if (!ctx.PushTransform()) {
            return;
        }
        part->Update(frame, ctx);
        // Masked after the part's own update and before the recursion, so children copy a state
        // already stripped of what this part does not pass on.
        ctx.ApplyKeepMask(part->GetInheritBits(), 0);
        part->Output();
        if (part->child != nullptr) {
            // The root chain runs at depth 1 and uses state 1 if the stack was empty, so depth 31
            // uses the last of the 32 states. From a deeper start the refused push ends the
            // descent earlier.
            if (depth < kMaxUpdateDepth) {
                UpdateChain(part->child, ctx, frame, depth + 1);
            } else if (!reported) {
                std::printf("DrawObjectQlvBase: parts nested deeper than %d are not drawn\n",
                            kMaxUpdateDepth);
                reported = true;
            }
        }
        ctx.PopTransform();
    }
}

void DrawObjectQlvBase::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    if (partCount_ == 0 || ctx.IsDrawSuppressed()) {
        return;
    }
    UpdateChain(&parts_[0], ctx, static_cast<float>(local_), 1);
}

// Replaces all slots; n of 0 or less just clears them. Call it after Build, which releases
// existing slots, and before Attach, which refuses slot numbers outside the count.
void DrawObjectQlvBase::CreateAttachments(int32_t n) {
    for (int32_t i = 0; i < attachmentCount_; ++i) {
        attachments_[i].~QlvAttachment();
    }
    if (attachments_ != nullptr) {
        MemFree(attachments_);
    }
    attachments_ = nullptr;
    attachmentCount_ = 0;
    if (n <= 0) {
        return;
    }
    {
        HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
        attachments_ = static_cast<QlvAttachment*>(
            MemAlloc(sizeof(QlvAttachment) * static_cast<size_t>(n), __FILE__, __LINE__));
    }
    if (attachments_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        Append(new (&attachments_[i]) QlvAttachment);
    }
    attachmentCount_ = n;
}

// Puts the object in the slot and the slot on the part. Null reports a slot out of range or a part
// not found, since AttachByName and AttachById pass their search result straight on.
QlvPart* DrawObjectQlvBase::Attach(int32_t slot, QlvPart* part, AttachedDrawable* object) {
    if (part == nullptr || slot < 0 || slot >= attachmentCount_) {
        return nullptr;
    }
    QlvAttachment& a = attachments_[slot];
    a.SetObject(object);
    part->SetAttachment(&a);
    // Taking the slot out and appending it again moves it to the end of the group, behind what is
    // already there.
    Remove(&a);
    Append(&a);
    return part;
}

QlvPart* DrawObjectQlvBase::AttachByName(int32_t slot, const char* name, AttachedDrawable* object) {
    return Attach(slot, FindPartByName(name), object);
}

QlvPart* DrawObjectQlvBase::AttachById(int32_t slot, int32_t id, AttachedDrawable* object) {
    return Attach(slot, FindPartById(id), object);
}

QlvPart* DrawObjectQlvBase::SetPartModifierByName(const char* name, PartModifier* modifier) {
    QlvPart* part = FindPartByName(name);
    if (part != nullptr) {
        part->SetModifier(modifier);
    }
    return part;
}

QlvPart* DrawObjectQlvBase::SetPartModifierById(int32_t id, PartModifier* modifier) {
    QlvPart* part = FindPartById(id);
    if (part != nullptr) {
        part->SetModifier(modifier);
    }
    return part;
}

QlvPart* DrawObjectQlvBase::FindPartById(int32_t id) const {
    // The parts are stored in pre-order, so array order is the search order.
    for (int32_t i = 0; i < partCount_; ++i) {
        if (parts_[i].GetId() == id) {
            return &parts_[i];
        }
    }
    return nullptr;
}

// Hashes the name once and takes the first match in pre-order, so a later part of the same name is
// not found this way.
QlvPart* DrawObjectQlvBase::FindPartByName(const char* name) const {
    const uint32_t key = QlvNameHash(name);
    for (int32_t i = 0; i < partCount_; ++i) {
        if (parts_[i].MatchName(name, key)) {
            return &parts_[i];
        }
    }
    return nullptr;
}

void DrawObjectQlvBase::CopySortOrderToPriority() {
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].SetSortByte(2, parts_[i].GetSortOrder());
    }
}

void DrawObjectQlvBase::SetSortByte(int32_t n, uint8_t b) {
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].SetSortByte(n, b);
    }
}

// The index counts sprite nodes, not parts: a part without pictures has no node, so node i need
// not belong to part i.
QlvSpriteNode* DrawObjectQlvBase::SpriteNode(int32_t i) const {
    return i >= 0 && i < nodeCount_ ? &nodes_[i] : nullptr;
}
