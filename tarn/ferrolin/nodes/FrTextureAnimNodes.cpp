/*
 * Steps an element through textures, texture entries or atlas cells over time and writes the
 * current one into the shared element block. Bad parameters set kFailed, after which the update
 * methods return 0 early. OnStart charges time that has already passed to the first frame, and
 * OnUpdate spends its step in a loop, so one long step can cross several frames and still keep the
 * remainder. Results go out through show and showRect, which is where model elements and other
 * elements part ways.
 */
#include "tarn/ferrolin/nodes/FrTextureAnimNodes.h"

#include <cmath>

#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Lower bound for a period and for the summed time of a key list. It keeps the catch-up loops from
// taking a huge number of turns and fmod from dividing by almost zero.
constexpr float kMinPeriod = 0.0001f;

// A count of zero or less gives 0 without calling SvRandInt.
int32_t randInt(int32_t n) {
    return n > 0 ? int32_t(SvRandInt(uint32_t(n))) : 0;
}

// The random start cell of a cell mode (N cells from S to E).
int32_t randomCell(int32_t mode, int32_t n, int32_t s, int32_t e) {
    // Modes 0 and 3 pick from a plain span; modes 1 and 2 pick from a span that runs over the end
    // of the atlas. With n = 8, s = 6, e = 1, mode 1 asks for 1 - 6 + 8 + 1 = 4 choices from 6 up,
    // and the last line folds 8 and 9 back to cells 0 and 1.
    int32_t c = s;
    switch (mode) {
        case 0:
            c = s + randInt(e - s + 1);
            break;
        case 1:
            c = s + randInt(e - s + n + 1);
            break;
        case 2:
            c = e + randInt(s + n - e + 1);
            break;
        case 3:
            c = e + randInt(s - e + 1);
            break;
        default:
            return s;
    }
    return (mode == 1 || mode == 2) && c >= n ? c - n : c;
}

}  // namespace

// The output order is left, top, right, bottom. Cell 5 on a 4 x 2 atlas is column 1, row 1 and
// gives 0.25, 0.5, 0.5, 1. A negative cell or no columns gives the whole texture, which also
// avoids dividing by zero. The cell has no upper check, so callers must keep it below columns *
// rows.
void FrAtlasCellRect(int32_t cell, int32_t columns, int32_t rows, float out[4]) {
    if (rows <= 0)
        rows = columns;
    if (columns <= 0 || cell < 0) {
        out[0] = out[1] = 0.0f;
        out[2] = out[3] = 1.0f;
        return;
    }
    const int32_t col = cell % columns, row = cell / columns;
    out[0] = float(col) / float(columns);
    out[2] = float(col + 1) / float(columns);
    out[1] = float(row) / float(rows);
    out[3] = float(row + 1) / float(rows);
}

// A negative entry leaves the element's entry as it is, and a null rect leaves its rectangle
// alone. For a model element the holder is told as well, but the block is still updated so that it
// agrees with what the holder shows.
void FrTextureNode::show(const SvTexture* texture, int32_t entry, const float* rect) {
    FrElementBlock* b = elementBlock;
    if (!b)
        return;
    if (b->kind == 0 && b->kindObject) {
        auto* holder = static_cast<FrModelHolder*>(b->kindObject);
        holder->SetTexture(const_cast<SvTexture*>(texture));
        b->texture = texture;
        if (entry >= 0)
            b->textureEntry = entry;
    } else {
        b->texture = texture;
        if (entry >= 0)
            b->textureEntry = entry;
    }
    if (rect)
        showRect(rect);
}

void FrTextureNode::showRect(const float* rect) {
    FrElementBlock* b = elementBlock;
    if (!b)
        return;
    // A model element takes just the left and top values as its scroll; the size of the rectangle
    // is dropped.
    if (b->kind == 0 && b->kindObject)
        static_cast<FrModelHolder*>(b->kindObject)->SetScrollAll(rect[0], rect[1]);
    else
        for (int i = 0; i < 4; ++i)
            b->uv[i] = rect[i];
}

// ---- Key classes ----

FrTextureKeyNode::FrTextureKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                   const FrNodeDef* d)
    : FrTextureKeyNode(c, e, el, d, 0) {}

