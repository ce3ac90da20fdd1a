#pragma once
// Binds the task rows of the save data and storage utilities (9 save/load, 17 screenshot,
// 18 data install) and gives the storage modules of the system services the application's
// hooks (the volatile heap's dialog release).
void BindStorageTaskRows();
