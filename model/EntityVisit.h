// Reaching the entity records of Drawing by kind code. A compile-time table gives each kind's
// record type, array and count; on it rest the valid records of one kind as a span, a walk over
// kinds in a chosen order, and the visit of the record that an index entry names. Everything is
// a template that compiles to the direct array accesses, so the writer and renderer loops cost
// what hand-written per-kind code would.
//
// A callback learns the kind as a EntityKindTag, an empty type whose value is the kind code. It
// can choose at compile time (`if constexpr (kind == kKindDim)`), pass it on as a template
// argument (`KindRecords<kind>(g)`), or let overloads tell apart kinds that share a record type
// ("sc" and "se" both hold ArcSolidEntity, "so" and "sg" RingSolidEntity).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>

#include "model/Drawing.h"

template <EntityKind K>
using EntityKindTag = std::integral_constant<EntityKind, K>;

// Kind code -> record type and the Drawing members that hold the records and their count.
template <EntityKind K>
struct EntityKindSlot;

template <>
struct EntityKindSlot<kKindLine> {
    using Record = LineEntity;
    static constexpr auto Array = &Drawing::EntLine;
    static constexpr auto Count = &Drawing::EntLineN;
};
template <>
struct EntityKindSlot<kKindCircle> {
    using Record = CircleEntity;
    static constexpr auto Array = &Drawing::EntCirc;
    static constexpr auto Count = &Drawing::EntCircN;
};
template <>
struct EntityKindSlot<kKindArc> {
    using Record = ArcEntity;
    static constexpr auto Array = &Drawing::EntArc;
    static constexpr auto Count = &Drawing::EntArcN;
};
template <>
struct EntityKindSlot<kKindText> {
    using Record = TextEntity;
    static constexpr auto Array = &Drawing::EntText;
    static constexpr auto Count = &Drawing::EntTextN;
};
template <>
struct EntityKindSlot<kKindPoint> {
    using Record = PointEntity;
    static constexpr auto Array = &Drawing::EntPnt;
    static constexpr auto Count = &Drawing::EntPntN;
};
template <>
struct EntityKindSlot<kKindMark> {
    using Record = MarkEntity;
    static constexpr auto Array = &Drawing::EntMark;
    static constexpr auto Count = &Drawing::EntMarkN;
};
template <>
struct EntityKindSlot<kKindDim> {
    using Record = DimensionEntity;
    static constexpr auto Array = &Drawing::EntDim;
    static constexpr auto Count = &Drawing::EntDimN;
};
template <>
struct EntityKindSlot<kKindBlock> {
    using Record = BlockEntity;
    static constexpr auto Array = &Drawing::EntBlk;
    static constexpr auto Count = &Drawing::EntBlkN;
};
template <>
struct EntityKindSlot<kKindSolid2> {
    using Record = TwoPointSolidEntity;
    static constexpr auto Array = &Drawing::EntSld2;
    static constexpr auto Count = &Drawing::EntSld2N;
};
template <>
struct EntityKindSlot<kKindSolid3> {
    using Record = TriangleSolidEntity;
    static constexpr auto Array = &Drawing::EntSld3;
    static constexpr auto Count = &Drawing::EntSld3N;
};
template <>
struct EntityKindSlot<kKindSolid4> {
    using Record = QuadSolidEntity;
    static constexpr auto Array = &Drawing::EntSld4;
    static constexpr auto Count = &Drawing::EntSld4N;
};
template <>
struct EntityKindSlot<kKindSolidC> {
    using Record = ArcSolidEntity;
    static constexpr auto Array = &Drawing::EntSldC;
    static constexpr auto Count = &Drawing::EntSldCN;
};
template <>
struct EntityKindSlot<kKindSolidE> {
    using Record = ArcSolidEntity;
    static constexpr auto Array = &Drawing::EntSldE;
    static constexpr auto Count = &Drawing::EntSldEN;
};
template <>
struct EntityKindSlot<kKindSolidO> {
    using Record = RingSolidEntity;
    static constexpr auto Array = &Drawing::EntSldO;
    static constexpr auto Count = &Drawing::EntSldON;
};
template <>
struct EntityKindSlot<kKindSolidG> {
    using Record = RingSolidEntity;
    static constexpr auto Array = &Drawing::EntSldG;
    static constexpr auto Count = &Drawing::EntSldGN;
};

template <class G>
concept DrawingModel = std::is_same_v<std::remove_const_t<G>, Drawing>;