FrTextureKeyNode::FrTextureKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                   const FrNodeDef* d, int32_t kind)
    : FrTextureNode(c, e, el, d), kind_(kind), loopCell_(1), timeCell_(kind == 0 ? 2 : 3) {
    const FrRecordList keys = FrCellList(params, 0);
    // An empty list must fail here, because load reads a record without checking the count. Kind 0
    // also refuses elements with flag 0x20.
    if (keys.count == 0 || (kind == 0 && el && (el->flags & 0x20))) {
        flags |= kFailed;
        return;
    }
    keyIndex = kind != 0 && FrCellInt(params, 2) == 1 ? randInt(int32_t(keys.count)) : 0;
}

// Loads the key at keyIndex, restarts timeLeft from it and returns 1 if the key has a time. Kind 0
// needs just an index in range, while the other kinds also need a texture that has the entry. Kind
// 2 stores its rectangle without showing it; OnUpdate writes it out.
int32_t FrTextureKeyNode::load() {
    const FrRecordList keys = FrCellList(params, 0);
    const uint32_t k = keys.Record(uint32_t(keyIndex));
    timeLeft = FrCellFloat(k, 0);
    const int32_t index = FrCellInt(k, 1);
    const SvTexture* t = FrElementTextureAt(this, index);
    const int32_t entry = kind_ == 0 ? 0 : FrCellInt(k, 2);
    if (index < 0 || index >= FrElementTextureCount(this) ||
        (kind_ != 0 && (!t || entry < 0 || entry >= FrTextureEntryCount(t)))) {
        flags |= kFailed;
        return 0;
    }
    if (kind_ == 2)
        FrAtlasCellRect(FrCellInt(k, 5), FrCellInt(k, 3), FrCellInt(k, 4), rect);
    show(t, entry, nullptr);
    flags &= ~kFailed;
    return timeLeft != 0.0f ? 1 : 0;
}

int32_t FrTextureKeyNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    load();
    const float t = GetTimeByKind(FrCellInt(params, timeCell_));
    pending = t;
    // When looping, whole rounds are removed from the start time so that OnUpdate need not walk
    // them. With keys totalling 3 and a start time of 7.5, pending becomes 1.5. A total below
    // kMinPeriod is left alone.
    if (FrCellInt(params, loopCell_)) {
        const FrRecordList keys = FrCellList(params, 0);
        float sum = 0.0f;
        for (uint32_t i = 0; i < keys.count; ++i)
            sum += FrCellFloat(keys.Record(i), 0);
        if (t > sum && sum >= kMinPeriod)
            pending = std::fmod(t, sum);
    }
    flags |= kRunning;
    return 1;
}

int32_t FrTextureKeyNode::OnUpdate(SvMatrix*, float s) {
    if (flags & (kFailed | kFrFinished))
        return 0;
    const FrRecordList keys = FrCellList(params, 0);
    const int32_t begin = keyIndex;
    bool timed = false;
    // Spends pending on the keys. With key times 2 and 3 and pending 2.5, the first key uses 2,
    // the second is loaded, and its timeLeft ends as 2.5 after the remaining 0.5 is taken off.
    // Without looping the last key stays shown and the node finishes.
    while (pending >= timeLeft) {
        int32_t next = keyIndex + 1;
        if (uint32_t(next) >= keys.count) {
            if (!FrCellInt(params, loopCell_)) {
                flags |= kFrFinished;
                return 1;
            }
            next = 0;
        }
        pending -= timeLeft;
        keyIndex = next;
        timed |= load() != 0;
        if (flags & kFailed)
            return 0;
        if (keyIndex == begin && !timed) {
            flags |= kFailed;  // keys without time would spin
            return 0;
        }
    }
    timeLeft -= pending;
    // This step is kept for the next update, so the first update spends the start time set by
    // OnStart.
    pending = s;
    if (kind_ == 2)
        showRect(rect);
    return 1;
}

// Keeps writing the last cell's rectangle for as long as the element is visible.
int32_t FrTextureCellKeyNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (IsVisible())
        showRect(rect);
    return 1;
}

// ---- 254 ----

