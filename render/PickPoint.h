// Picking on a drawing: the first defining point of a visible entity near a world point, with
// the pick grid that answers which entities may lie near it.
#pragma once

#include <cstddef>
#include <memory>

#include "model/EntityPickIndex.h"

class Drawing;
class DisplayAttributes;
struct EntityAttributes;

// Which entities picking and snapping pass over: those on hidden layers, and auxiliary ones
// (colour 9; for lines, circles, arcs and dimension lines also line type 9) while auxiliary
// display is off. Null layers: the window's defaults.
class PickVisibility {
  public:
    explicit PickVisibility(const DisplayAttributes* layers);
    bool Hidden(const EntityAttributes& a) const;
    bool LineHidden(const EntityAttributes& a) const;

  private:
    const DisplayAttributes& attr_;
    bool auxiliaryHidden_;
};

// Builds the pick grid of the drawing as it is now (it only reads the records).
std::unique_ptr<EntityPickIndex> BuildPickIndex(const Drawing& g);

// The pick grid of one drawing, kept from pick to pick: built at the first, and again when the
// drawing's records were rewritten since (its revision tells) or its scales changed. Entities
// appended since, or put into slots a take back freed, are looked at one by one meanwhile.
// Building only reads the drawing, so it may run beside a redraw; the cache itself belongs to
// one thread at a time (the editor waits for a build before it picks or changes the drawing).
class PickIndexCache {
  public:
    // The grid for the drawing as it is now: the kept one, or one built anew.
    EntityPickIndex& For(const Drawing& g);

  private:
    std::unique_ptr<EntityPickIndex> index_;
};

// How many of the first records of a kind the index holds as they are now (of count records):
// those appended since it was built, or rewritten since (a take back freed the slot and a new
// entity took it), are to be looked at one by one.
std::size_t RecordsInIndex(const Drawing& g, const EntityPickIndex& index, int kind,
                           std::size_t count);

// The first defining point of a visible entity near the world point (srx, sry), with sra the
// half side of the pick box. Visible by the layer states and auxiliary display of layers
// (null: the window's defaults). False, with etp = eno = 0 and (0, 0), when none is. With a
// grid the candidates come from it; without, every entity is looked at. Both give the same
// answer.
bool PickPoint(const Drawing& g, double srx, double sry, double sra, int& etp, int& eno,
               double& picx, double& picy, const DisplayAttributes* layers = nullptr,
               PickIndexCache* grid = nullptr);
