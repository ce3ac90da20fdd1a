#pragma once
// Read-only volumes of the kit: named volumes over image files, added and removed under the
// "ROFS" device. The game's configuration leaves this off; the kit keeps the volume table and
// checks what it is given, and files inside volumes are not served.
// Module of the host layer (platform/kit); it may use platform/io.
#include <cstdint>

constexpr int32_t ROFS_OK = 0;
constexpr int32_t ROFS_ERR_PARAM = -1;
constexpr int32_t ROFS_ERR_NOT_READY = -2;
constexpr int32_t ROFS_ERR_NO_RESOURCE = -3;
constexpr int32_t ROFS_ERR_EXISTS = -4;
constexpr int32_t ROFS_ERR_FILE = -5;

constexpr int32_t ROFS_MAX_NAME = 8;

int32_t rofs_WorkSize(int32_t files, int32_t volumes, int32_t dirRecords);
int32_t rofs_Init(int32_t files, int32_t volumes, int32_t dirRecords, void* work, int32_t size);
void rofs_Finish();
// The "ROFS" device of the kit's file layer.
int32_t rofs_RegisterDevice();
void rofs_UnregisterDevice();
bool rofs_DeviceRegistered();
// Adds a volume named 1..8 characters (not "ROFS") over the image file at `image`.
int32_t rofs_AddVolume(const char* name, const char* image);
int32_t rofs_RemoveVolume(const char* name);
int32_t rofs_VolumeCount();
