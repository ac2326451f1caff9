// Drawing: the drawing model of one run. It holds what the host hands over in JWC_TEMP.TXT,
// the entities the user adds, the running attribute state shared by reading, appending and
// writing, and the output buffer. All of it is private: it is read through the const
// accessors and changed only through the operations below, each of which moves the revision
// on, so that drawing threads holding a const drawing cannot change it and what was derived
// from it (the pick index, a picture) knows when it is out of date. Its methods are split
// over several files by concern: Drawing.cpp (life cycle), ExchangeReader.cpp,
// ExchangeWriter.cpp, ExchangeWriterEntities.cpp, DrawingAppend.cpp, DrawingExtents.cpp,
// DrawingHistory.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include <QString>
#include <QStringView>

#include "model/BlockList.h"
#include "model/DrawingHeader.h"
#include "model/EntityTables.h"
#include "model/EntityTypes.h"
#include "model/ExtentsValues.h"

template <class C>
class ExchangeLineParser;

class Drawing {
  public:
    Drawing();   // every value at its start, as Clear leaves it
    ~Drawing();  // releases the storage
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // ---- Reading the drawing ----
    // The entity records by kind and the index of all entities in their order.
    const EntityTables& Entities() const { return entities_; }
    // What the exchange file's header said.
    const DrawingHeader& Header() const { return header_; }
    // The host's current attributes.
    const CurrentAttributes& Current() const { return current_; }
    // The attribute state the next entity read, appended or written takes.
    const RunningAttributes& Running() const { return running_; }
    // The dimension line read after "msg", waiting for its text.
    const LineEntity& PendingDimensionLine() const { return pendingDimensionLine_; }
    // The command lines written so far (WriteAllEntities and the Write operations).
    const BlockList<QString>& Output() const { return output_; }
    // The RGB display colour of the last UseColour / UsePointColour.
    int LastDisplayColour() const { return displayColour_; }

    // ---- Building a drawing record by record (tools, tests, measures) ----
    // A fresh record of kind K at the end of its list, with the running attributes, for the
    // caller to fill in at once; the reference is valid until the list grows again.
    template <EntityKind K>
    auto& AppendRecord() {
        return NewEntity(entities_.*EntityKindSlot<K>::List, K);
    }

    // ---- Changing the values besides the entities ----
    // Each calls edit with the values to change in place. A header change may change every
    // entity's place on the picture, so it counts as a rewrite of the records.
    template <class F>
    void EditHeader(F&& edit) {
        edit(header_);
        Rewritten();
    }
    template <class F>
    void EditCurrent(F&& edit) {
        edit(current_);
        Changed();
    }
    template <class F>
    void EditRunning(F&& edit) {
        edit(running_);
        Changed();
    }
    // The entity commands format their numbers straight into each line, and SaveExchangeFile
    // encodes and writes the buffer a piece at a time; off, lines are joined from FloatToText
    // texts and the whole buffer is encoded before it is written. The bytes are the same.
    bool FastSave() const { return fastSave_; }
    void SetFastSave(bool on) { fastSave_ = on; }

    // ---- Life cycle (Drawing.cpp) ----
    // Back to an empty drawing with the header's defaults.
    void Clear();

