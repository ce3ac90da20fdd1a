/*
 * Runs one step of the keyword list: it refreshes the explanation when the cursor's keyword
 * changes, then reports an accepted decision.
 */
#include "standard/menu/player/KeywordListStep.h"

#include "standard/menu/player/SearchScreens.h"
#include "standard/ui/MenuCtrl.h"

int32_t StepKeywordList(MenuCtrl& ctrl, int32_t list, const KeywordListView& view) {
    const int32_t keyword = KeywordListScreen::KeywordAt(ctrl.GetScreenCursor(list));
    // Keyword 0 leaves the previous message standing.
    if (keyword != 0 && keyword != *view.shownKeyword) {
        *view.shownKeyword = keyword;
        *view.shownRow = -1;
        *view.message = MessageWindow::Message{view.explanations, keyword};
        ctrl.SetMessage(view.message, 0, 0);
    }
    auto* screen = dynamic_cast<KeywordListScreen*>(ctrl.GetScreen(list));
    const int32_t d = ctrl.IsScreenStatus(list, 4) ? ctrl.GetScreenDecision(list) : -1;
    // Needs status 4, a KeywordListScreen and a decision flag other than 0.
    return d >= 0 && screen != nullptr && screen->GetDecisionFlag() != 0 ? d : -1;
}
