#pragma once
// The one-text notice both the install screens and the system menus show: the notice item on
// part 3 of its carrier item, one text box between parts 8 and 9, answered by enter (0) or
// cancel (1).
#include <cstdint>

class CHeap;
class PadInput;
class QlvTextureSet;
class ViewControl;

// Builds the notice on `control` with the given view flags; its text box holds up to
// `maxChars` characters.
void CreateNoticeText(ViewControl& control, const uint8_t* noticeItem,
                      const QlvTextureSet* noticeSet, const uint8_t* carrierItem,
                      const QlvTextureSet* carrierSet, PadInput* pad, uint32_t flags, CHeap* heap,
                      int32_t maxChars);
// Copies at most `maxChars` characters of `text` (null reads as empty) into `out`, which
// holds maxChars + 1, and terminates it.
void CopyNoticeText(char16_t* out, const char16_t* text, int32_t maxChars);