    // ---- Revision and the user's additions (DrawingHistory.cpp) ----
    // Grows with every change of what drawing and picking read: loading, clearing, each line
    // read, each entity appended, taken back or put back, the move by the reference point.
    std::uint64_t Revision() const { return revision_; }
    // True when records were rewritten in place or dropped wholesale (load, clear, move by the
    // reference point) after revision since: what was derived from them then is out of date.
    bool RewrittenSince(std::uint64_t since) const { return rewrittenAt_ > since; }
    // How many leading records of a kind are as they were at revision since (when not
    // RewrittenSince): the fewest the kind held since then, as a take back frees the last slot
    // and the next entity of the kind rewrites it.
    int UnchangedRecords(int kind, std::uint64_t since) const;
    // The user's additions of this run by kind, for the counter line.
    struct AddedCounts {
        int lines = 0;
        int points = 0;
        int arcs = 0;
        int circles = 0;
        int Total() const { return lines + points + arcs + circles; }
    };
    const AddedCounts& Added() const { return added_; }
    // Marks the entities appended since the entity count was before (an append may refuse its
    // entity) as one addition of the user's: each is counted by its kind, and what was taken
    // back can no longer be put back. Only lines, points, arcs and circles are added; with any
    // other kind among them nothing is marked. True when they were marked.
    bool MarkAddedSince(int before);
    // Takes back the newest addition, all its entities at once, keeping it for
    // PutBackAddition. False when there is none.
    bool TakeBackAddition();
    bool CanTakeBack() const { return !additions_.empty() && entities_.order.Count() > 0; }
    // How many entities the newest addition holds (0: none).
    int NewestAdditionSize() const { return additions_.empty() ? 0 : additions_.back(); }
    // Puts back the addition taken back last, whole. False when there is none.
    bool PutBackAddition();
    bool CanPutBack() const { return !takenBackSizes_.empty(); }
    // Moves the additions by the host's first reference point, for writing them back.
    void MoveAdditionsByReferencePoint();

    // ---- Reading the exchange file (ExchangeReader.cpp) ----
    void LoadExchangeFile(const QString& fn);
    // Interprets one line of the exchange file; LoadExchangeFile calls it once per line.
    void ParseLine(QStringView line);

    // ---- Output buffer and attribute commands (ExchangeWriter.cpp) ----
    void BeginOutput();
    void EmitLine(const QString& s);
    void EmitLine(QString&& s);
    void WriteLayerGroup(int lgrp);
    void WriteLayer(int lay);
    void WriteColour(int col, int mode);
    void WriteLineType(int ltp, int mode);
    void WriteWidth(int wid);
    void WriteTextSize(int mjs, double mw, double mh, double md, int col, int mode);
    void WriteTextAnchor(int mbs);
    void WriteFont(const QString& fnt);
    void WritePointColour(int col, int mode);
    void WriteSolidColour(int col);
    void WriteAttributeBits(int att);
    static int DisplayColour(int col);
    void SaveExchangeFile(const QString& fn);

