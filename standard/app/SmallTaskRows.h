#pragma once
// Binds the task rows of the thin tasks: the plain screen (5), the photo studio (7), the view
// hosts (10-12, 14-16), the panel (13), the web viewer (21) and the system dialog (25).
void BindSmallTaskRows();
