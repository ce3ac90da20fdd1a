#pragma once
// The builders of the map chip lists: a list group emptied and filled with one chip per map
// object and per unit of an area that passes the caller's filter.
#include <cstdint>
#include <new>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"

class IfPartsGroup;
class SlgIfChipBase;
class SlgUnit;
struct SlgMapDataObject;

// A parts creator whose operation 16 makes a chip.
class SlgIfChipCreator : public IfPartsFactory {
  public:
    virtual SlgIfChipBase* CreateChip(const IfPartsDesc& desc) = 0;
    IfParts* CreateSlot16(const IfPartsDesc& desc) override;
};

// A creator of chips of one class, all drawn from one sprite.
template <class Chip>
class SlgIfChipMaker : public SlgIfChipCreator {
  public:
    SlgIfChipMaker(SvSprite* sprite, SvObject* texture) : sprite_(sprite), texture_(texture) {}
    SlgIfChipBase* CreateChip(const IfPartsDesc& desc) override {
        return new (std::nothrow) Chip(desc.id, desc.owner, sprite_, texture_);
    }

  private:
    SvSprite* sprite_;
    SvObject* texture_;
};

// Calls `f` on each child of the list that is a `Chip`, in order, until it answers false.
template <class Chip, class F>
void SlgIfForEachChip(IfPartsGroup* list, F f) {
    if (!list)
        return;
    const IfNodeList& children = list->GetChildren();
    IfNodeList::Cell* c = children.GetHead();
    for (int32_t i = 0; c && i < children.GetCount(); ++i, c = c->next)
        if (auto* chip = dynamic_cast<Chip*>(c->item))
            if (!f(chip))
                return;
}

// A filter answers 1 to give the unit or object a chip; `context` is the caller's.
struct SlgIfChipFilters {
    void* context = nullptr;
    int (*unit)(void* context, SlgUnit* unit) = nullptr;
    int (*object)(void* context, SlgMapDataObject* object) = nullptr;
};

// Empties the list (selection -1), sets its visible window to 32 chips and adds the object
// chips (with an object filter), then the unit chips (with a unit filter); the part id counts
// up from the request's by one per chip (the request is not changed). The number added; 0
// without a list.
int32_t SlgIfBuildChipList(SlgIfChipCreator* creator, const IfPartsDesc& request,
                           IfPartsGroup* list, int32_t area, const SlgIfChipFilters& filters);
// The map objects of the area with a category that pass: a stronghold's chip goes first, any
// other is appended; each chip is bound to its object. The count.
int32_t SlgIfAddObjectChips(SlgIfChipCreator* creator, IfPartsDesc* request, IfPartsGroup* list,
                            int32_t area, const SlgIfChipFilters& filters);
// The units of the unit table that pass: a unit of another area is skipped unless bit 7 of
// `area` is set; each chip is appended and bound to its unit. The count.
int32_t SlgIfAddUnitChips(SlgIfChipCreator* creator, IfPartsDesc* request, IfPartsGroup* list,
                          int32_t area, const SlgIfChipFilters& filters);