// The array and the count of kind K, for code that grows or fills them
// (g.NewEntity(KindArray<K>(g), KindCount<K>(g), K)).
template <EntityKind K, DrawingModel G>
auto& KindArray(G& g) {
    return g.*EntityKindSlot<K>::Array;
}
template <EntityKind K, DrawingModel G>
auto& KindCount(G& g) {
    return g.*EntityKindSlot<K>::Count;
}

// The valid records of kind K by rising index: the first count entries of the array, fewer
// when the array is shorter than the count says, none for a negative count.
template <EntityKind K, DrawingModel G>
auto KindRecords(G& g) {
    auto& arr = KindArray<K>(g);
    const int count = KindCount<K>(g);
    const std::size_t n = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), arr.size());
    return std::span(arr.data(), n);
}

// A list of kind codes: the order in which ForEachKind walks them.
template <EntityKind... Ks>
struct EntityKindOrder {};

// Every kind code, rising.
inline constexpr EntityKindOrder<kKindLine, kKindCircle, kKindArc, kKindText, kKindPoint, kKindMark,
                                 kKindDim, kKindBlock, kKindSolid2, kKindSolid3, kKindSolid4,
                                 kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG>
    kAllKinds{};

// The order in which picking tries the kinds, the first hit winning: points and marks before
// the lines, circles, arcs, texts and dimensions, the solids last. Block inserts are not picked.
inline constexpr EntityKindOrder<kKindPoint, kKindMark, kKindLine, kKindCircle, kKindArc, kKindText,
                                 kKindDim, kKindSolid2, kKindSolid3, kKindSolid4, kKindSolidC,
                                 kKindSolidE, kKindSolidO, kKindSolidG>
    kPickOrder{};

namespace jww_detail {

// Calls f(tag of K); a callback that returns bool says whether to go on, one that returns
// nothing always goes on.
template <EntityKind K, class F>
constexpr bool CallKind(F& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, EntityKindTag<K>>>) {
        f(EntityKindTag<K>{});
        return true;
    } else {
        return static_cast<bool>(f(EntityKindTag<K>{}));
    }
}

}  // namespace jww_detail

// Calls f(kind) for each kind of the order in turn. When f returns false the walk stops and
// ForEachKind returns false; otherwise it returns true.
template <EntityKind... Ks, class F>
constexpr bool ForEachKind(EntityKindOrder<Ks...>, F&& f) {
    return (jww_detail::CallKind<Ks>(f) && ...);
}

// Calls f(kind) once, with the tag of the kind whose code is given. False for a code that
// names no kind (f not called) or when f returned false.
template <class F>
constexpr bool WithKind(int code, F&& f) {
    switch (code) {
        case kKindLine:
            return jww_detail::CallKind<kKindLine>(f);
        case kKindCircle:
            return jww_detail::CallKind<kKindCircle>(f);
        case kKindArc:
            return jww_detail::CallKind<kKindArc>(f);
        case kKindText:
            return jww_detail::CallKind<kKindText>(f);
        case kKindPoint:
            return jww_detail::CallKind<kKindPoint>(f);
        case kKindMark:
            return jww_detail::CallKind<kKindMark>(f);
        case kKindDim:
            return jww_detail::CallKind<kKindDim>(f);
        case kKindBlock:
            return jww_detail::CallKind<kKindBlock>(f);
        case kKindSolid2:
            return jww_detail::CallKind<kKindSolid2>(f);
        case kKindSolid3:
            return jww_detail::CallKind<kKindSolid3>(f);
        case kKindSolid4:
            return jww_detail::CallKind<kKindSolid4>(f);
        case kKindSolidC:
            return jww_detail::CallKind<kKindSolidC>(f);
        case kKindSolidE:
            return jww_detail::CallKind<kKindSolidE>(f);
        case kKindSolidO:
            return jww_detail::CallKind<kKindSolidO>(f);
        case kKindSolidG:
            return jww_detail::CallKind<kKindSolidG>(f);
        default:
            return false;
    }
}

// Calls f(record, kind) with the record that the index entry names. True when it did: the kind
// is known and the index lies among the valid records of that kind; entries that point
// elsewhere are skipped rather than read.
template <DrawingModel G, class F>
bool VisitEntity(G& g, const EntityRef& entry, F&& f) {
    return WithKind(entry.yn, [&](auto kind) {
        const auto records = KindRecords<kind>(g);
        if (entry.no < 0 || static_cast<std::size_t>(entry.no) >= records.size()) return false;
        f(records[static_cast<std::size_t>(entry.no)], kind);
        return true;
    });
}
