// ParseLine on one line, in the three states a line can meet: a fresh model, inside a
// dimension block ("msg") and inside a polyline block ("pl"). The model stays consistent.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    const QString line = FuzzInput(data, size).RestText();
    Drawing g;
    g.ParseLine(line);
    FuzzCheckModel(g);
    g.ParseLine(u"msg");
    g.ParseLine(line);
    FuzzCheckModel(g);
    g.ParseLine(u"pl");
    g.ParseLine(line);
    g.ParseLine(line);
    FuzzCheckModel(g);
    return 0;
}
