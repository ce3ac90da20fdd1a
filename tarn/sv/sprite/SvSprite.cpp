/*
 * Serves scene, motion and node data from one of two sources. A sprite bound to a chunk reads that
 * chunk's records; one built in code reads scenes_, filled by AddScene and then, for an existing
 * scene, by AddMotion and SetNode. Whether data_.data is set selects the source in the getters,
 * and AddScene refuses once it is, so bound data and built scenes do not mix.
 */
#include "tarn/sv/sprite/SvSprite.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvError.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvGraphicsHeap.h"

SvSprite::SvSprite() : SvObject(Unmanaged{}) {
    SetTag("HSPR");
}

SvSprite::SvSprite(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HSPR");
    if (IsFailed() || !container || !SvSpriteData::Bind(&data_, container)) {
        // Wipes whatever a failed bind left behind, so the getters see no chunk data and fall back
        // to the empty scene list.
        data_ = {};
        SvReportObjectError(3, 143);
        flags |= kSvObjectFailed;
        return;
    }
    countdown = 0;
    flags |= kSvObjectCreated;
}

SvSprite::~SvSprite() {
    // Each scene's four arrays share one block, so a single free per scene releases them all.
    for (int i = 0; i < sceneCount_; ++i)
        SvGraphicsHeapFree(scenes_[i].block);
}

int SvSprite::AddScene(int nodeCount) {
    // The limit on nodeCount also bounds the 32-bit size computed below. Zero nodes is accepted
    // and gives an empty scene.
    if (data_.data || sceneCount_ >= kMaxScenes || nodeCount < 0 || nodeCount > 4096)
        return -1;
    const uint32_t n = uint32_t(nodeCount);
    const uint32_t bytes =
        n * (uint32_t(sizeof(SvSpriteAnim)) + kSvSpriteNodeDataWords * 4u + 4u + 4u);
    void* block = SvGraphicsHeapAlloc(bytes);
    if (!block)
        return -1;
    std::memset(block, 0, bytes ? bytes : 1);
    Scene& s = scenes_[sceneCount_];
    s = {};
    s.block = block;
    s.nodeCount = nodeCount;
    // Carves the block into anims, node data, flags and ids, in that order. The sizes stepped over
    // here must match the sum used for the allocation.
    auto* p = static_cast<uint8_t*>(block);
    s.anims = reinterpret_cast<SvSpriteAnim*>(p);
    p += n * sizeof(SvSpriteAnim);
    s.nodeData = reinterpret_cast<uint32_t*>(p);
    p += n * kSvSpriteNodeDataWords * 4u;
    s.flags = reinterpret_cast<uint32_t*>(p);
    p += n * 4u;
    s.ids = reinterpret_cast<uint32_t*>(p);
    for (uint32_t i = 0; i < n; ++i) {
        s.nodeData[i * kSvSpriteNodeDataWords + 2] = i;  // its own parent: a top node
        // A node has no size until SetNode gives it one; its colours start as opaque white.
        s.anims[i].sx = s.anims[i].sy = 0.0f;
        s.anims[i].corners[0] = s.anims[i].corners[1] = 0xFFFFFFFFu;
        s.anims[i].corners[2] = s.anims[i].corners[3] = 0xFFFFFFFFu;
        s.anims[i].colour = 0xFFFFFFFFu;
        s.flags[i] = kSvSpriteTranslate;
    }
    // The count grows only once the scene is complete, so an early return leaves the list
    // unchanged. The old count is the new scene's index: 0 for the first.
    return sceneCount_++;
}

// Returns the motion's index within its scene. The frames are stored as given, with no check that
// start comes before end.
int SvSprite::AddMotion(int index, float start, float end) {
    if (index < 0 || index >= sceneCount_)
        return -1;
    Scene& s = scenes_[index];
    if (s.motionCount >= kMaxMotions)
        return -1;
    s.motions[s.motionCount] = {start, end};
    return s.motionCount++;
}

int SvSprite::SetNode(int index, int node, uint32_t id, int parent, float x, float y, float width,
                      float height, uint32_t colour) {
    if (index < 0 || index >= sceneCount_)
        return 0;
    Scene& s = scenes_[index];
    if (node < 0 || node >= s.nodeCount)
        return 0;
    const auto i = size_t(node);
    s.ids[i] = id;
    // A node's parent must come before it; anything else makes it a top node.
    s.nodeData[i * kSvSpriteNodeDataWords + 2] =
        parent >= 0 && parent < node ? uint32_t(parent) : uint32_t(node);
    s.anims[i].tx = x;
    s.anims[i].ty = y;
    s.anims[i].sx = width;
    s.anims[i].sy = height;
    s.anims[i].colour = colour;
    // Children keep their parent's translation and colour; top nodes start from the instance.
    s.flags[i] = kSvSpriteTranslate;
    // This repeats the test used for the parent index, and the two must stay in step. For node 5,
    // parent 2 is stored and sets the keep flags; parent 5, 7 or -1 stores 5 itself and leaves
    // only kSvSpriteTranslate.
    if (parent >= 0 && parent < node)
        s.flags[i] |= kSvSpriteKeepTranslation | kSvSpriteKeepColour;
    return 1;
}

