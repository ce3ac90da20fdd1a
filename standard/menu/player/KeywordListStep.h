#pragma once
// One frame of the keyword list under a controller: the message window explains the keyword
// under the cursor (file 427, table 1), and a decided row is answered once the list accepts it.
// Module of the player management menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MessageWindow.h"

class MenuCtrl;

struct KeywordListView {
    const MessageTable* explanations;
    MessageWindow::Message* message;
    int32_t* shownKeyword;  // the keyword explained (-1: none)
    int32_t* shownRow;      // the controller's row line, reset when an explanation replaces it
};

// The decided row (the list's cancel value included), or -1 while the list is open.
int32_t StepKeywordList(MenuCtrl& ctrl, int32_t list, const KeywordListView& view);
