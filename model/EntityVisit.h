// Reaching the entity records of a drawing by kind code. A compile-time table gives each kind's
// record type and list; on it rest the records of one kind as a span, a walk over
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

// The entity tables themselves, or a drawing, whose tables are read only.
template <class G>
concept EntityStore = std::is_same_v<std::remove_const_t<G>, EntityTables> ||
    std::is_same_v<std::remove_const_t<G>, Drawing>;

template <EntityStore G>
auto& TablesOf(G& g) {
    if constexpr (std::is_same_v<std::remove_const_t<G>, Drawing>)
        return g.Entities();
    else
        return g;
}

// The list of kind K.
template <EntityKind K, EntityStore G>
auto& KindList(G& g) {
    return TablesOf(g).*EntityKindSlot<K>::List;
}

// The records of kind K by rising index.
template <EntityKind K, EntityStore G>
auto KindRecords(G& g) {
    return KindList<K>(g).Span();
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

namespace entity_visit_detail {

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

}  // namespace entity_visit_detail

// Calls f(kind) for each kind of the order in turn. When f returns false the walk stops and
// ForEachKind returns false; otherwise it returns true.
template <EntityKind... Ks, class F>
constexpr bool ForEachKind(EntityKindOrder<Ks...>, F&& f) {
    return (entity_visit_detail::CallKind<Ks>(f) && ...);
}

// Calls f(kind) once, with the tag of the kind whose code is given. False for a code that
// names no kind (f not called) or when f returned false.
template <class F>
constexpr bool WithKind(int code, F&& f) {
    switch (code) {
        case kKindLine:
            return entity_visit_detail::CallKind<kKindLine>(f);
        case kKindCircle:
            return entity_visit_detail::CallKind<kKindCircle>(f);
        case kKindArc:
            return entity_visit_detail::CallKind<kKindArc>(f);
        case kKindText:
            return entity_visit_detail::CallKind<kKindText>(f);
        case kKindPoint:
            return entity_visit_detail::CallKind<kKindPoint>(f);
        case kKindMark:
            return entity_visit_detail::CallKind<kKindMark>(f);
        case kKindDim:
            return entity_visit_detail::CallKind<kKindDim>(f);
        case kKindBlock:
            return entity_visit_detail::CallKind<kKindBlock>(f);
        case kKindSolid2:
            return entity_visit_detail::CallKind<kKindSolid2>(f);
        case kKindSolid3:
            return entity_visit_detail::CallKind<kKindSolid3>(f);
        case kKindSolid4:
            return entity_visit_detail::CallKind<kKindSolid4>(f);
        case kKindSolidC:
            return entity_visit_detail::CallKind<kKindSolidC>(f);
        case kKindSolidE:
            return entity_visit_detail::CallKind<kKindSolidE>(f);
        case kKindSolidO:
            return entity_visit_detail::CallKind<kKindSolidO>(f);
        case kKindSolidG:
            return entity_visit_detail::CallKind<kKindSolidG>(f);
        default:
            return false;
    }
}

// Calls f(record, kind) with the record that the index entry names. True when it did: the kind
// is known and the index lies among the valid records of that kind; entries that point
// elsewhere are skipped rather than read.
template <EntityStore G, class F>
bool VisitEntity(G& g, const EntityRef& entry, F&& f) {
    return WithKind(entry.kind, [&](auto kind) {
        const auto records = KindRecords<kind>(g);
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= records.size())
            return false;
        f(records[static_cast<std::size_t>(entry.index)], kind);
        return true;
    });
}
