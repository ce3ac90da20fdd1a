#pragma once
// The training camp screens' files: pack 136 ("camp_info": the panel's "layout" and "parts"
// with its six text pairs, description part, photo and flag anchors and rating marks), the
// common pack's "camp_photo" and "country_flag_l" frames, and the message files 303
// ("CAMP_TEXT", one page per camp), 304 ("CAMP_TYPE_NAME") and 391 ("SCHEDULE_INFORMATION"),
// whose texts name their file, table and id.
// Tool module; it uses the layout and text builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes campInfoPack();
std::vector<NamedLayout> campCommonLayouts();
// The ids of file 391's messages the schedule and the camp screens show.
std::vector<int32_t> scheduleMessageIds();
std::vector<std::pair<int32_t, Bytes>> campFiles();

}  // namespace stdfix
