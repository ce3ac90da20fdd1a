/*
 * Fills rows of the task manager's table with the functions that create their tasks. No task is
 * made here: each call only hands over the address of a CreateRowTask instance for one task class,
 * so the binding has to be done before a task of one of these rows is wanted.
 */
#include "standard/app/SmallTaskRows.h"

#include "standard/app/TaskAdhoc.h"
#include "standard/app/TaskClubNenpyouPhoto.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskDLData.h"
#include "standard/app/TaskEndingPhoto.h"
#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskFaceEditPreview.h"
#include "standard/app/TaskHtmlViewer.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/app/TaskModelShowcase.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/TaskPhotoStudio.h"
#include "standard/app/TaskSimpleScreen.h"
#include "standard/app/TaskSystemDialog.h"

// The row number is the only tie between a table row and its class, so a changed number makes the
// row create another task.
void BindSmallTaskRows() {
    TaskManager::BindRow(3, &CreateRowTask<TaskMenuTactics>);
    TaskManager::BindRow(4, &CreateRowTask<TaskEventHuman>);
    TaskManager::BindRow(5, &CreateRowTask<TaskSimpleScreen>);
    TaskManager::BindRow(7, &CreateRowTask<TaskPhotoStudio>);
    // This class binds itself and keeps its row number in its own code.
    CTaskAdhoc::BindRow();
    TaskManager::BindRow(10, &CreateRowTask<TaskFaceEditPreview>);
    TaskManager::BindRow(11, &CreateRowTask<TaskUniformEdit3D>);
    TaskManager::BindRow(12, &CreateRowTask<TaskEditTop3D>);
    TaskManager::BindRow(13, &CreateRowTask<TaskPanel>);
    TaskManager::BindRow(14, &CreateRowTask<TaskModelShowcase>);
    TaskManager::BindRow(15, &CreateRowTask<TaskClubNenpyouPhoto>);
    TaskManager::BindRow(16, &CreateRowTask<TaskEndingPhoto>);
    TaskManager::BindRow(21, &CreateRowTask<TaskHtmlViewer>);
    TaskManager::BindRow(22, &CreateRowTask<TaskDLData>);
    TaskManager::BindRow(25, &CreateRowTask<TaskSystemDialog>);
}
