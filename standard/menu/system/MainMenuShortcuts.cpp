/*
 * Turns a set of season facts into an ordered shortcut list and a separate list of notice icons.
 * It keeps no state between calls; whether a visit entry was offered also decides icon 0.
 */
#include "standard/menu/system/MainMenuShortcuts.h"

bool MainMenuSpecialVisitDue(const MainMenuFacts& f) {
    return (f.month == 5 || f.month == 10) && f.week == 2 && f.half == 1 && f.flag30 && !f.flag31 &&
           !f.specialVisitDone;
}

int32_t BuildMainMenuShortcuts(const MainMenuFacts& f, MainMenuShortcut* entries, int32_t* icons,
                               int32_t* iconCount) {
    int32_t n = 0;
    auto add = [&](int32_t kind, int32_t index) {
        if (n < kMainMenuShortcutMax) {
            entries[n++] = {kind, index};
        }
    };
    if (f.topicPending) {
        add(0, 0);
    }
    if (f.feature[0]) {
        add(1, 0);
    }
    if (f.offersPending != 0) {
        add(2, 0);
    }
    add(3, 0);
    bool visits = false;
    // One pass per kind puts kind 1 ahead of kind 2 whatever the queue order. Unseen visits of
    // kinds 2, 1, 1, 1, 1 give (4,1), (4,2), (4,3), (5,0); the fourth of kind 1 falls to the limit
    // of three.
    for (int32_t kind = 1; kind <= 2; ++kind) {
        int32_t shown = 0;
        for (int32_t i = 0; i < f.visitCount && i < MainMenuFacts::kMaxVisits && shown < 3; ++i) {
            if (f.visitKind[i] == kind && !f.visitSeen[i]) {
                add(kind == 1 ? 4 : 5, i);
                ++shown;
                visits = true;
            }
        }
    }
    if (MainMenuSpecialVisitDue(f)) {
        add(6, kMainMenuSpecialVisit);
        visits = true;
    }
    if (f.feature[3] && f.month != 0) {
        add(8, 0);
    }
    if (f.divisionCompetition != 0) {
        add(7, 0);
    }
    int32_t k = 0;
    if (visits) {
        icons[k++] = 0;
    }
    if (f.topicKind6) {
        icons[k++] = 1;
    }
    if (f.topicKind7or12) {
        icons[k++] = 2;
    }
    *iconCount = k;
    return n;
}
