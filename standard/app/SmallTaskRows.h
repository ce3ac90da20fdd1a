#pragma once
// Binds the task rows of the thin tasks: the web viewer (21) and the system dialog (25).
void BindSmallTaskRows();
