/*
 * Formats a unit's live battle values into positioned text rows and prints them as a debug
 * overlay. Drawing starts in the unit's method, which fills a local row array through the build
 * function and then prints the rows it reports. Building and printing are separate, so the build
 * function can also serve a caller that only wants the text. Each section has its own debug
 * switch, and a running row number moves later sections up when an earlier one is off.
 */
#include "tarn/slg/unit/SlgUnitParamDisplay.h"

#include <cstdarg>
#include <cstdio>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"

namespace {

constexpr const char* kGroup = "Active Unit Param";
// Indexed directly by the landform attribute, so the order must follow the attribute values.
constexpr const char* kLandforms[11] = {"Soil",  "Stone",  "Grass",      "Wood",
                                        "Iron",  "Sand",   "Gravel",     "Shallows",
                                        "Water", "Trench", "NonAtribute"};
constexpr const char* kHitRanges[6] = {"Point",        "Sphere",    "Cylinder",
                                       "Pierce Laser", "Rectangle", "Radiation"};

// Bounded writer over the caller's array, which it doesn't own. Once `max` rows are written,
// further ones are dropped silently, so sections needn't check for space.
class Lines {
  public:
    Lines(SlgUnitParamLine* out, int32_t max) : out_(out), max_(max) {}
    // The format attribute counts the implicit `this` as argument 1, which makes `format` the
    // fourth and the variadic part the fifth.
    void add(float x, int32_t line, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        if (count_ >= max_)
            return;
        SlgUnitParamLine& l = out_[count_++];
        l.x = x;
        // Rows are 8 units apart, matching the print size set when drawing: row 6 lands at y = 48.
        l.y = 8.0f * static_cast<float>(line);
        va_list args;
        va_start(args, format);
        // Text longer than the row's buffer is cut and still terminated.
        std::vsnprintf(l.text, sizeof l.text, format, args);
        va_end(args);
    }
    int32_t count() const { return count_; }

  private:
    SlgUnitParamLine* out_;
    int32_t max_;
    int32_t count_ = 0;
};

const char* valid(int32_t flags, int32_t bit) {
    return (flags & bit) ? "Valid" : "Invalid";
}

}  // namespace

// Yields 0 unless the member is a character with a save, a job entry and a job record; each step
// guards the next, so a null member is accepted.
float SlgGetDetectHiddenDistance(const BmMember* m) {
    const BmMemberSave* save = m && m->IsCharacter() ? m->GetSave() : nullptr;
    const BmJobEntry* job = save ? BmGetJob(m->GetCountryId(), save->job) : nullptr;
    return job && job->record ? BmRdF(job->record, 12) : 0.0f;
}

// Out-of-range values such as -1 or 11 give "Error", never null, so the result can go straight to
// `%s`.
const char* SlgLandformName(int32_t attribute) {
    return attribute >= 0 && attribute <= 10 ? kLandforms[attribute] : "Error";
}

// Unlike the landform lookup, this returns null for an unknown type, and the caller must test it
// before printing.
const char* SlgHitRangeTypeName(int32_t type) {
    return type >= 0 && type <= 5 ? kHitRanges[type] : nullptr;
}

