// The values of a drawing besides its entities: what the exchange file's header says about the
// drawing, the host's current attributes, and the attribute state that reading, appending and
// writing carry from one entity to the next. The drawing holds each and hands out a const
// reference; it changes them through its own operations.
#pragma once

#include <array>
#include <vector>

#include <QString>

#include "model/EntityTypes.h"

// What the header of the exchange file says.
struct DrawingHeader {
    bool utf8 = false;                         // the file was read as UTF-8 and is written back so
    double axisAngle = 0.0;                    // the host's axis angle
    QString drawingFile;                       // path of the host's drawing file
    std::array<double, 16> layerGroupScale{};  // scale of each layer group
    double paperWidth = 0.0, paperHeight = 0.0;    // paper size
    std::array<TextSizeKind, 11> textSizeKinds{};  // index 1..10
    std::array<int, 357> penRgb{};                 // the host's colour of each pen, index 1..356
    bool paperCoordinates = false;                 // coordinates are paper coordinates
    double areaX1 = 0.0, areaY1 = 0.0, areaX2 = 0.0, areaY2 = 0.0;  // the host's selected area
    std::vector<HostReferencePoint> referencePoints;                // 100 entries, 1..99 used
    int referencePointCount = 0;
    bool widthsGiven = false;              // the file gave line widths: they are written back
    std::vector<int> layerGroupStates;     // 16
    std::vector<QString> layerGroupNames;  // 16
    std::vector<int> layerStates;          // 256, index layer group * 16 + layer
    std::vector<QString> layerNames;       // 256
};

// The host's current attributes: the first of each the file gave, the new entities' defaults.
struct CurrentAttributes {
    int layerGroup = 0, layer = 0, colour = 0, lineType = 0, width = 0;
    int textSize = 0;  // text size kind, 0 = the free size below
    double textWidth = 0.0, textHeight = 0.0, textSpacing = 0.0;
    int textColour = 0;
    QString font;
};

// The attribute state carried from one entity to the next. Reading takes each entity's
// attributes from it; writing says an attribute again only when it differs or is due.
struct RunningAttributes {
    // Due: the next entity says the attribute whatever its value (at the start of the output,
    // and the layer after every layer group). Reading uses textSizeDue for the first text size.
    bool layerGroupDue = false, layerDue = false, colourDue = false, lineTypeDue = false,
         widthDue = false, textSizeDue = false, textAnchorDue = false, fontDue = false,
         pointColourDue = false, solidColourDue = false;
    int referencePoint = 0;  // host reference point of the next entity, 0 = none
    int layerGroup = 0, layer = 0, colour = 0, lineType = 0, width = 0;
    int textSize = 0;
    double textWidth = 0.0, textHeight = 0.0, textSpacing = 0.0;
    int textColour = 0;
    int textAnchor = 0;
    QString font;
    int bits = 0;              // attribute bits of the next entity
    int polyline = 0;          // number of the polyline being read
    bool inPolyline = false;   // lines read now belong to it
    bool inDimension = false;  // the next text is a dimension's text
    int pointColour = 0;
    int solidColour = 0;
};
