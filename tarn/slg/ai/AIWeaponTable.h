#pragma once
// The AI's weapon tables: the AI class of a weapon kind and how well each class suits people,
// vehicles and vehicles of armour kind 1.
#include <cstdint>

// The AI class (0..15) of a weapon kind; -1 for a kind the table does not list.
int32_t AIWeaponTypeClass(int32_t kind);
// Suitability of a class against people (column 0), vehicles (10) and vehicles of armour kind
// 1 (11); below 1 is unusable, and any other column or class gives 0.
int32_t AIWeaponClassSuitability(int32_t weaponClass, int32_t column);