FrTextureCellAnimNode::FrTextureCellAnimNode(FrEffectContext* c, FrEntityBlock* e,
                                             FrElementBlock* el, const FrNodeDef* d)
    : FrTextureNode(c, e, el, d) {
    const int32_t count = FrElementTextureCount(this);
    columns = FrCellInt(params, 1);
    rows = FrCellInt(params, 2);
    if (rows == 0)
        rows = columns;
    // Zero cells makes the range checks on s and en below fail, so a bad grid needs no test of its
    // own.
    cellCount = columns > 0 && rows > 0 ? columns * rows : 0;
    const int32_t index = FrCellInt(params, 3), entry = FrCellInt(params, 4);
    const int32_t s = FrCellInt(params, 5), en = FrCellInt(params, 6);
    texture = FrElementTextureAt(this, index);
    // The period test is written as a negated >= so that a NaN period fails too.
    if (count <= 0 || index < 0 || index >= count || s < 0 || s >= cellCount || en < 0 ||
        en >= cellCount || !texture || entry < 0 || entry >= FrTextureEntryCount(texture) ||
        !(FrCellFloat(params, 0) >= kMinPeriod)) {
        flags |= kFailed;
        return;
    }
    // Cell 8 equal to 1 steps backwards. Modes 1 and 2 are the ones that wrap around the atlas:
    // forwards when the start lies after the end, backwards when it lies before it. Equal cells
    // give mode 4, which holds still.
    if (s == en)
        mode = 4;
    else if (FrCellInt(params, 8) == 1)
        mode = s < en ? 2 : 3;
    else
        mode = s < en ? 0 : 1;
    cell = FrCellInt(params, 9) == 1 ? randomCell(mode, cellCount, s, en) : s;
}

void FrTextureCellAnimNode::apply() {
    // The extra 0.0001 works against the <= in OnUpdate: with a period of 1 and steps of 1, the
    // first update leaves 0.0001 and the second one moves on.
    timer = FrCellFloat(params, 0) + 0.0001f;
    FrAtlasCellRect(cell, columns, rows, rect);
    show(texture, FrCellInt(params, 4), rect);
    flags &= ~kFailed;
}

int32_t FrTextureCellAnimNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    apply();
    // The timer may go below zero here; OnUpdate then adds the overdue time to its step and skips
    // the cells that were missed.
    timer -= GetLocalTime();
    return 1;
}

int32_t FrTextureCellAnimNode::OnUpdate(SvMatrix*, float s) {
    if (flags & (kFailed | kFrFinished))
        return 0;
    const bool loop = FrCellInt(params, 7) != 0;
    const int32_t start = FrCellInt(params, 5), end = FrCellInt(params, 6);
    while (timer <= s) {
        // Takes one step in the chosen direction, with -1 standing for the end of a run that does
        // not loop. In mode 2 with 8 cells, start 1 and end 6, the order is 1, 0, 7, 6 and then 1
        // again or the end.
        int32_t c = cell;
        switch (mode) {
            case 0:
                ++c;
                if (c > end || c >= cellCount)
                    c = loop ? start : -1;
                break;
            case 1:
                ++c;
                if (c == end + 1)
                    c = loop ? start : -1;
                else if (c >= cellCount)
                    c = 0;
                break;
            case 2:
                --c;
                if (c == end - 1)
                    c = loop ? start : -1;
                else if (c < 0)
                    c = cellCount - 1;
                break;
            case 3:
                --c;
                if (c < end)
                    c = loop ? start : -1;
                break;
            default:
                return 1;  // still
        }
        if (c < 0) {
            flags |= kFrFinished;
            return 1;
        }
        cell = c;
        // apply restarts the timer, so the old value is saved first; subtracting it leaves the
        // part of the step that belongs to the new cell.
        const float old = timer;
        apply();
        s -= old;
    }
    timer -= s;
    return 1;
}

int32_t FrTextureCellAnimNode::OnUpdateAfterEnd(SvMatrix*, float) {
    // Once hidden, the node goes back to the whole texture and the start cell.
    if (!IsVisible()) {
        rect[0] = rect[1] = 0.0f;
        rect[2] = rect[3] = 1.0f;
        cell = FrCellInt(params, 5);
    }
    return 1;
}

int32_t FrTextureCellAnimNode::OnUpdateCommon(SvMatrix*, float) {
    if (!(flags & kFailed))
        showRect(rect);
    return 1;
}

// ---- 253 ----

