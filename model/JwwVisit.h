// Reaching the entity records of TJGdata by kind code. A compile-time table gives each kind's
// record type, array and count; on it rest the valid records of one kind as a span, a walk over
// kinds in a chosen order, and the visit of the record that an index entry names. Everything is
// a template that compiles to the direct array accesses, so the writer and renderer loops cost
// what hand-written per-kind code would.
//
// A callback learns the kind as a JwwKindTag, an empty type whose value is the kind code. It
// can choose at compile time (`if constexpr (kind == kKindDim)`), pass it on as a template
// argument (`KindRecords<kind>(g)`), or let overloads tell apart kinds that share a record type
// ("sc" and "se" both hold TJwwEntSldC, "so" and "sg" TJwwEntSldD).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>

#include "model/JwwGaibu2.h"

template <TJwwKind K>
using JwwKindTag = std::integral_constant<TJwwKind, K>;

// Kind code -> record type and the TJGdata members that hold the records and their count.
template <TJwwKind K>
struct TJwwKindSlot;

template <>
struct TJwwKindSlot<kKindLine> {
    using Record = TJwwEntLine;
    static constexpr auto Array = &TJGdata::EntLine;
    static constexpr auto Count = &TJGdata::EntLineN;
};
template <>
struct TJwwKindSlot<kKindCircle> {
    using Record = TJwwEntCircle;
    static constexpr auto Array = &TJGdata::EntCirc;
    static constexpr auto Count = &TJGdata::EntCircN;
};
template <>
struct TJwwKindSlot<kKindArc> {
    using Record = TJwwEntArc;
    static constexpr auto Array = &TJGdata::EntArc;
    static constexpr auto Count = &TJGdata::EntArcN;
};
template <>
struct TJwwKindSlot<kKindText> {
    using Record = TJwwEntText;
    static constexpr auto Array = &TJGdata::EntText;
    static constexpr auto Count = &TJGdata::EntTextN;
};
template <>
struct TJwwKindSlot<kKindPoint> {
    using Record = TJwwEntPnt;
    static constexpr auto Array = &TJGdata::EntPnt;
    static constexpr auto Count = &TJGdata::EntPntN;
};
template <>
struct TJwwKindSlot<kKindMark> {
    using Record = TJwwEntMark;
    static constexpr auto Array = &TJGdata::EntMark;
    static constexpr auto Count = &TJGdata::EntMarkN;
};
template <>
struct TJwwKindSlot<kKindDim> {
    using Record = TJwwEntDim;
    static constexpr auto Array = &TJGdata::EntDim;
    static constexpr auto Count = &TJGdata::EntDimN;
};
template <>
struct TJwwKindSlot<kKindBlock> {
    using Record = TJwwEntBlk;
    static constexpr auto Array = &TJGdata::EntBlk;
    static constexpr auto Count = &TJGdata::EntBlkN;
};
template <>
struct TJwwKindSlot<kKindSolid2> {
    using Record = TJwwEntSld2;
    static constexpr auto Array = &TJGdata::EntSld2;
    static constexpr auto Count = &TJGdata::EntSld2N;
};
template <>
struct TJwwKindSlot<kKindSolid3> {
    using Record = TJwwEntSld3;
    static constexpr auto Array = &TJGdata::EntSld3;
    static constexpr auto Count = &TJGdata::EntSld3N;
};
template <>
struct TJwwKindSlot<kKindSolid4> {
    using Record = TJwwEntSld4;
    static constexpr auto Array = &TJGdata::EntSld4;
    static constexpr auto Count = &TJGdata::EntSld4N;
};
template <>
struct TJwwKindSlot<kKindSolidC> {
    using Record = TJwwEntSldC;
    static constexpr auto Array = &TJGdata::EntSldC;
    static constexpr auto Count = &TJGdata::EntSldCN;
};
template <>
struct TJwwKindSlot<kKindSolidE> {
    using Record = TJwwEntSldC;
    static constexpr auto Array = &TJGdata::EntSldE;
    static constexpr auto Count = &TJGdata::EntSldEN;
};
template <>
struct TJwwKindSlot<kKindSolidO> {
    using Record = TJwwEntSldD;
    static constexpr auto Array = &TJGdata::EntSldO;
    static constexpr auto Count = &TJGdata::EntSldON;
};
template <>
struct TJwwKindSlot<kKindSolidG> {
    using Record = TJwwEntSldD;
    static constexpr auto Array = &TJGdata::EntSldG;
    static constexpr auto Count = &TJGdata::EntSldGN;
};

template <class G>
concept JwwModel = std::is_same_v<std::remove_const_t<G>, TJGdata>;

// The array and the count of kind K, for code that grows or fills them
// (g.NewEntity(KindArray<K>(g), KindCount<K>(g), K)).
template <TJwwKind K, JwwModel G>
auto& KindArray(G& g) {
    return g.*TJwwKindSlot<K>::Array;
}
template <TJwwKind K, JwwModel G>
auto& KindCount(G& g) {
    return g.*TJwwKindSlot<K>::Count;
}

// The valid records of kind K by rising index: the first count entries of the array, fewer
// when the array is shorter than the count says, none for a negative count.
template <TJwwKind K, JwwModel G>
auto KindRecords(G& g) {
    auto& arr = KindArray<K>(g);
    const int count = KindCount<K>(g);
    const std::size_t n = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), arr.size());
    return std::span(arr.data(), n);
}

// A list of kind codes: the order in which ForEachKind walks them.
template <TJwwKind... Ks>
struct TJwwKindOrder {};

// Every kind code, rising.
inline constexpr TJwwKindOrder<kKindLine, kKindCircle, kKindArc, kKindText, kKindPoint, kKindMark,
                               kKindDim, kKindBlock, kKindSolid2, kKindSolid3, kKindSolid4,
                               kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG>
    kAllKinds{};

// The order in which picking tries the kinds, the first hit winning: points and marks before
// the lines, circles, arcs, texts and dimensions, the solids last. Block inserts are not picked.
inline constexpr TJwwKindOrder<kKindPoint, kKindMark, kKindLine, kKindCircle, kKindArc, kKindText,
                               kKindDim, kKindSolid2, kKindSolid3, kKindSolid4, kKindSolidC,
                               kKindSolidE, kKindSolidO, kKindSolidG>
    kPickOrder{};

namespace jww_detail {

// Calls f(tag of K); a callback that returns bool says whether to go on, one that returns
// nothing always goes on.
template <TJwwKind K, class F>
constexpr bool CallKind(F& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, JwwKindTag<K>>>) {
        f(JwwKindTag<K>{});
        return true;
    } else {
        return static_cast<bool>(f(JwwKindTag<K>{}));
    }
}

}  // namespace jww_detail

// Calls f(kind) for each kind of the order in turn. When f returns false the walk stops and
// ForEachKind returns false; otherwise it returns true.
template <TJwwKind... Ks, class F>
constexpr bool ForEachKind(TJwwKindOrder<Ks...>, F&& f) {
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
template <JwwModel G, class F>
bool VisitEntity(G& g, const TJwwEntNo& entry, F&& f) {
    return WithKind(entry.yn, [&](auto kind) {
        const auto records = KindRecords<kind>(g);
        if (entry.no < 0 || static_cast<std::size_t>(entry.no) >= records.size()) return false;
        f(records[static_cast<std::size_t>(entry.no)], kind);
        return true;
    });
}
