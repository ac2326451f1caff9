/*
 * Manages the life cycle of a Drawing. The constructor runs Clear and the destructor runs FreeAll.
 * Clear sets the header defaults, the current and running attributes, the pending dimension line,
 * the entity lists and the output back to a fresh drawing. AddEntityRef and TakeRunningAttributes
 * are the two halves of NewEntity: the index entry first, then the record's attributes.
 */
#include "model/Drawing.h"

#include <algorithm>

#include <type_traits>

Drawing::Drawing() {
    Clear();
}

Drawing::~Drawing() {
    FreeAll();
}

void Drawing::Clear() {
    // Marks the records rewritten so that a pick index or picture built from the old drawing is
    // stale. The take-back history is emptied too, so nothing of the old drawing can be taken back
    // or put back.
    Rewritten();
    added_ = {};
    additions_.clear();
    takenBack_.clear();
    takenBackSizes_.clear();
    header_.utf8 = false;
    header_.axisAngle = 0.0;
    header_.drawingFile.clear();
    header_.layerGroupScale.fill(1.0);
    header_.paperWidth = 1189.0;
    header_.paperHeight = 841.0;
    for (int j = 1; j <= 10; ++j) header_.textSizeKinds[j] = {3.0, 3.0, 0.0, 2};
    header_.paperCoordinates = false;
    header_.areaX1 = header_.areaY1 = header_.areaX2 = header_.areaY2 = 0.0;
    current_.layerGroup = 0;
    current_.layer = 0;
    current_.colour = 1;
    current_.lineType = 1;
    current_.width = 0;
    current_.textSize = 1;
    current_.textWidth = 2.0;
    current_.textHeight = 2.0;
    current_.textSpacing = 0.0;
    current_.textColour = 1;
    current_.font.clear();
    header_.layerGroupStates.assign(16, 0);
    header_.layerGroupNames.assign(16, QString());
    header_.layerStates.assign(256, 0);
    header_.layerNames.assign(256, QString());
    header_.referencePoints.assign(100, HostReferencePoint{});
    header_.referencePointCount = 0;
    header_.widthsGiven = false;

    // The running attributes start where the writer starts them; the per-entity values and
    // the block state start empty.
    BeginOutput();
    running_.referencePoint = 0;
    running_.bits = 0;
    running_.polyline = 0;
    running_.inPolyline = false;
    running_.inDimension = false;

    pendingDimensionLine_ = LineEntity{};
    pendingDimensionLine_.att.colour = 1;
    pendingDimensionLine_.att.lineType = 1;
    pendingDimensionLine_.x2 = 1.0;

    ForEachList(entities_, [](auto& list) { list.Clear(); });
    output_.Clear();
    displayColour_ = 0;
}

void Drawing::FreeAll() {
    // Gives the storage back on the way to destruction.
    auto release = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
    release(header_.layerGroupStates);
    release(header_.layerGroupNames);
    release(header_.layerStates);
    release(header_.layerNames);
    release(header_.referencePoints);
    ForEachList(entities_, [](auto& list) { list.Release(); });
    output_.Release();
}

void Drawing::AddEntityRef(int kind, int index) {
    Changed();
    // The index must be the list's count before its Append, so NewEntity calls this first.
    entities_.order.Append() = {kind, index};
}

void Drawing::TakeRunningAttributes(EntityAttributes& at) const {
    at.referencePoint = running_.referencePoint;
    at.layerGroup = running_.layerGroup;
    at.layer = running_.layer;
    at.colour = running_.colour;
    at.lineType = running_.lineType;
    at.width = running_.width;
    at.bits = running_.bits;
}