    // ---- Entity output (ExchangeWriterEntities.cpp) ----
    // Sends every entity, then the current layer group and layer. stop, when given, is asked
    // before the first entity and every hundredth after it: true drops the whole output
    // (DropOutput) and ends the walk there, so that only the closing layer commands remain.
    // The window asks whether Esc is held.
    void WriteAllEntities(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8,
                          const std::function<bool()>& stop = {});
    void DropOutput();
    // Drops the command lines written after the first count.
    void DropOutputAfter(int count);
    void WriteLine(double x1, double y1, double x2, double y2);
    void WritePoint(double x, double y);
    void WriteMark(double x, double y, double scale, double angle, int code);
    void WriteCircle(double x, double y, double r);
    void WriteArc(double x, double y, double r, double startAngle, double endAngle,
                  double axisRatio, double tilt);
    void WriteText(int kind, double x1, double y1, double x2, double y2, const QString& text);
    void WriteDimension(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                        double tx2, double ty2, const QString& text);
    void WriteSolid2(double x1, double y1, double x2, double y2);
    void WriteSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void WriteSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4);
    void WriteSolidC(double x, double y, double r, double axisRatio, double tilt, double startAngle,
                     double spanAngle, int code);
    void WriteSolidD(double x, double y, double r, double axisRatio, double tilt, double startAngle,
                     double spanAngle, int code);
    void WriteSolidO(double x, double y, double r, double axisRatio, double tilt, double startAngle,
                     double spanAngle, double innerRadius);
    void WriteSolidG(double x, double y, double r, double axisRatio, double tilt, double startAngle,
                     double spanAngle, double innerRadius);

    // ---- Appending (DrawingAppend.cpp) ----
    void UseLayerGroup(int lgrp);
    void UseLayer(int lay);
    void UseColour(int col, int mode);
    void UsePointColour(int col, int mode);
    void UseLineType(int ltp, int mode);
    void UseWidth(int wid);
    void UseTextSize(int mjs, double mw, double mh, double md, int col, int mode);
    void UseTextAnchor(int mbs);
    void UseFont(const QString& fnt);
    void UseSolidColour(int col);
    void UseSolidColourRgb(int r, int g, int b);
    void UseAttributeBits(int att);
    void AppendLine(double x1, double y1, double x2, double y2);
    void AppendPoint(double x, double y);
    void AppendArc(double x, double y, double radius, double startAngle, double endAngle,
                   double axisRatio, double tilt);
    void AppendCircle(double x, double y, double radius);
    void AppendMark(double x, double y, double scale, double angle, int code);
    void AppendText(int kind, double x1, double y1, double x2, double y2, const QString& text);
    void AppendDimension(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                         double tx2, double ty2, const QString& m);
    void AppendSolid2(double x1, double y1, double x2, double y2);
    void AppendSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void AppendSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4);
    void AppendSolidC(double x, double y, double radius, double axisRatio, double tilt,
                      double startAngle, double spanAngle, int code);
    void AppendSolidD(double x, double y, double radius, double axisRatio, double tilt,
                      double startAngle, double spanAngle, int code);
    void AppendSolidO(double x, double y, double radius, double axisRatio, double tilt,
                      double startAngle, double spanAngle, double innerRadius);
    void AppendSolidG(double x, double y, double radius, double axisRatio, double tilt,
                      double startAngle, double spanAngle, double innerRadius);
    // The same with a leading attribute record that replaces the appended entity's att.
    void AppendLine(const EntityAttributes& at, double x1, double y1, double x2, double y2);
    void AppendPoint(const EntityAttributes& at, double x, double y);
    void AppendArc(const EntityAttributes& at, double x, double y, double radius, double startAngle,
                   double endAngle, double axisRatio, double tilt);
    void AppendCircle(const EntityAttributes& at, double x, double y, double radius);
    void AppendMark(const EntityAttributes& at, double x, double y, double scale, double angle,
                    int code);
    void AppendText(const EntityAttributes& at, int kind, double x1, double y1, double x2,
                    double y2, const QString& text);
    void AppendDimension(const EntityAttributes& at, double lx1, double ly1, double lx2, double ly2,
                         double tx1, double ty1, double tx2, double ty2, const QString& m);
    void AppendSolid2(const EntityAttributes& at, double x1, double y1, double x2, double y2);
    void AppendSolid3(const EntityAttributes& at, double x1, double y1, double x2, double y2,
                      double x3, double y3);
    void AppendSolid4(const EntityAttributes& at, double x1, double y1, double x2, double y2,
                      double x3, double y3, double x4, double y4);
    void AppendSolidC(const EntityAttributes& at, double x, double y, double radius,
                      double axisRatio, double tilt, double startAngle, double spanAngle, int code);
    void AppendSolidD(const EntityAttributes& at, double x, double y, double radius,
                      double axisRatio, double tilt, double startAngle, double spanAngle, int code);
    void AppendSolidO(const EntityAttributes& at, double x, double y, double radius,
                      double axisRatio, double tilt, double startAngle, double spanAngle,
                      double innerRadius);
    void AppendSolidG(const EntityAttributes& at, double x, double y, double radius,
                      double axisRatio, double tilt, double startAngle, double spanAngle,
                      double innerRadius);

    // ---- Drawing extents (DrawingExtents.cpp) ----
    // Computes the box around the defining points of every entity (Extents). A drawing
    // without entities gets -100..100 both ways; one entity alone 100 units of margin on every
    // side; block inserts do not count, so that a drawing of blocks only keeps the box of the
    // last computation (all zero at first).
    void ComputeExtents();
    // The box ComputeExtents computed last, within +-1e8.
    const ExtentsBox& Extents() const { return ext_; }

    // Drawing and picking (render/DrawEntities.h, render/PickPoint.h) only read the model.

    // Scale of an entity's coordinates: 1 in paper coordinates, else its layer group's scale.
    double EntityScale(int lgrp) const;

  private:
    // ---- Life cycle (Drawing.cpp) ----
    void FreeAll();
    void AddEntityRef(int kind, int index);
    void TakeRunningAttributes(EntityAttributes& at) const;
    // Creates an entity the way the reader and the append operations both do: its index entry,
    // a fresh record at the end of its list whose attributes come from the running state.
    // Returns the new record (valid until the list grows again).
    template <class T>
    T& NewEntity(BlockList<T>& list, int kind) {
        AddEntityRef(kind, list.Count());
        T& e = list.Append();
        TakeRunningAttributes(e.att);
        return e;
    }
    // Gives the newest entity (when the count grew from before) the attributes at. For a
    // dimension its line takes them too, and its text all but the colour.
    void ReplaceNewestAttributes(int before, const EntityAttributes& at);

    EntityTables entities_;
    DrawingHeader header_;
    CurrentAttributes current_;
    RunningAttributes running_;
    LineEntity pendingDimensionLine_;  // the dimension line between "msg" and its text
    BlockList<QString> output_;        // the command lines written
    bool fastSave_ = true;
    int displayColour_ = 0;
    ExtentsBox ext_;  // the drawing extents (ComputeExtents)
    void Changed() { ++revision_; }
    // A change that rewrites or drops existing records.
    void Rewritten();
    // A kind's count after a take back, at the revision of the take back.
    struct Shrink {
        std::uint64_t revision;
        int kind;
        int count;
    };
    std::uint64_t revision_ = 0;
    std::uint64_t rewrittenAt_ = 0;
    std::vector<Shrink> shrinks_;  // since rewrittenAt_
    AddedCounts added_;
    // The user's additions, oldest first: how many entities each holds (the newest ones).
    std::vector<int> additions_;
    // The entities taken back, the last entity of the last addition taken back last, and the
    // sizes of those additions, for putting back.
    std::vector<std::variant<LineEntity, PointEntity, ArcEntity, CircleEntity>> takenBack_;
    std::vector<int> takenBackSizes_;
    // Takes back the newest entity, an addition's, keeping it.
    void TakeBackNewest();
    int* AddedCount(int kind);

    // Creates an arc or ring solid (ArcSolidEntity / RingSolidEntity) with the solid colour and its
    // centre, radius, axis ratio, tilt, start and span; the caller sets the last field.
    template <class T>
    T& NewArcSolid(BlockList<T>& list, int kind, double cx, double cy, double cr, double he,
                   double ka, double sa, double da) {
        T& e = NewEntity(list, kind);
        e.rgb = running_.solidColour;
        e.cx = cx;
        e.cy = cy;
        e.cr = cr;
        e.axisRatio = he;
        e.tilt = ka;
        e.startAngle = sa;
        e.spanAngle = da;
        return e;
    }

    // Reading: the line parser (ExchangeReader.cpp) creates entities as the reader's rules say.
    template <class C>
    friend class ExchangeLineParser;
    // Reserves room in the entity arrays for what the file at fn looks to hold.
    void ReserveForFile(const QString& fn);

    // Writing (the normalisations are shared with the A_ operations)
    int ColourNumber(int col) const;
    void NormaliseTextSize(int& mjs, double& mw, double& mh, double& md, int& col, int mode) const;
    int NormaliseWidth(int wid) const;
    int LineTypeNumber(int ltp) const;

    // Extents
    void SetMinMaxPt(double x, double y, double scale);
    void AddMinMaxPt(double x, double y, double scale);
    void AddMinMaxArc(double cx, double cy, double r, double sa, double ea, double he, double ka,
                      double scale);
};
