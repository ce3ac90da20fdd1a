#pragma once
// The front-end controls and menu products of tarn_psp's interface: the text box control that
// lays its text out in lines, and the menus built on it. Module of tarn_psp; it may use tarn/if,
// tarn/vok, tarn/framework, tarn/sv and tarn/yq. The program links this folder.
#include "tarn/if/menu/BmIfCtrlTextBox.h"
