/*
 * Holds stateless arithmetic on packed colours, pitch positions and line-up places. The sort key
 * and the flat index both test the starter field before the bench field, so a reference with both
 * set counts as a starter.
 */
#include "standard/menu/system/SlotHelpers.h"

#include "standard/ui/DrawObjectQlvBase.h"

// Dividing by 256 rather than 255 darkens slightly: 255 with 255 gives 254. No product exceeds a
// byte after the shift, so channels cannot spill over.
uint32_t ColourModulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t ak = a >> shift & 0xFF;
        const uint32_t bk = b >> shift & 0xFF;
        out |= ((ak * bk) >> 8) << shift;
    }
    return out;
}

// Weight 255 is all a, 0 all b. With a 200, b 100 and weight 128: (25600 + 12700) >> 8 = 149.
uint32_t ColourBlend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t w = weight > 255 ? 255 : weight;
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t ak = a >> shift & 0xFF;
        const uint32_t bk = b >> shift & 0xFF;
        out |= (((ak * w + bk * (255 - w)) >> 8) & 0xFF) << shift;
    }
    return out;
}

bool FormationToScreenPoints(ScreenPoint* points, const SlotFormationEntry* entries,
                             const DrawObjectQlvBase* drawable, int32_t partA, int32_t partB,
                             int32_t partC) {
    if (points == nullptr || entries == nullptr || drawable == nullptr) {
        return false;
    }
    const QlvPart* a = drawable->FindPartById(partA);
    const QlvPart* b = drawable->FindPartById(partB);
    const QlvPart* c = drawable->FindPartById(partC);
    if (a == nullptr || b == nullptr || c == nullptr) {
        return false;
    }
    ScreenPoint pa;
    ScreenPoint pb;
    ScreenPoint pc;
    a->GetPosition(&pa.x, &pa.y);
    b->GetPosition(&pb.x, &pb.y);
    c->GetPosition(&pc.x, &pc.y);
    for (int32_t i = 0; i < 11; ++i) {
        if (entries[i].active != 0) {
            // With A at x 100 and B at 500, column 5 lands on 100 + 400 * 0.25 = 200.
            points[i].x = pa.x + (pb.x - pa.x) * (static_cast<float>(entries[i].x) / 20.0f);
            points[i].y = pa.y + (pb.y - pa.y) * (static_cast<float>(entries[i].y) / 17.0f);
        } else {
            points[i] = pc;
        }
    }
    return true;
}

void LineupSlotSortKey(uint8_t* high, uint8_t* low, const SlotFormationEntry* cell,
                       const LineupSlotRef& slot) {
    uint32_t a = 0;
    uint32_t b = 0;
    if (slot.starter >= 0 && slot.starter <= 10) {
        if (cell != nullptr) {
            a = static_cast<uint32_t>(cell->y) + 1;
            // Columns must stay within 20 to keep b at 1 or more; the subtraction is unsigned and
            // would wrap above 21.
            b = 21u - cell->x;
        }
    } else if (slot.bench >= 0 && slot.bench <= 11) {
        const uint32_t index = static_cast<uint32_t>(slot.bench);
        // Bench 8 gives a = 3 and b = 2, so the key is 3104: high 12, low 32.
        a = index % 6 + 1;
        b = index / 6 + 1;
    }
    // The high byte of a * 1024 + b * 16 takes b's top bits too (b runs up to 21).
    if (high != nullptr) {
        *high = static_cast<uint8_t>((a << 2) | (b >> 4));
    }
    if (low != nullptr) {
        *low = static_cast<uint8_t>((b << 4) & 0xFF);
    }
}

int32_t LineupSlotRef::GetFlatIndex() const {
    if (starter >= 0 && starter <= 10) {
        return starter;
    }
    if (bench >= 0 && bench <= 11) {
        return bench + 11;
    }
    return -1;
}
