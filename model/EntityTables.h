// EntityTables: the entity records of a drawing, one list per kind in the order read or added,
// and the index of every entity in that order (kind code and index in its kind's list).
#pragma once

#include "model/BlockList.h"
#include "model/EntityTypes.h"

struct EntityTables {
    BlockList<EntityRef> order;
    BlockList<LineEntity> lines;
    BlockList<CircleEntity> circles;
    BlockList<ArcEntity> arcs;
    BlockList<TextEntity> texts;
    BlockList<PointEntity> points;
    BlockList<MarkEntity> marks;
    BlockList<DimensionEntity> dimensions;
    BlockList<BlockEntity> blocks;
    BlockList<TwoPointSolidEntity> twoPointSolids;  // "sl" with two corners
    BlockList<TriangleSolidEntity> triangleSolids;  // "sl" with three corners
    BlockList<QuadSolidEntity> quadSolids;          // "sl" with four corners
    BlockList<ArcSolidEntity> arcSolidsSc;          // "sc"
    BlockList<ArcSolidEntity> arcSolidsSe;          // "se"
    BlockList<RingSolidEntity> ringSolidsSo;        // "so"
    BlockList<RingSolidEntity> ringSolidsSg;        // "sg"
};

// Kind code -> record type and the list of EntityTables that holds the records.
template <EntityKind K>
struct EntityKindSlot;

template <>
struct EntityKindSlot<kKindLine> {
    using Record = LineEntity;
    static constexpr auto List = &EntityTables::lines;
};
template <>
struct EntityKindSlot<kKindCircle> {
    using Record = CircleEntity;
    static constexpr auto List = &EntityTables::circles;
};
template <>
struct EntityKindSlot<kKindArc> {
    using Record = ArcEntity;
    static constexpr auto List = &EntityTables::arcs;
};
template <>
struct EntityKindSlot<kKindText> {
    using Record = TextEntity;
    static constexpr auto List = &EntityTables::texts;
};
template <>
struct EntityKindSlot<kKindPoint> {
    using Record = PointEntity;
    static constexpr auto List = &EntityTables::points;
};
template <>
struct EntityKindSlot<kKindMark> {
    using Record = MarkEntity;
    static constexpr auto List = &EntityTables::marks;
};
template <>
struct EntityKindSlot<kKindDim> {
    using Record = DimensionEntity;
    static constexpr auto List = &EntityTables::dimensions;
};
template <>
struct EntityKindSlot<kKindBlock> {
    using Record = BlockEntity;
    static constexpr auto List = &EntityTables::blocks;
};
template <>
struct EntityKindSlot<kKindSolid2> {
    using Record = TwoPointSolidEntity;
    static constexpr auto List = &EntityTables::twoPointSolids;
};
template <>
struct EntityKindSlot<kKindSolid3> {
    using Record = TriangleSolidEntity;
    static constexpr auto List = &EntityTables::triangleSolids;
};
template <>
struct EntityKindSlot<kKindSolid4> {
    using Record = QuadSolidEntity;
    static constexpr auto List = &EntityTables::quadSolids;
};
template <>
struct EntityKindSlot<kKindSolidC> {
    using Record = ArcSolidEntity;
    static constexpr auto List = &EntityTables::arcSolidsSc;
};
template <>
struct EntityKindSlot<kKindSolidE> {
    using Record = ArcSolidEntity;
    static constexpr auto List = &EntityTables::arcSolidsSe;
};
template <>
struct EntityKindSlot<kKindSolidO> {
    using Record = RingSolidEntity;
    static constexpr auto List = &EntityTables::ringSolidsSo;
};
template <>
struct EntityKindSlot<kKindSolidG> {
    using Record = RingSolidEntity;
    static constexpr auto List = &EntityTables::ringSolidsSg;
};

// Calls f(list) for the index and for every kind's list.
template <class Tables, class F>
void ForEachList(Tables& t, F&& f) {
    f(t.order);
    f(t.lines);
    f(t.circles);
    f(t.arcs);
    f(t.texts);
    f(t.points);
    f(t.marks);
    f(t.dimensions);
    f(t.blocks);
    f(t.twoPointSolids);
    f(t.triangleSolids);
    f(t.quadSolids);
    f(t.arcSolidsSc);
    f(t.arcSolidsSe);
    f(t.ringSolidsSo);
    f(t.ringSolidsSg);
}
