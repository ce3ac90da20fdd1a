#pragma once
// Plain helpers the menus and the battle interface share: face texture names and the icon
// numbers of classes and weapons.
#include <cstddef>
#include <cstdint>

namespace IfUtility {

// The face texture of a member kind (0 character: face number, 1 vehicle: vehicle number):
// 1 with the directory and file name filled, 0 (buffers untouched) for another kind.
int GetFaceTextureName(int32_t memberKind, int32_t number, char* directory, size_t directorySize,
                       char* name, size_t nameSize);
// The face number of a member kind and number (-1 for a kind without a face).
int32_t GetFaceNumber(int32_t memberKind, int32_t number);
int32_t GetClassIcon(int32_t classId);
// The icon of a weapon type; an unknown type logs the error and gives 0.
int32_t GetWeaponIcon(int32_t weaponType);

}  // namespace IfUtility
