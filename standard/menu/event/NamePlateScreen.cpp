/*
 * Lays out a plate once, at its start, from values stored beforehand. SetParams has to run before
 * OnStart, since later changes to the stored values do not reach boxes already made. If either
 * plate layout fails to open, the start ends early with no boxes at all.
 */
#include "standard/menu/event/NamePlateScreen.h"

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_position.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCommonPack = 155;
constexpr int32_t kRowBase[NamePlateScreen::kKinds] = {32, 48, 16, 0};
constexpr int32_t kNameChars = 24;
constexpr int32_t kFigureChars = 8;
constexpr size_t kText = 72;

}  // namespace

// For kind 1, with base 48, k = 0 gives 48, k = 1 gives 50, k = 14 gives 63 and k = 15 gives 49. A
// k outside the row is held to its nearest end.
int32_t NamePlateScreen::RowId(int32_t kind, int32_t k) {
    const int32_t b = kRowBase[kind < 0 || kind >= kKinds ? 0 : kind];
    if (k <= 0) {
        return b;
    }
    // The row's sixteenth id, the second part of the sixth box, is b + 1: a row of fifteen would
    // read past its end for the last kind.
    return k >= kRowIds - 1 ? b + 1 : b + 1 + k;
}

// Copies what the plate needs, so the block need not outlive the call. An unknown kind or position
// line falls back to 0, which keeps the later lookups in range.
void NamePlateScreen::SetParams(const NamePlateParams* params) {
    kind_ = params->kind < 0 || params->kind >= kKinds ? 0 : params->kind;
    player_ = params->member.player_id;
    club_ = params->club;
    const int32_t line = sim_position_line(params->member.position);
    line_ = line < 0 || line > 3 ? 0 : line;
    for (int32_t i = 0; i < 4; ++i) {
        figures_[i] = params->record[i];
    }
}

void NamePlateScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control goes before the icon and the pack, whose items and sets it was built from.
    control.Release();
    icon_.Close();
    pack_.Release(*this);
}

void NamePlateScreen::OnStart() {
    HeapScope scope(heap);
    boxes_.Clear();
    if (!pack_.Open(kLayout, "nameplate_layout", heap) ||
        !pack_.Open(kParts, "nameplate_parts", heap)) {
        return;
    }
    const auto row = [this](int32_t k) { return RowId(kind_, k); };
    control.Create(pack_.Item(kParts, row(1)), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), row(0));
    // Six slots and six boxes match the six add calls below, and the one part slot is for the
    // position icon; a further box or part needs these counts raised.
    control.AllocAttachSlots(6);
    control.AllocTextBoxes(6);
    control.AllocPartSlots(1);
    // Records each box in boxes_ with the same arguments the control gets, so Boxes() mirrors the
    // plate.
    const auto add = [&](int32_t a, int32_t b, int32_t align, int32_t chars, const char16_t* s) {
        boxes_.Add(a, b, align, chars, s);
        control.AddTextBox(a, b, s, align, chars);
    };
    add(row(4), row(5), 0, kNameChars, PersonName(player_));
    add(row(6), row(7), 1, kNameChars, ClubNameTable2(club_));
    char16_t t[kText];
    FormatCountUnit22(t, kText, figures_[0]);
    add(row(8), row(9), 1, kFigureChars, t);
    FormatCountUnit23(t, kText, figures_[1]);
    add(row(10), row(11), 1, kFigureChars, t);
    FormatCountUnit25(t, kText, figures_[2]);
    add(row(12), row(13), 1, kFigureChars, t);
    // The rating is stored in tenths: 65 is shown as 6.5.
    FormatOneDecimal(t, kText, static_cast<float>(figures_[3]) / 10.0f);
    add(row(14), row(15), 1, kFigureChars, t);
    // The icon is optional: if its layout does not open, the plate goes on without it.
    if (icon_.Open(kCommonPack, "position_icon", heap)) {
        control.AddPartInstance(row(3), icon_.FirstItem(), icon_.Set(), PositionIconAnimId(line_));
    }
    float colour[4];
    GetPaletteColor(colour, sim_club_kit_color(club_, 0));
    kit_.SetColor(colour);
    if (control.Main() != nullptr) {
        // The modifier is passed by address, so kit_ has to stay alive as long as the main object
        // uses it.
        control.Main()->SetPartModifierByName("1st_color", &kit_);
    }
}
