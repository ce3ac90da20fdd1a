#pragma once
// The supporter voice page's data: pack 243 ("layout": the backdrop item 0; "parts": the page
// item 0 with the backdrop's anchor 1, the message boxes 6, 29, 31, the text pairs 8/9, 10/11,
// 17/18, 19/20, 21/22, 25/26, 27/28, the group mark place 24, the change mark place 16, the
// emblem place 3, the picture place 23, the supporter digit places 12..14, the team-level bar
// places 36 and 40 and the mood icon places 64..73; the group mark 45 (patterns 46..48), the
// change mark 50 (51 up, 52 down), the mood icon 60 (61 up, 63 down), the digit panel 55
// (animations 56..58, its digit on part "num"), the club and member level bars 37 and 41 (86
// units wide, the fill on part 1);
// "photo": the speaker picture 0 with animations 1..18 at home (1 + 6 x group + kind) and
// 20..45 abroad (20 + 2 x country + an even/odd draw)), file 436 (a pack of message tables:
// 0 the town pages 1..7, 1 the guide 10, 3 the speakers' lines (1000 + 100 x kind + 0..9 at
// home, 4000 + 100 x country + 0..4 and 50..54 abroad), 4..19 the comments of each speaker
// table with every comment id) and the resource set 293 of pack 243 and files 436 and 372.
// Tool module; it uses the layout, text and resource-set builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes spVoicePack();
Bytes spVoiceTextPack();
// The comment ids every comment table holds: the fallbacks and each comment range.
std::vector<int32_t> spVoiceCommentIds();
// Files 243 and 436, and set 293 (with `planNames`, file 372).
std::vector<std::pair<int32_t, Bytes>> spVoiceFiles(const Bytes& planNames);

}  // namespace stdfix
