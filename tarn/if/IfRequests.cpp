/*
 * Turns plain function calls into messages for the first manager: the helpers fill a fresh
 * IfMessage with an id and a target product, put their arguments in set places and pass it to
 * send(). The message windows are products 4 and 5, the talk window is 6, the panel 10 and the
 * menu 11. Showing a window sends 14 first and then 115 with the content; closing sends 24. The
 * queries at the end ask the manager directly and send nothing. The offsets are a contract with
 * the receiver, so both sides must change together.
 */
#include "tarn/if/IfRequests.h"

#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"

namespace {

int send(IfMessage* m) {
    IfManager* manager = IfGetRequestManager();
    return manager ? manager->OnMessage(nullptr, m) : 0;
}

int simple(int32_t id, int32_t product) {
    IfMessage m(id);
    m.arg = product;
    return send(&m);
}

IfMessage to(int32_t id, int32_t product) {
    IfMessage m(id);
    m.arg = product;
    return m;
}

// A null manager or a product without a root counts as closed, and so does a root that exists but
// is hidden.
int isClosed(IfManager* manager, int32_t product) {
    IfParts* root = manager ? manager->FindChildById(product) : nullptr;
    return root && !root->HasFlag(kIfHidden) ? 0 : 1;
}

}  // namespace

IfManager* IfGetRequestManager() {
    IfServer* server = IfServer::GetInstance();
    return server ? server->GetFirstManager() : nullptr;
}

void IfShowMessageWindow(const char* text, uint32_t flags, int32_t value, int32_t s1, int32_t s2,
                         int32_t value2, int32_t s3, int32_t s4, float time) {
    if (!IfGetRequestManager())
        return;
    // Either of the bits 0x2 and 0x40 selects product 5: flags 0x42 give 5, flags 0x4 give 4.
    const int32_t product = (flags & (0x2u | 0x40u)) ? 5 : 4;
    IfMessage m = to(14, product);
    m.At(60).i = 1;
    send(&m);
    // Starting from a fresh message keeps the 1 written at offset 60 for message 14 out of message
    // 115.
    m = to(115, product);
    m.value.i = value;
    m.value2.i = value2;
    // Only the pointer travels, so the text must outlive any receiver that keeps the message, as
    // IfRequestProduct does.
    m.At(48).p = text;
    m.SetHalf(52, int16_t(s1));
    m.SetHalf(54, int16_t(s2));
    m.SetHalf(64, int16_t(s3));
    m.SetHalf(66, int16_t(s4));
    m.At(56).f = time;
    // A positive time also sets bit 0x10: flags 0x2 with time 1.5 are sent as 0x12. The product
    // was chosen from the flags before this.
    m.At(60).i = int32_t(time > 0.0f ? (flags | 0x10u) : flags);
    send(&m);
}

void IfShowMessageWindowById(uint32_t textId, uint32_t flags, int32_t value, int32_t s1, int32_t s2,
                             int32_t value2, int32_t s3, int32_t s4, float time) {
    const char* text = IfGetText(textId);
    if (!text)
        return;
    // The four short values are cut to 16 bits, as SetHalf's arguments are later; 70000 becomes
    // 4464.
    IfShowMessageWindow(text, flags, value, int16_t(s1), int16_t(s2), value2, int16_t(s3),
                        int16_t(s4), time);
}

void IfShowTalkWindow(const char* text, uint32_t flags, float time) {
    IfMessage m = to(14, 6);
    m.At(56).f = time;
    m.At(60).i = 1;
    send(&m);
    m = to(115, 6);
    m.At(48).p = text;
    m.At(60).i = int32_t(flags);
    // The time is written again because the second message starts fresh; unlike the message
    // window, the flags go out unchanged.
    m.At(56).f = time;
    send(&m);
}

// The caller need not know which of the two products its flags selected, so both are told to
// close.
void IfCloseMessageWindows() {
    simple(24, 4);
    simple(24, 5);
}

void IfCloseTalkWindow() {
    simple(24, 6);
}

