#pragma once
// The interface's talk parts over the talk system's pictures: the talk item part's raw item.

// Installs the talk item part's hooks (the part folder cannot reach the talk folder itself).
void TalkPartsLink();
