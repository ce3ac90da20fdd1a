#pragma once
// Interface requests: plain functions by which the rest of the game asks for windows and
// panels. Each builds one or two messages and hands them to the first registered interface
// manager (null sender); without a server or manager they do nothing and answer 0.
#include <cstdint>

class IfManager;

IfManager* IfGetRequestManager();

void IfShowMessageWindow(const char* text, uint32_t flags, int32_t value, int32_t s1, int32_t s2,
                         int32_t value2, int32_t s3, int32_t s4, float time);
void IfShowMessageWindowById(uint32_t textId, uint32_t flags, int32_t value, int32_t s1, int32_t s2,
                             int32_t value2, int32_t s3, int32_t s4, float time);
void IfShowTalkWindow(const char* text, uint32_t flags, float time);
void IfCloseMessageWindows();
void IfCloseTalkWindow();

void IfPanelRequest151();
void IfPanelRequest156(int32_t a);
void IfPanelRequest157();
int IfPanelRequest158(int32_t a, int32_t b);
void IfPanelRequest159();
void IfPanelRequest172(int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t p4, const char* text,
                       int32_t p6);
void IfPanelRequest173();

void IfMenuRequest161();
void IfMenuRequest162(const char* text);
void IfMenuRequest162ById(uint32_t textId);
void IfMenuRequest163(const void* data);
void IfMenuRequest164();
void IfMenuRequest167(int32_t a, int32_t b, const char* text, const float* vector);
void IfMenuRequest167ById(int32_t a, int32_t b, uint32_t textId, const float* vector);
void IfMenuRequest168();
void IfMenuRequest169();
void IfMenuRequest170(int32_t a);
void IfMenuRequest171(int32_t a);
void IfMenuRequest178(int32_t a);
void IfMenuRequest180(const char* text);
void IfMenuRequest180ById(uint32_t textId);
void IfMenuRequest181(const char* text);
void IfMenuRequest181ById(uint32_t textId);
void IfMenuRequest182();
void IfMenuRequest183(int32_t a);

// 1 when the first manager's last value is 2.
int IfIsLastValueTwo();
// Whether the control panel's resource is loaded.
int IfIsPanelResourceReady();
// 0 while product 11 (respectively 10) of the manager is open and not hidden, else 1.
int IfIsMenuProductClosed(IfManager* manager);
int IfIsPanelProductClosed(IfManager* manager);
