/*
 * Marks a view as built for a club, or resets it; the record is only pointed to, not copied.
 */
#include "standard/human3d/ClubModelView.h"

void ClubModelView::Build(int32_t club, const ClubRecord* source) {
    clubId = club;
    record = source;
    built = 1;
}

void ClubModelView::TearDown() {
    clubId = -1;
    record = nullptr;
    built = 0;
}
