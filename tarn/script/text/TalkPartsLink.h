#pragma once
// The interface's talk parts over the talk system's pictures and the text task: the talk item
// part's raw item and the talk text part's vertex text.

// Installs the talk parts' hooks (the part folder cannot reach the talk folder itself).
void TalkPartsLink();