// Returns the number of rows written, 0 for a null unit, one without a member or one that isn't
// acting.
int32_t SlgUnitBuildParamLines(SlgUnit* u, SlgUnitParamLine* out, int32_t max) {
    if (!u || !u->member || !u->IsActingUnit())
        return 0;
    BmMember* m = u->member;
    Lines lines(out, max);
    // Next free row. Each section that advances it leaves a blank row behind: with the first two
    // sections on, it goes 6, 14, 23.
    int32_t n = 6;
    if (SlgIsDebugSwitchOn(kGroup, "Base Param")) {
        const SvVector* p = u->GetPositionRef();
        const SvRot* r = u->GetRotationRef();
        lines.add(40.0f, 6, "[Base Param]");
        lines.add(40.0f, 7, "   Name : %s", u->GetName(3));
        lines.add(40.0f, 8, "  Level : %d", m->GetLevel());
        lines.add(40.0f, 9, "Body HP : %d", u->GetMaxHp());
        lines.add(40.0f, 10, "Second HP : %d", u->GetHp());
        lines.add(40.0f, 11, "Pos( %.1f, %.1f, %.1f )", double(p->x), double(p->y), double(p->z));
        // The factor is 360/65536, turning a 16-bit angle into degrees: 16384 prints as 90.0.
        lines.add(40.0f, 12, "Rot( %.1f, %.1f, %.1f )", r->x * 0.005493164, r->y * 0.005493164,
                  r->z * 0.005493164);
        n = 14;
    }
    if (SlgIsDebugSwitchOn(kGroup, "Ability")) {
        // Base plus bonus for one direction; 0, 1 and 2 are front, side and rear, as the bonus
        // section below labels them.
        auto avoid = [m](int32_t d) {
            return double(m->GetBaseAvoidance(d) + m->GetAvoidBonus(d));
        };
        auto armour = [m](int32_t d) { return double(m->GetBaseArmor(d) + m->GetArmorBonus(d)); };
        lines.add(40.0f, n, "  Shooting : %.1f", double(m->GetBaseShooting() + m->GetShotBonus()));
        lines.add(40.0f, n + 1, " Avoidance : %.1f:%.1f:%.1f", avoid(0), avoid(1), avoid(2));
        lines.add(40.0f, n + 2, "  Mobility : %.1f",
                  double(m->GetBaseMobility() + m->GetMobilityBonus()));
        lines.add(40.0f, n + 3, "    Armor: %.1f:%.1f:%.1f", armour(0), armour(1), armour(2));
        lines.add(40.0f, n + 4, "Detect Hidden Dist : %.1f", double(SlgGetDetectHiddenDistance(m)));
        lines.add(40.0f, n + 5, " Having CP : %d", m->GetHavingCp());
        lines.add(40.0f, n + 6, " Power Vs Person : %.1f", double(m->GetPowerVsPerson(-1)));
        lines.add(40.0f, n + 7, "  Power Vs Armor : %.1f", double(m->GetPowerVsArmor(-1)));
        n += 9;
    }
    if (SlgIsDebugSwitchOn(kGroup, "Landform Type")) {
        const SvVector* p = u->GetPositionRef();
        lines.add(40.0f, n, "[Landform Type]");
        lines.add(40.0f, n + 1, "        Land Attribute : %s",
                  SlgLandformName(SlgMapGetLandformAttribute(m->GetBattleAreaIndex(), p->x, p->z)));
        n += 3;
    }
    const BmWeaponEntry* w = u->GetWeapon(0x80);
    // The entry and its record are both tested because the flags are read straight from the
    // record.
    if (SlgIsDebugSwitchOn(kGroup, "Selected Weapon Param") && w && w->record) {
        const int32_t flags = BmRd16(w->record, 84);
        lines.add(40.0f, n, "[Selected Weapon Param]");
        lines.add(40.0f, n + 1, "Power Vs Person : %.1f", double(m->GetPowerVsPerson(-1)));
        lines.add(40.0f, n + 2, " Power Vs Armor : %.1f", double(m->GetPowerVsArmor(-1)));
        lines.add(40.0f, n + 3, "       Critical : %s", valid(flags, 0x8));
        lines.add(40.0f, n + 4, "      Blow Away : %s", valid(flags, 0x10));
        lines.add(40.0f, n + 5, "     Min Damage : %s", valid(flags, 0x20));
        // From here the row count depends on the hit range type, so a separate counter takes over.
        // Starting at n = 6, type 1 puts the name on row 13, the radius on 14 and the coefficient
        // on 15; an unknown type puts the coefficient on 13.
        int32_t line = n + 7;
        // The fields as the attacks read them.
        const int32_t type = SlgWeaponHitRangeType(w);
        if (const char* name = SlgHitRangeTypeName(type)) {
            lines.add(40.0f, line++, " Hit Range Type : %s", name);
            if (type == 1 || type == 2)
                lines.add(40.0f, line++, "   Range Radius : %.1f", double(SlgWeaponRangeRadius(w)));
            else if (type == 5)
                lines.add(40.0f, line++, "Range Radiation Angle X/Y : %.1f/%.1f",
                          double(SlgWeaponRadiationAngleX(w)), double(SlgWeaponRadiationAngleY(w)));
        }
        lines.add(40.0f, line, "Hit Range Limit Coeff : %.3f",
                  double(m->GetHitRangeLimitCoeff(-1)));
        lines.add(40.0f, line + 2, "Shoot Range Max : %.1f", double(m->GetShootRangeMax(-1)));
        lines.add(40.0f, line + 3, "Proper Range : %.1f", double(m->GetProperRange(-1)));
        lines.add(40.0f, line + 4, "Coeff Proper Range : %.3f", double(m->GetCoeffProperRange(-1)));
        n = line + 6;
    }
    if (SlgIsDebugSwitchOn(kGroup, "Plus Param")) {
        // Shows the bonuses alone, where the ability section shows sums. Being last, it leaves `n`
        // unchanged; a section added after it would have to advance `n` by its seven rows first.
        lines.add(5.0f, n, "[Plus Parameter]");
        lines.add(5.0f, n + 1, "[Shot] : %.1f", double(m->GetShotBonus()));
        lines.add(5.0f, n + 2, "[Avoid] Front : %.1f, Side : %.1f , Rear : %.1f",
                  double(m->GetAvoidBonus(0)), double(m->GetAvoidBonus(1)),
                  double(m->GetAvoidBonus(2)));
        lines.add(5.0f, n + 3, "[POW_HUMAN] : %.1f , [POW_VEHICLE] : %.1f",
                  double(m->GetPowerVsPersonBonus(-1)), double(m->GetPowerVsArmorBonus(-1)));
        lines.add(5.0f, n + 4, "[LEG_ABNORMAL] : %d%% , [ABNORMAL] : %d%%", m->GetLegAbnormal(-1),
                  m->GetAbnormal(-1));
        lines.add(5.0f, n + 5, "[Armor] Front : %.1f, Side : %.1f , Rear : %.1f",
                  double(m->GetArmorBonus(0)), double(m->GetArmorBonus(1)),
                  double(m->GetArmorBonus(2)));
        lines.add(5.0f, n + 6, "[DEF_LEG_ABNORMAL] : %d ,  [DEF_ABNORMAL] : %d",
                  m->GetDefLegAbnormal(), m->GetDefAbnormal());
    }
    return lines.count();
}

void SlgUnit::DrawParameters() {
    SlgUnitParamLine lines[64];
    const int32_t count = SlgUnitBuildParamLines(this, lines, 64);
    if (count > 0) {
        // Saves the print state so that the size set here doesn't carry over to other debug text.
        SvPushPrintState();
        SvSetPrintSize(8);
        // The text is passed as an argument, not as the format, because finished rows can contain
        // percent signs.
        for (int32_t i = 0; i < count; ++i)
            SvPrint(lines[i].x, lines[i].y, "%s", lines[i].text);
        SvPopPrintState();
    }
    // Runs even when no rows were built, so the collision object's debug drawing doesn't depend on
    // the parameter switches.
    SlgCollisionObject::DebugDrawBegin();
}
