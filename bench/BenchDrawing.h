// The drawing the benchmarks draw and pick on: entities of every common kind spread over a
// sheet, the same for every run.
#pragma once

#include <QString>

#include "model/Drawing.h"

// A small deterministic generator, so that every run draws the same drawing.
struct BenchLcg {
    unsigned state = 12345;
    double Next() {  // in [0, 1)
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so every run yields
        // the same sequence from the fixed seed.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24: the largest, 16777215, gives just under 1, so the result
        // never reaches 1.
        return (state >> 8) / 16777216.0;
    }
};

// Entities spread over a sheet of 10,000 x 7,000 units, pens 1..8 in turn.
inline void FillBenchDrawing(Drawing& jg, int n, bool withTexts) {
    // A fresh generator per call, so equal n and withTexts give an identical drawing.
    BenchLcg r;
    for (int i = 0; i < n; ++i) {
        const double x = r.Next() * 10000, y = r.Next() * 7000;
        // Each entity draws exactly four values whatever its kind; changing this order shifts
        // every later entity.
        const double a = r.Next(), b = r.Next();
        // Pens cycle 1..8: i = 7 gives 8, i = 8 gives 1 again.
        jg.EditRunning([&](RunningAttributes& running) { running.colour = 1 + i % 8; });
        // Per 20 entities: 2 circles, 2 arcs, a point, a mark, a triangle solid, a round solid, a
        // text and 11 lines.
        switch (i % 20) {
            case 0:
            case 1: {
                auto& e = jg.AppendRecord<kKindCircle>();
                e.cx = x, e.cy = y, e.cr = 5 + 60 * a;
                break;
            }
            case 2:
            case 3: {
                auto& e = jg.AppendRecord<kKindArc>();
                // The end may pass 360: b = 0.9 gives 324 to 444.
                e.cx = x, e.cy = y, e.cr = 5 + 60 * a, e.startAngle = 360 * b,
                e.endAngle = e.startAngle + 120;
                e.axisRatio = 1;
                break;
            }
            case 4: {
                auto& e = jg.AppendRecord<kKindPoint>();
                e.px = x, e.py = y;
                break;
            }
            case 5: {
                auto& e = jg.AppendRecord<kKindMark>();
                e.px = x, e.py = y, e.scale = 1 + 3 * a, e.angle = 360 * b, e.code = 1 + i % 11;
                break;
            }
            case 6: {
                auto& e = jg.AppendRecord<kKindSolid3>();
                e.x1 = x, e.y1 = y, e.x2 = x + 40 * a, e.y2 = y, e.x3 = x, e.y3 = y + 40 * b;
                break;
            }
            case 7: {
                auto& e = jg.AppendRecord<kKindSolidC>();
                e.cx = x, e.cy = y, e.cr = 5 + 30 * a, e.axisRatio = 1, e.spanAngle = 1.5,
                e.shape = 0;
                break;
            }
            case 8:
                if (withTexts) {
                    auto& e = jg.AppendRecord<kKindText>();
                    e.x1 = x, e.y1 = y, e.x2 = 1, e.width = e.height = 3;
                    e.content =
                        (i % 3 == 0) ? QStringLiteral("平面図 A-12") : QStringLiteral("W=900");
                    break;
                }
                // Without texts, this slot becomes a line, making 12 lines per 20.
                [[fallthrough]];
            default: {
                auto& e = jg.AppendRecord<kKindLine>();
                // Each end lies within 150 units of the start on each axis.
                e.x1 = x, e.y1 = y, e.x2 = x + 300 * (a - 0.5), e.y2 = y + 300 * (b - 0.5);
                break;
            }
        }
    }
}