int SvSprite::GetSceneCount() const {
    if (data_.data)
        return IsCreated() ? int(guest::toHost<SvSpriteHeader>(data_.data.address())->sceneCount)
                           : 0;
    return sceneCount_;
}

// This and GetMotion look only at chunk data, never at scenes_, so the getters below test
// data_.data before they call them.
const SvSpriteScene* SvSprite::GetScene(int index) const {
    return IsCreated() ? SvSpriteData::GetScene(data_.data.get(), index) : nullptr;
}

const SvSpriteMotion* SvSprite::GetMotion(int index, int motion) const {
    return IsCreated() ? SvSpriteData::GetMotion(data_.data.get(), index, motion) : nullptr;
}

int SvSprite::GetMotionCount(int index) const {
    if (data_.data) {
        const SvSpriteScene* e = GetScene(index);
        return e ? int(e->motionCount) : 0;
    }
    const Scene* s = scene(index);
    return s ? s->motionCount : 0;
}

// An unknown scene or motion gives 0.0, which looks the same as a motion that starts at frame 0;
// GetMotionCount tells the two apart.
float SvSprite::GetMotionStartFrame(int index, int motion) const {
    if (data_.data) {
        const SvSpriteMotion* m = GetMotion(index, motion);
        return m ? m->start : 0.0f;
    }
    const Scene* s = scene(index);
    return s && motion >= 0 && motion < s->motionCount ? s->motions[motion].start : 0.0f;
}

float SvSprite::GetMotionLastFrame(int index, int motion) const {
    if (data_.data) {
        const SvSpriteMotion* m = GetMotion(index, motion);
        return m ? m->end : 0.0f;
    }
    const Scene* s = scene(index);
    return s && motion >= 0 && motion < s->motionCount ? s->motions[motion].end : 0.0f;
}

int SvSprite::GetNodeCount(int index) const {
    if (data_.data) {
        const SvSpriteScene* e = GetScene(index);
        return e ? int(e->nodeCount) : 0;
    }
    const Scene* s = scene(index);
    return s ? s->nodeCount : 0;
}

int SvSprite::FindNodeIndex(int index, uint32_t id) const {
    if (data_.data)
        return IsCreated() ? SvSpriteData::FindNode(data_.data.get(), index, id) : -1;
    const Scene* s = scene(index);
    if (!s)
        return -1;
    // With duplicate ids the lowest index wins. Ids start at 0, so a search for 0 also finds a
    // node that SetNode has not touched yet.
    for (int i = 0; i < s->nodeCount; ++i)
        if (s->ids[i] == id)
            return i;
    return -1;
}

// Null means an unknown scene or, for chunk data, also one without nodes. For a scene built in
// code the pointer leads into its block and is valid only while the sprite lives.
const SvSpriteAnim* SvSprite::GetAnims(int index) const {
    if (data_.data) {
        const SvSpriteScene* e = GetScene(index);
        return e && e->nodeCount ? e->values.get() : nullptr;
    }
    const Scene* s = scene(index);
    return s ? s->anims : nullptr;
}

// Each node takes kSvSpriteNodeDataWords words, so node i starts at i times that; in scenes built
// in code, word 2 holds the parent index, equal to i for a top node.
const uint32_t* SvSprite::GetNodeData(int index) const {
    if (data_.data) {
        const SvSpriteScene* e = GetScene(index);
        return e && e->nodeCount ? reinterpret_cast<const uint32_t*>(e->parts.get()) : nullptr;
    }
    const Scene* s = scene(index);
    return s ? s->nodeData : nullptr;
}

const uint32_t* SvSprite::GetNodeFlags(int index) const {
    if (data_.data) {
        const SvSpriteScene* e = GetScene(index);
        return e && e->nodeCount ? e->flags.get() : nullptr;
    }
    const Scene* s = scene(index);
    return s ? s->flags : nullptr;
}

// Gives the largest node count of any single scene, not the sum: scenes of 3, 7 and 5 nodes give
// 7, and no scenes give 0.
int SvSprite::GetMaxNodeCount() const {
    if (data_.data)
        return IsCreated() ? SvSpriteData::GetMaxNodeCount(data_.data.get()) : 0;
    int n = 0;
    for (int i = 0; i < sceneCount_; ++i)
        n = scenes_[i].nodeCount > n ? scenes_[i].nodeCount : n;
    return n;
}

void SvLinkSpriteObjects() {
    wj_multimodel::SetPartMaker(wj_multimodel::kSprites, [](SvChunkHeader* c) -> SvObject* {
        // Null comes back only when memory runs out. Bad data still yields an object, marked as
        // failed, so whoever receives it has to check IsFailed as well.
        return new (std::nothrow) SvSprite(c);
    });
}
