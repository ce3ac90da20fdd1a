/*
 * Fills one list row from a record by changing child parts found by index, skipping those that are
 * absent. UpdateRow stores the record's value, then picks the unit or object layout by kind. Both
 * layouts write to the same children, so each takes back things the other set, such as a grey
 * name, the number or the icon inside the frame. Object rows also read the current battle state
 * for their label and frame motion.
 */
#include "tarn/if/IfPartsListRow.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

int (*g_matchQuery)() = nullptr;

constexpr float kCell = 18.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF969696u;
constexpr uint32_t kMemberColours[4] = {0xFF988508u, 0xFF0F9808u, 0xFF29A1A6u, 0xFF983B08u};
// Top-left texel corners of the icon cells, indexed by the record's icon. Cells lie 20 apart and
// are 18 wide, so icon 8 at (1, 21) covers (1, 21) to (19, 39). The order is not a plain grid
// walk: the first line skips x = 101.
constexpr float kIconCorners[IfPartsListRow::kIcons][2] = {
    {21, 1},  {41, 1}, {61, 1},  {81, 1},  {121, 1}, {141, 1}, {161, 1},
    {181, 1}, {1, 21}, {21, 21}, {41, 21}, {61, 21}, {81, 21}, {101, 21}};

void drawn(IfParts* p, bool on) {
    if (!p)
        return;
    if (on)
        p->ClearFlag(kIfNoDraw);
    else
        p->SetFlag(kIfNoDraw);
}

// The kind check guards the static_cast: a child of another kind is left alone.
void setText(IfParts* p, const char* text) {
    if (p && p->GetKind() == kIfKindText)
        static_cast<IfPartsTextBase*>(p)->SetText(text ? text : "");
}

IfParts* childOf(IfParts* p, int32_t i) {
    IfNode* n = p ? p->GetChildren().GetAt(i) : nullptr;
    return n ? n->AsParts() : nullptr;
}

const char* text(uint32_t id) {
    const char* t = IfGetText(id);
    return t ? t : "";
}

}  // namespace

void IfSetNetworkMatchQuery(int (*query)()) {
    g_matchQuery = query;
}

// Passes on the owner, sprite and texture with a shifted id; the result is null when allocation
// fails, and the new row is not attached here.
IfParts* IfPartsListRow::CreateSameKind(int16_t idOffset) {
    SvSpriteObject* s = GetSprite();
    return new (std::nothrow) IfPartsListRow(int16_t(GetId() + idOffset), GetOwner(),
                                             s ? s->sprite : nullptr, s ? s->texture : nullptr);
}

IfParts* IfPartsListRow::child(int32_t i) const {
    IfNode* n = GetChildren().GetAt(i);
    return n ? n->AsParts() : nullptr;
}

// SetRowData casts an untyped pointer to this record type, so callers must pass an
// IfListRowRecord. A kind outside -1..2 updates the user value and leaves the children as they
// were.
void IfPartsListRow::UpdateRow(const IfListRowRecord* r) {
    if (!r)
        return;
    SetUserValue(r->value);
    if (r->kind == -1)
        unitRow(*r);
    else if (r->kind >= 0 && r->kind <= 2)
        objectRow(*r);
}

void IfPartsListRow::unitRow(const IfListRowRecord& r) {
    if (IfParts* name = child(0)) {
        setText(name, r.name);
        // Both branches set flag and colour, because the same part may have shown a disabled row
        // before.
        if (r.flags & 4) {
            name->SetFlag(kDisabled);
            name->SetColour(kGrey);
        } else {
            name->ClearFlag(kDisabled);
            name->SetColour(kWhite);
        }
    }
    if (IfParts* mark = child(1)) {
        // Bit 1 wins when both bits are set; with neither, the mark is hidden and its old source
        // rectangle no longer matters.
        if (r.flags & 1)
            mark->SetSourceRect(121, 21, 139, 39);
        else if (r.flags & 2)
            mark->SetSourceRect(141, 21, 159, 39);
        drawn(mark, (r.flags & 3) != 0);
    }
    if (IfParts* colour = child(2)) {
        const bool match = g_matchQuery && g_matchQuery();
        if (match)
            colour->SetColour(r.member >= 0 && r.member < 4 ? kMemberColours[r.member] : 0);
        drawn(colour, match);
    }
    if (IfParts* frame = child(3)) {
        frame->SetAnimation(0);
        const int32_t motion = r.flagByte ? 1 : 0;
        // States 0 and 4 get the same motion before SetState(0) is called; objectRow keeps the
        // same order.
        frame->SetStateMotion(0, motion);
        frame->SetStateMotion(4, motion);
        frame->SetState(0);
        // An icon outside the table leaves the cell as it is.
        IfParts* icon = childOf(frame, 0);
        if (icon && r.icon >= 0 && r.icon < kIcons) {
            const float u = kIconCorners[r.icon][0];
            const float v = kIconCorners[r.icon][1];
            icon->SetSourceRect(u, v, u + kCell, v + kCell);
            drawn(icon, true);
        }
        drawn(childOf(frame, 1), false);
    }
    drawn(child(4), false);
}

void IfPartsListRow::objectRow(const IfListRowRecord& r) {
    drawn(child(2), false);
    IfParts* frame = child(3);
    if (frame) {
        frame->SetAnimation(10);
        drawn(childOf(frame, 0), false);
        drawn(childOf(frame, 1), true);
    }
    const BmBattleInfo* info = BmGetBattleInfo();
    const BmInfluenceInfo* active = BmGetActiveInfluenceInfo();
    // The relation falls back to 0 without battle info or an active influence. The side byte is
    // read as signed, so 255 means side -1.
    const int32_t relation =
        info && active ? info->GetSideRelation(active->side, int8_t(r.flagByte)) : 0;
    const int32_t phase = BmGetActiveBattlePhase();
    char label[256] = {};
    // Relations 1..3 count down from the base id (relation 1 gives 703040003), while kinds 0..2
    // count up from it.
    if (relation >= 1 && relation <= 3)
        std::snprintf(label, sizeof label, "%s", text(703040004u - uint32_t(relation)));
    if (frame) {
        // Relations 1 and 2 react to the phase in opposite ways: at phase 0 relation 1 gets motion
        // 1 and relation 2 motion 0. Relation 0 leaves -1, which keeps the frame's earlier
        // motions.
        int32_t motion = -1;
        if (relation == 3)
            motion = 2;
        else if (relation == 2)
            motion = phase != 0 ? 1 : 0;
        else if (relation == 1)
            motion = phase == 0 ? 1 : 0;
        if (motion >= 0) {
            frame->SetStateMotion(0, motion);
            frame->SetStateMotion(4, motion);
        }
        frame->SetState(0);
    }
    static const int32_t kKindMotions[3] = {2, 0, 1};
    const size_t used = std::strlen(label);
    // Appends the kind text behind the relation text, bounded by the space left in the buffer.
    std::snprintf(label + used, sizeof label - used, "%s", text(703040004u + uint32_t(r.kind)));
    if (IfParts* name = child(0)) {
        setText(name, label);
        name->ClearFlag(kDisabled);
        name->SetColour(kWhite);
    }
    if (IfParts* mark = frame ? childOf(frame, 1) : nullptr)
        mark->SetAnimation(mark->GetAnimation(), kKindMotions[r.kind]);
    if (IfParts* number = child(4)) {
        const char digit[2] = {char('1' + r.digit), '\0'};
        setText(number, digit);
        drawn(number, true);
    }
}
