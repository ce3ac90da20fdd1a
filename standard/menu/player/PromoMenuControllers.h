#pragma once
// The promotion and loan report controllers by class name, and the week hub's query whether a
// promotion result screen has anything to report.
// Module of the player management menus.
void RegisterPromotionMenuControllers();
