/*
 * Works out which tabs a member offers and which page ids a tab shows, as functions over a small
 * subject value filled from the member first. Counting, falling back and stepping all ask the same
 * availability test, so a tab rule is changed in that one place. Page selection starts from a
 * table per member kind and then lets the mode bits replace pages.
 */
#include "tarn/if/menu/BmIfUnitDetailTabs.h"

#include "tarn/gameinfo/BmMember.h"

BmIfTabSubject BmIfTabSubjectOf(const BmMember& member, int32_t missionId) {
    // Without a record, recordWord keeps its -1, which fails the lower bound of 1 in
    // BmIfTabAvailable and leaves the extra tab closed.
    BmIfTabSubject s;
    s.vehicle = member.IsVehicle();
    s.missionId = missionId;
    if (s.vehicle) {
        if (const uint8_t* r = member.Vehicle().GetRecord())
            s.recordWord = BmRd32(r, 0);
    } else if (const BmCharacterEntry* c = member.Char().GetCharacter(); c && c->record) {
        s.recordWord = BmRd32(c->record, 0);
    }
    return s;
}

bool BmIfTabAvailable(const BmIfTabSubject& s, int32_t tab) {
    const bool mission = s.missionId == kBmIfTabMission;
    if (s.vehicle) {
        if (tab >= 0 && tab <= 2)
            return true;
        return tab == 3 && mission && s.recordWord >= 1 && s.recordWord <= 3;
    }
    if (tab == 0)
        return true;
    return tab == 1 && mission && s.recordWord >= 1 && s.recordWord <= 104;
}

int32_t BmIfTabCount(const BmIfTabSubject& s) {
    int32_t n = 0;
    for (int32_t t = 0; t < 4; ++t)
        n += BmIfTabAvailable(s, t);
    return n;
}

int32_t BmIfTabOrFirst(const BmIfTabSubject& s, int32_t tab) {
    if (BmIfTabAvailable(s, tab))
        return tab;
    for (int32_t t = 0; t < 4; ++t)
        if (BmIfTabAvailable(s, t))
            return t;
    return -1;
}

int32_t BmIfTabStep(const BmIfTabSubject& s, int32_t tab, int32_t direction) {
    int32_t t = tab;
    for (int32_t i = 0; i < 3; ++i) {
        // The second modulo brings a negative sum back into 0..3: from tab 0 with direction -1, -1
        // % 4 is -1, adding 4 gives 3, and 3 % 4 stays 3.
        t = ((t + direction) % 4 + 4) % 4;
        if (BmIfTabAvailable(s, t))
            return t;
    }
    return tab;
}

int32_t BmIfUnitDetailPageId(int32_t index) {
    static constexpr int32_t kIds[] = {-1, 24, 51, 123, 129, 150, 177, 184, 216, 233, 265};
    return index >= 0 && index < int32_t(sizeof kIds / sizeof kIds[0]) ? kIds[index] : -1;
}

BmIfTabPages BmIfTabPagesFor(const BmIfTabSubject& s, int32_t tab, uint32_t modes) {
    static constexpr int32_t kCharRight[] = {129, 150, 177, -1};
    static constexpr int32_t kVehicleRight[] = {184, 216, 233, 150};
    BmIfTabPages p;
    if (tab < 0 || tab > 3)
        return p;
    // Only the range 0..3 was checked above, not availability, so a tab the subject lacks still
    // yields pages.
    p.left = !s.vehicle && tab == 3 ? 265 : 24;
    p.right = s.vehicle ? kVehicleRight[tab] : kCharRight[tab];
    const bool detail = modes & kBmIfDetailMode, edit = modes & kBmIfEditMode;
    const bool several = BmIfTabCount(s) > 1;
    p.arrows = several;
    switch (p.right) {
        case 129:
        case 150: {
            const int32_t choice = p.right == 129 ? 250 : 258;
            const int32_t detailLeft = p.right == 129 ? 51 : 123;
            // Edit mode is tested first and wins when both bits are set. Page 129 then becomes 250
            // and page 150 becomes 258, both with 51 on the left, and the arrows go off even with
            // several tabs.
            if (edit) {
                p.right = choice;
                p.left = 51;
                p.arrows = false;
            } else if (detail) {
                p.left = detailLeft;
            }
            break;
        }
        case 177:
            if (detail)
                p.left = 123;
            break;
        case 216:
        case 233:
            if (detail)
                p.left = 51;
            break;
        default:
            break;
    }
    return p;
}

BmIfPageSection BmIfPageSectionOf(int32_t rightPage) {
    switch (rightPage) {
        case 129:
            return {130, 149, kBmIfDetailMode};
        case 150:
            return {151, 176, kBmIfDetailMode};
        case 177:
            return {178, 179, kBmIfDetailMode};
        case 216:
            return {217, 232, kBmIfDetailMode};
        case 233:
            return {234, 249, kBmIfDetailMode};
        case 250:
            return {251, 255, kBmIfEditMode};
        case 258:
            return {259, 263, kBmIfEditMode};
        default:
            return {};
    }
}