void IfPanelRequest151() {
    simple(151, 10);
    simple(151, 11);
}

void IfPanelRequest156(int32_t a) {
    IfMessage m = to(156, 10);
    m.value2.i = a;
    send(&m);
}

void IfPanelRequest157() {
    simple(157, 10);
}

// Hands the manager's answer back to the caller; 0 also results when there is no manager.
int IfPanelRequest158(int32_t a, int32_t b) {
    IfMessage m = to(158, 10);
    m.At(48).i = a;
    m.At(52).i = b;
    return send(&m);
}

void IfPanelRequest159() {
    simple(159, 10);
}

void IfPanelRequest172(int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t p4, const char* text,
                       int32_t p6) {
    IfMessage m = to(172, 10);
    m.At(80).i = p0;
    m.At(84).i = p1;
    m.At(88).i = p2;
    m.At(92).i = p3;
    m.At(96).i = p4;
    m.At(56).p = text;
    m.At(104).i = p6;
    send(&m);
}

void IfPanelRequest173() {
    simple(173, 10);
}

void IfMenuRequest161() {
    simple(161, 11);
}

void IfMenuRequest162(const char* text) {
    IfMessage m = to(162, 11);
    m.At(56).p = text;
    send(&m);
}

// An id without a text still sends the request, with a null pointer in it.
void IfMenuRequest162ById(uint32_t textId) {
    IfMenuRequest162(IfGetText(textId));
}

void IfMenuRequest163(const void* data) {
    IfMessage m = to(163, 11);
    m.At(56).p = data;
    send(&m);
}

void IfMenuRequest164() {
    simple(164, 11);
}

void IfMenuRequest167(int32_t a, int32_t b, const char* text, const float* vector) {
    IfMessage m = to(167, 11);
    m.At(68).i = a;
    m.At(64).i = b;
    m.At(56).p = text;
    // With a null vector the message keeps the contents its constructor gave that field.
    if (vector)
        for (int k = 0; k < 4; ++k)
            m.vector[k] = vector[k];
    send(&m);
}

void IfMenuRequest167ById(int32_t a, int32_t b, uint32_t textId, const float* vector) {
    IfMenuRequest167(a, b, IfGetText(textId), vector);
}

void IfMenuRequest168() {
    simple(168, 11);
}

void IfMenuRequest169() {
    simple(169, 11);
}

void IfMenuRequest170(int32_t a) {
    IfMessage m = to(170, 11);
    m.At(68).i = a;
    send(&m);
}

void IfMenuRequest171(int32_t a) {
    IfMessage m = to(171, 11);
    m.At(68).i = a;
    send(&m);
}

void IfMenuRequest178(int32_t a) {
    IfMessage m = to(178, 11);
    m.At(56).i = a;
    send(&m);
}

void IfMenuRequest180(const char* text) {
    IfMessage m = to(180, 11);
    m.At(56).p = text;
    send(&m);
}

void IfMenuRequest180ById(uint32_t textId) {
    IfMenuRequest180(IfGetText(textId));
}

void IfMenuRequest181(const char* text) {
    IfMessage m = to(181, 11);
    m.At(56).p = text;
    send(&m);
}

void IfMenuRequest181ById(uint32_t textId) {
    IfMenuRequest181(IfGetText(textId));
}

void IfMenuRequest182() {
    simple(182, 11);
}

void IfMenuRequest183(int32_t a) {
    IfMessage m = to(183, 11);
    m.At(56).i = a;
    send(&m);
}

int IfIsLastValueTwo() {
    IfManager* manager = IfGetRequestManager();
    return manager && manager->GetLastValue() == 2 ? 1 : 0;
}

int IfIsPanelResourceReady() {
    // The control panel's least form loads nothing: ready once it is open.
    IfManager* manager = IfGetRequestManager();
    return manager && manager->FindChildById(10) ? 1 : 0;
}

int IfIsMenuProductClosed(IfManager* manager) {
    return isClosed(manager, 11);
}

int IfIsPanelProductClosed(IfManager* manager) {
    return isClosed(manager, 10);
}