FrTextureEntryAnimNode::FrTextureEntryAnimNode(FrEffectContext* c, FrEntityBlock* e,
                                               FrElementBlock* el, const FrNodeDef* d)
    : FrTextureNode(c, e, el, d) {
    textureCount = FrElementTextureCount(this);
    const int32_t first = FrCellInt(params, 1), firstEntry = FrCellInt(params, 2);
    const int32_t last = FrCellInt(params, 3), lastEntry = FrCellInt(params, 4);
    // Textures must run upwards inside the list, and within a single texture the entries must too.
    if (first < 0 || last < first || last >= textureCount ||
        (first == last && lastEntry < firstEntry)) {
        flags |= kFailed;
        return;
    }
    if (FrCellInt(params, 6) == 1) {
        select(first != last ? first + randInt(last - first) : first);
        entry = textureIndex == last ? randInt(lastEntry) : randInt(entryCount);
    } else {
        select(first);
        entry = firstEntry;
    }
    if (entry < 0 || entry >= entryCount || !(FrCellFloat(params, 0) >= kMinPeriod))
        flags |= kFailed;
}

// Changes the texture and its entry count together. The entry is left to the caller, who must set
// one that fits.
void FrTextureEntryAnimNode::select(int32_t index) {
    textureIndex = index;
    texture = FrElementTextureAt(this, index);
    entryCount = FrTextureEntryCount(texture);
}

void FrTextureEntryAnimNode::apply() {
    timer = FrCellFloat(params, 0);
    show(texture, entry, nullptr);
}

int32_t FrTextureEntryAnimNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    apply();
    timer -= GetLocalTime();
    return 1;
}

int32_t FrTextureEntryAnimNode::OnUpdate(SvMatrix*, float s) {
    if (flags & (kFailed | kFrFinished))
        return 0;
    const int32_t last = FrCellInt(params, 3), lastEntry = FrCellInt(params, 4);
    while (timer < s) {
        const float old = timer;
        timer = FrCellFloat(params, 0);
        // Walks the entries of a texture and then enters the next texture at entry 0. From texture
        // 0 entry 2 to texture 1 entry 1, with 4 entries in texture 0, the order is 0/2, 0/3, 1/0,
        // 1/1. In the last texture it stops at lastEntry or at the texture's own last entry,
        // whichever comes first.
        if (textureIndex < last || (entry < lastEntry && entry + 1 != entryCount)) {
            if (++entry >= entryCount) {
                select(textureIndex + 1);
                entry = 0;
            }
        } else if (FrCellInt(params, 5)) {
            select(FrCellInt(params, 1));
            entry = FrCellInt(params, 2);
        } else {
            flags |= kFrFinished;
            return 1;
        }
        if (entry >= entryCount) {
            flags |= kFailed;  // a texture without that entry
            return 0;
        }
        apply();
        s -= old;
    }
    timer -= s;
    return 1;
}

int32_t FrTextureEntryAnimNode::OnUpdateAfterEnd(SvMatrix*, float) {
    // Rewinds the state without showing it, so the element keeps its texture until apply runs
    // again.
    if (!IsVisible()) {
        select(FrCellInt(params, 1));
        entry = FrCellInt(params, 2);
    }
    return 1;
}

// ---- 256 ----

int32_t FrTextureSelectNode::OnStart(SvMatrix*, float) {
    textureCount = FrElementTextureCount(this);
    textureIndex = FrCellInt(params, 0);
    entry = FrCellInt(params, 1);
    if (textureCount > 0 && textureIndex >= 0 && textureIndex < textureCount)
        texture = FrElementTextureAt(this, textureIndex);
    entryCount = FrTextureEntryCount(texture);
    // A negative entry passes and makes show leave the element's entry alone.
    if (!texture || entry >= entryCount) {
        flags |= kFailed;
        return 0;
    }
    return 1;
}

int32_t FrTextureSelectNode::OnUpdate(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    show(texture, entry, nullptr);
    return 1;
}

int32_t FrTextureSelectNode::Command(int32_t index, int32_t e) {
    if (flags & kFailed)
        return 0;
    if (index < 0 || index >= textureCount)
        index = 0;
    // The state is changed after this lookup has succeeded, so a null texture keeps the former
    // selection. The new one reaches the element at the next OnUpdate.
    const SvTexture* t = FrElementTextureAt(this, index);
    if (!t)
        return 0;
    textureIndex = index;
    texture = t;
    entryCount = FrTextureEntryCount(t);
    entry = e < entryCount ? e : -1;
    return 1;
}
