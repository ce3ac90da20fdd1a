/*
 * Holds a product's tree of parts, finds parts in it by id and fills it from a binary layout.
 * SetRoot has to succeed before BuildFromLayout, which refuses to work without a root. The layout
 * is checked as a whole by IfLayoutCheck before a part is made, and the building code relies on
 * the ranges proved there. Building takes two passes over the records: the first makes the parts,
 * the second links them to their parents and applies position, scene, flags and state.
 */
#include "tarn/if/IfProduct.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "tarn/if/IfFindPass.h"
#include "tarn/if/IfLayout.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfServer.h"
#include "tarn/yq/YqLog.h"

// A product takes one root: a second call returns 0 and keeps the first. With a null root the
// server is asked to make one for idCount_ ids.
int IfProduct::SetRoot(IfParts* root) {
    if (root_)
        return 0;
    if (!root) {
        IfServer* server = IfServer::GetInstance();
        root = server ? server->CreateRoot(this, idCount_) : nullptr;
    }
    if (!root)
        return 0;
    root_ = root;
    // Product and root carry the same serial, taken anew for each root that is set.
    const int32_t serial = IfServer::NextSerial();
    root_->SetOwnerSerial(serial);
    serial_ = serial;
    return 1;
}

IfParts* IfProduct::GetParts(int32_t id) {
    if (!root_)
        return nullptr;
    IfServer* server = IfServer::GetInstance();
    const int32_t base = root_->GetId();
    // Slots follow the root's id: with a root id of 300, part 5 is looked up in slot 306. Ids
    // outside 0 to idCount_ go straight to the walk.
    if (server && id >= 0 && base >= 0 && id <= idCount_) {
        // A slot is trusted only while it holds this product's part of that id: a cleared
        // cache (another manager's end) falls back to the walk.
        IfParts* p = server->GetCache(base + 1 + id);
        // A released part counts as absent, and the walk is not tried for it.
        if (p && p->GetOwner() == this && p->GetId() == id)
            return p->HasFlag(kIfReleased) ? nullptr : p;
    }
    IfFindPass find{int16_t(id)};
    root_->Accept(&find);
    return find.GetFound();
}

