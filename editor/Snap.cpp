/*
 * Builds the message-line texts for snap points. An entity point's text names the entity's kind,
 * each drafting kind and the grid have a fixed text, and kNone gives an empty string; SnapMessages
 * lists every non-empty text.
 */
#include "editor/Snap.h"

#include "model/EntityTypes.h"

namespace {

QString KindName(int kind) {
    switch (kind) {
        case kKindLine:
            return QStringLiteral("線");
        case kKindCircle:
            return QStringLiteral("円");
        case kKindArc:
            return QStringLiteral("円弧");
        case kKindText:
            return QStringLiteral("文字");
        case kKindPoint:
            return QStringLiteral("点");
        case kKindMark:
            return QStringLiteral("マーク");
        case kKindDim:
            return QStringLiteral("寸法");
        case kKindBlock:
            return QStringLiteral("ブロック");
        default:
            // Kinds not matched above, kKindSolid2 among them, take this name.
            return QStringLiteral("ソリッド");
    }
}

// This order sets the order of SnapMessages' first nine texts.
constexpr int kNamedKinds[] = {kKindLine, kKindCircle, kKindArc,   kKindText,  kKindPoint,
                               kKindMark, kKindDim,    kKindBlock, kKindSolid2};

}  // namespace

QString SnapMessage(const SnapPoint& p) {
    switch (p.kind) {
        case SnapKind::kEntity:
            return QStringLiteral("【スナップ】") + KindName(p.entityKind) +
                   QStringLiteral("の点に合わせます");
        case SnapKind::kIntersection:
            return QStringLiteral("【スナップ】交点に合わせます");
        case SnapKind::kMidpoint:
            return QStringLiteral("【スナップ】中点に合わせます");
        case SnapKind::kPerpendicular:
            return QStringLiteral("【スナップ】垂点に合わせます");
        case SnapKind::kNearest:
            return QStringLiteral("【スナップ】線上点に合わせます");
        case SnapKind::kGrid:
            return QStringLiteral("【スナップ】目盛の点に合わせます");
        default:
            // kNone, and any kind not listed, gives an empty string.
            return {};
    }
}

QStringList SnapMessages() {
    QStringList texts;
    // The coordinates are zero because the text depends only on the kind and the entity kind; the
    // list has nine entity texts followed by five others.
    for (int kind : kNamedKinds) texts << SnapMessage({0.0, 0.0, SnapKind::kEntity, kind});
    for (SnapKind kind : {SnapKind::kIntersection, SnapKind::kMidpoint, SnapKind::kPerpendicular,
                          SnapKind::kNearest, SnapKind::kGrid})
        texts << SnapMessage({0.0, 0.0, kind, 0});
    return texts;
}
