#pragma once
// The interface core of tarn_psp: parts and their tree walks, the interface server process
// ("BmIfServer"), products and controllers, the product root and its transitions, the interface
// manager, the parts factories and the layout builder, and the interface requests; texts by id
// come through a source the text packs install (IfTextSource.h).
// May use tarn/framework, tarn/gameinfo, tarn/sv, tarn/sv/object,
// tarn/sv/sprite, tarn/sv/texture, tarn/yq and tarn/yq/sound.
#include "tarn/if/IfController.h"
#include "tarn/if/IfLayout.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsRoot.h"
#include "tarn/if/IfProduct.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"

// Registers the "BmIfServer" process (pulls the entry into the program).
void IfServerLink();
