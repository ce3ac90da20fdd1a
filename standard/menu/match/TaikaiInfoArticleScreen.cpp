/*
 * Builds the article view as one control with a single text box, which stays empty when there is
 * no current article; without the layouts nothing is built.
 */
#include "standard/menu/match/TaikaiInfoArticleScreen.h"

void TaikaiInfoArticleScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("taikai_info_layout", "taikai_info_parts")) {
        return;
    }
    control.Create(parts_.Item(29), parts_.Set(), Input(), 0, 3, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 1);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(34, 35, 1, 36);
    if (const MagazineArticle* a = gMagazineCurrentArticle) {
        ShowTitle(*a);
    }
}
