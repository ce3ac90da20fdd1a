#pragma once
// The application's lookups from a resident background number to its pack (the picture
// backgrounds of the "menu/bg" folder, files 97..135, numbers 1..39) and, for the animated
// layout backgrounds, the items shown of its "parts" and "layout" layouts and the attach part
// inside the "layout" item. A number without a background gives pack -1.
// Module of the screen framework; it uses nothing else.
#include <cstdint>

int32_t ResidentBgPackId(int32_t number);
int32_t ResidentLayoutPackId(int32_t number);
int32_t ResidentLayoutPartsItem(int32_t number);
int32_t ResidentLayoutLayoutItem(int32_t number);
int32_t ResidentLayoutAttachItem(int32_t number);
