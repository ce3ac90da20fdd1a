/*
 * Prepares a view control with an empty text box for a notice, and separately copies a text into a
 * bounded, terminated buffer.
 */
#include "standard/ui/NoticeText.h"

#include "standard/ui/ViewControl.h"

namespace {

constexpr int32_t kCarrierPart = 3;
constexpr int32_t kTextFrom = 8;
constexpr int32_t kTextTo = 9;
// Enter answers 0, cancel 1.
constexpr int32_t kAnswerEnterOrCancel = 5;

}  // namespace

void CreateNoticeText(ViewControl& control, const uint8_t* noticeItem,
                      const QlvTextureSet* noticeSet, const uint8_t* carrierItem,
                      const QlvTextureSet* carrierSet, PadInput* pad, uint32_t flags, CHeap* heap,
                      int32_t maxChars) {
    control.Create(noticeItem, noticeSet, pad, flags, kAnswerEnterOrCancel, heap);
    control.CreatePartsInstance(carrierItem, carrierSet, kCarrierPart);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(kTextFrom, kTextTo, 1, maxChars);
}

// The buffer needs maxChars + 1 units, as the terminator comes on top: with a limit of 4, "HELLO"
// becomes "HELL" and out[4] is 0. Null gives an empty text.
void CopyNoticeText(char16_t* out, const char16_t* text, int32_t maxChars) {
    int32_t n = 0;
    for (; text != nullptr && n < maxChars && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}
