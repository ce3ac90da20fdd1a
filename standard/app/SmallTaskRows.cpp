#include "standard/app/SmallTaskRows.h"

#include "standard/app/TaskHtmlViewer.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSystemDialog.h"

void BindSmallTaskRows() {
    TaskManager::BindRow(21, &CreateRowTask<TaskHtmlViewer>);
    TaskManager::BindRow(25, &CreateRowTask<TaskSystemDialog>);
}