namespace {

// Reverses the byte order, 0x11223344 becoming 0x44332211; the records hold their colours the
// other way round from SetColour's word.
uint32_t swapBytes(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

IfLayoutRecord recordAt(const uint8_t* data, int32_t i) {
    IfLayoutRecord r;
    // Copied out, since the layout bytes need not be aligned for the record type. The caller keeps
    // i below the record count.
    std::memcpy(&r, data + sizeof(IfLayoutHeader) + size_t(i) * sizeof(IfLayoutRecord), sizeof(r));
    return r;
}

}  // namespace

// Returns null for a usable layout, else the reason for the refusal. The order of the tests
// matters: the count is bounded before it is multiplied, and the records are known to fit before
// one is read.
const char* IfLayoutCheck(const void* layout, size_t size, int32_t tableCount) {
    if (!layout || size < sizeof(IfLayoutHeader))
        return "no header";
    IfLayoutHeader h;
    std::memcpy(&h, layout, sizeof(h));
    if (h.count < 0 || h.count > kIfLayoutMaxRecords)
        return "record count outside 0-256";
    const size_t strings = sizeof(IfLayoutHeader) + size_t(h.count) * sizeof(IfLayoutRecord);
    if (strings > size)
        return "records past the end";
    const auto* data = static_cast<const uint8_t*>(layout);
    const size_t area = size - strings;
    for (int32_t i = 0; i < h.count; ++i) {
        const IfLayoutRecord r = recordAt(data, i);
        // The id later indexes recordOfId, which has one entry for each value allowed here.
        if (r.id < 0 || r.id > kIfLayoutMaxId)
            return "part id outside 0-254";
        // -1 means no sprite. With tableCount 0 it is the only index that passes.
        if (r.spriteIndex != -1 && (r.spriteIndex < 0 || r.spriteIndex >= tableCount))
            return "sprite index outside the tables";
        if (r.childCount < 0 || r.childCount > kIfLayoutMaxChildren)
            return "child count outside 0-256";
        if (r.kind == kIfKindText && r.textOffset != -1) {
            // The sign is tested before the cast, which would turn a negative offset into a huge
            // one.
            if (r.textOffset < 0 || size_t(r.textOffset) >= area)
                return "text offset outside the string area";
            // The terminator must lie inside the string area, as SetText later runs strlen on this
            // text. With an area of 10 bytes and offset 7, the last 3 bytes are searched.
            if (!std::memchr(data + strings + size_t(r.textOffset), 0, area - size_t(r.textOffset)))
                return "text runs past the end";
        }
    }
    return nullptr;
}

int IfProduct::BuildFromLayout(IfPartsFactory* factory, const void* layout, uint32_t size,
                               SvSprite* const* spriteTable, SvObject* const* textureTable,
                               int32_t tableCount) {
    // A missing table counts as empty, so a record that names a sprite makes the check refuse the
    // layout.
    if (!spriteTable || !textureTable)
        tableCount = 0;
    if (const char* why = IfLayoutCheck(layout, size, tableCount)) {
        YqPrintWarning("Interface-Create: layout refused: %s.", why);
        return 0;
    }
    if (!factory || !root_) {
        YqPrintWarning("Interface-Create: no factory or root.");
        return 0;
    }
    const auto* data = static_cast<const uint8_t*>(layout);
    IfLayoutHeader h;
    std::memcpy(&h, data, sizeof(h));
    // made is indexed by record and stays null where no part was made; recordOfId leads from a
    // part id to its record, -1 for none. If an id occurs twice, the later record is the one
    // found.
    IfParts* made[kIfLayoutMaxRecords] = {};
    int32_t recordOfId[kIfLayoutMaxId + 1];
    for (int32_t& r : recordOfId)
        r = -1;
    const char* strings =
        reinterpret_cast<const char*>(data + sizeof(IfLayoutHeader) + size_t(h.count) * 112u);

    // All parts are made before any is linked, so a record may name a parent that comes after it.
    for (int32_t i = 0; i < h.count; ++i) {
        const IfLayoutRecord r = recordAt(data, i);
        IfPartsDesc desc{int16_t(r.id), this, nullptr, nullptr, 0};
        if (r.spriteIndex != -1) {
            desc.sprite = spriteTable[r.spriteIndex];
            desc.texture = textureTable[r.spriteIndex];
            // The table entry itself may be null, and the word is then 0 as for a record without a
            // sprite.
            desc.word = desc.sprite ? 100 : 0;
        }
        IfParts* p = nullptr;
        // valueA and valueB change meaning with the kind: width and height for sprites and
        // numbers, while valueB is the row step of a row list and the row height of a scroll list.
        switch (r.kind) {
            case kIfKindRoot:
                // The root record reuses the product's root instead of making a part.
                p = root_;
                break;
            case kIfKindSprite:
                if ((p = factory->Create(1, desc))) {
                    p->SetWidth(float(r.valueA));
                    p->SetHeight(float(r.valueB));
                    p->SetColour(swapBytes(r.colour));
                }
                break;
            case kIfKindNumber:
                if ((p = factory->Create(2, desc))) {
                    if (auto* n = dynamic_cast<IfPartsNumber*>(p)) {
                        for (int32_t j = 0; j < r.childCount; ++j)
                            n->SetDigitEntry(j, IfLayoutChildCode(r.firstChildCode, j));
                        n->SetFormat(5, 0, 99999, 6, r.scene);
                    }
                    p->SetWidth(float(r.valueA));
                    p->SetHeight(float(r.valueB));
                }
                break;
            case kIfKindText:
                if ((p = factory->Create(3, desc)))
                    if (auto* t = dynamic_cast<IfPartsTextBase*>(p)) {
                        if (r.textOffset != -1)
                            t->SetText(strings + r.textOffset);
                        // Comes after the layout's own string, so a text from the packs replaces
                        // it, and the string stays when the packs are not available.
                        if (r.textId != 0)
                            t->SetTextId(uint32_t(r.textId));
                    }
                break;
            case kIfKindListGroup:
                if ((p = factory->Create(4, desc)))
                    if (auto* l = dynamic_cast<IfPartsRowList*>(p)) {
                        l->SetRowStep(r.valueB);
                        for (int32_t j = 0; j < r.childCount; ++j)
                            l->SetRowKey(j, IfLayoutChildCode(r.firstChildCode, j));
                        l->SetRowCount(r.childCount);
                    }
                break;
            case kIfKindGauge:
                if ((p = factory->Create(7, desc))) {
                    p->SetHeight(float(r.valueB));
                    p->SetColour(swapBytes(r.colour));
                }
                break;
            case kIfKindButton:
                p = factory->Create(5, desc);
                break;
            case kIfKindScrollList:
                if ((p = factory->Create(12, desc)))
                    if (auto* s = dynamic_cast<IfPartsScrollList*>(p)) {
                        // Makes the inner list and bar that are set up below; each is tested for
                        // null before use.
                        s->CreateParts(factory);
                        s->SetAnimation(r.scene);
                        s->SetRowHeight(r.valueB);
                        if (IfPartsRowList* l = s->GetList()) {
                            for (int32_t j = 0; j < r.childCount; ++j)
                                l->SetRowKey(j, IfLayoutChildCode(r.firstChildCode, j));
                            l->SetRowCount(r.childCount);
                            l->SetAnimation(r.scene);
                            l->SetFlag(r.flags);
                            for (int k = 0; k < 7; ++k)
                                l->SetStateMotion(k, r.stateMotion[k]);
                            l->SetState(0);
                        }
                        if (IfPartsScrollBar* b = s->GetScrollBar()) {
                            b->SetVisible(r.childCount);
                            // The total starts at twice the visible rows: 8 rows give visible 8
                            // and total 16, and with a row height of 40 the length is 320.
                            b->SetTotal(2 * r.childCount);
                            b->SetAnimation(r.scrollBarScene);
                            b->SetThumbScene(r.thumbScene);
                            b->SetTrackNodes(r.trackNodes[0], r.trackNodes[1]);
                            // Saturated: a record's value times its count may pass 32 bits.
                            const int64_t length = int64_t(r.valueB) * r.childCount;
                            b->SetLength(
                                int32_t(std::clamp<int64_t>(length, INT32_MIN, INT32_MAX)));
                            b->SetPosition(190.0f, 0.0f, 2.0f);
                            b->SetStep(5, 0, 2);
                        }
                    }
                break;
            default:
                break;  // kinds 9-13 and others: nothing is made
        }
        made[i] = p;
        recordOfId[r.id] = i;
    }

    for (int32_t i = 0; i < h.count; ++i) {
        IfParts* p = made[i];
        // Children that name such a record's id as parent get the warning below.
        if (!p)
            continue;
        const IfLayoutRecord r = recordAt(data, i);
        if (r.id == h.mainId)
            main_ = p;
        p->SetPosition(float(r.x), float(r.y), float(r.z));
        if (p != root_) {
            // -1 hangs the part under the root; any other negative parent id leaves it unattached
            // without a warning.
            if (r.parentId == -1) {
                p->Attach(root_, 0, 0);
            } else if (r.parentId >= 0) {
                // IfLayoutCheck does not look at parentId, so it is bounded here before it indexes
                // the table.
                const int32_t at = r.parentId <= kIfLayoutMaxId ? recordOfId[r.parentId] : -1;
                IfParts* parent = at >= 0 ? made[at] : nullptr;
                // A missing parent or the part itself is only warned about: the part stays
                // unlinked, still gets its settings, and the build goes on.
                if (!parent || parent == p) {
                    YqPrintWarning(
                        "Interface-Create: 指定の親部品が存在しません。PartsId:%d, ParentId:%d",
                        int(r.id), int(r.parentId));
                } else if (parent->GetKind() == kIfKindScrollList) {
                    auto* s = dynamic_cast<IfPartsScrollList*>(parent);
                    // Children of a scroll list go under its inner row list, or under the scroll
                    // list itself when it has none.
                    IfNode* list = s && s->GetList() ? static_cast<IfNode*>(s->GetList()) : parent;
                    if (!IfIsInSubtree(p, list)) {
                        // Taken from its old parent first, so that it is never in two child lists.
                        if (p->GetParent())
                            p->GetParent()->RemoveChild(p);
                        list->AddChild(p);
                        p->SetFlag(kIfDirty);
                    }
                } else {
                    p->Attach(parent, r.locatorKey, 0);
                }
            }
        }
        p->SetAnimation(r.scene);
        p->SetFlag(r.flags);
        if (p != root_)
            for (int k = 0; k < 7; ++k)
                p->SetStateMotion(k, r.stateMotion[k]);
        // Set last, when the scene, flags and state motions are in place.
        p->SetState(0);
    }
    return 1;
}
