// Drawing: the drawing model of one run. It holds what the host hands over in JWC_TEMP.TXT,
// the entities the user adds, the running attribute state shared by reading, appending and
// writing, and the output buffer. Its methods are split over several files by concern:
// Drawing.cpp (life cycle), ExchangeReader.cpp, ExchangeWriter.cpp, ExchangeWriterEntities.cpp,
// DrawingAppend.cpp, DrawingExtents.cpp, DrawingHistory.cpp.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QString>
#include <QStringView>

#include "model/EntityTypes.h"
#include "model/ExtentsValues.h"

template <class C>
class ExchangeLineParser;

// Grows a model array in blocks of 1000 entries: after the count has been incremented, a
// count of 1, 1001, 2001, ... sets the length to count + 999. Existing entries stay.
template <class T>
inline void GrowBlock(std::vector<T>& v, int count) {
    if (count % 1000 == 1) v.resize(static_cast<size_t>(count) + 999);
}

class Drawing {
  public:
    Drawing();   // Create: every field zero, false or empty, then Clear
    ~Drawing();  // Destroy: FreeAll
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // ---- Running attribute state (reading, appending, writing) ----
    bool w_FlgLGrp = false, w_FlgLay = false, w_FlgCol = false, w_FlgLtp = false, w_FlgWid = false,
         w_FlgMjs = false, w_FlgMbs = false, w_FlgFont = false, w_FlgPCol = false,
         w_FlgSCol = false;
    int w_IPNo = 0;
    int w_LGrp = 0, w_Lay = 0, w_Col = 0, w_Ltp = 0, w_Wid = 0;
    int w_Mjs = 0;
    double w_MjsW = 0.0, w_MjsH = 0.0, w_MjsD = 0.0;
    int w_MjsC = 0;
    int w_Mbs = 0;
    QString w_Font;
    int w_Attr = 0;
    int w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int w_PtCol = 0;
    int w_SlCol = 0;

    // ---- Header values and tables ----
    bool MojiCode = false;  // the file was read as UTF-8 and is written back so
    double Jikukaku = 0.0;
    QString ZumenFile;
    std::array<double, 16> LGrpScale{};  // index 0..15
    double ZumenXsize = 0.0, ZumenYsize = 0.0;
    std::array<TextSizeKind, 11> Mojisyu{};  // index 1..10
    std::array<int, 357> RGB{};              // index 1..356
    bool paperCoordinates = false;           // coordinates are paper coordinates
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    int CurLGrp = 0, CurLay = 0, CurCol = 0, CurLtp = 0, CurWid = 0, CurMjs = 0;
    double CurMjsW = 0.0, CurMjsH = 0.0, CurMjsD = 0.0;
    int CurMjsC = 0;
    QString CurFont;
    std::vector<HostReferencePoint> IPoints;  // 100 entries, 1..99 used
    int IPointN = 0;
    bool WidF = false;
    std::vector<int> LGrpStat;      // 16
    std::vector<QString> LGrpName;  // 16
    std::vector<int> LayStat;       // 256, index LGrp * 16 + Lay
    std::vector<QString> LayName;   // 256

    // ---- Entities and buffers ----
    int EntN = 0;
    std::vector<EntityRef> EntNo;
    int EntLineN = 0;
    std::vector<LineEntity> EntLine;
    LineEntity EntSunLine;  // pending dimension line between "msg" and its text
    int EntCircN = 0;
    std::vector<CircleEntity> EntCirc;
    int EntArcN = 0;
    std::vector<ArcEntity> EntArc;
    int EntTextN = 0;
    std::vector<TextEntity> EntText;
    int EntPntN = 0;
    std::vector<PointEntity> EntPnt;
    int EntMarkN = 0;
    std::vector<MarkEntity> EntMark;
    int EntDimN = 0;
    std::vector<DimensionEntity> EntDim;
    int EntBlkN = 0;
    std::vector<BlockEntity> EntBlk;
    int EntSld2N = 0;
    std::vector<TwoPointSolidEntity> EntSld2;
    int EntSld3N = 0;
    std::vector<TriangleSolidEntity> EntSld3;
    int EntSld4N = 0;
    std::vector<QuadSolidEntity> EntSld4;
    int EntSldCN = 0;
    std::vector<ArcSolidEntity> EntSldC;
    int EntSldEN = 0;
    std::vector<ArcSolidEntity> EntSldE;
    int EntSldON = 0;
    std::vector<RingSolidEntity> EntSldO;
    int EntSldGN = 0;
    std::vector<RingSolidEntity> EntSldG;
    int t_MemN = 0;
    std::vector<QString> t_Mem;  // output command lines
    // The entity commands format their numbers straight into each line, and SaveExchangeFile
    // encodes and writes the buffer a piece at a time; off, lines are joined from FloatToText
    // texts and the whole buffer is encoded before it is written. The bytes are the same.
    bool FastSaveOn = true;
    int aCol = 0;  // RGB display colour of the last UseColour / UsePointColour

    // ---- Life cycle (Drawing.cpp) ----
    void Clear();
    void FreeAll();
    void AddEntityRef(int a_yn, int a_no);
    void TakeRunningAttributes(EntityAttributes& at) const;
    static void CopyAttributes(EntityAttributes& a1, const EntityAttributes& a2);
    // Creates an entity the way the reader and the append operations both do: its index entry,
    // the count incremented, the array grown, a fresh record whose att comes from the running
    // state. Returns the new record (valid until the array grows again).
    template <class T>
    T& NewEntity(std::vector<T>& arr, int& count, int kind) {
        AddEntityRef(kind, count);
        ++count;
        GrowBlock(arr, count);
        T& e = arr[static_cast<size_t>(count) - 1];
        e = T{};
        TakeRunningAttributes(e.att);
        return e;
    }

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
        int Total() const { return lines + points + arcs; }
    };
    const AddedCounts& Added() const { return added_; }
    // Marks the newest entity as the user's addition when the entity count grew from before
    // (an append may refuse its entity): it is counted by its kind, and what was taken back can
    // no longer be put back. True when it was marked.
    bool MarkAddedSince(int before);
    // Takes back the newest entity when additions are left (only lines, points and arcs are
    // added), keeping it for PutBackAddition. False when there is none.
    bool TakeBackAddition();
    bool CanTakeBack() const { return added_.Total() > 0 && EntN > 0; }
    // Puts back the entity taken back last. False when there is none.
    bool PutBackAddition();
    bool CanPutBack() const { return !takenBack_.empty(); }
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
    void WriteLine(double x1, double y1, double x2, double y2);
    void WritePoint(double x, double y);
    void WriteMark(double x, double y, double bai, double ang, int cod);
    void WriteCircle(double x, double y, double r);
    void WriteArc(double x, double y, double r, double sa, double ea, double h, double ka);
    void WriteText(int no, double x1, double y1, double x2, double y2, const QString& m);
    void WriteDimension(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                        double tx2, double ty2, const QString& m);
    void WriteSolid2(double x1, double y1, double x2, double y2);
    void WriteSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void WriteSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4);
    void WriteSolidC(double x, double y, double r, double h, double ka, double sa, double da,
                     int cod);
    void WriteSolidD(double x, double y, double r, double h, double ka, double sa, double da,
                     int cod);
    void WriteSolidO(double x, double y, double r, double h, double ka, double sa, double da,
                     double ri);
    void WriteSolidG(double x, double y, double r, double h, double ka, double sa, double da,
                     double ri);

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
    void AppendLine(double ax1, double ay1, double ax2, double ay2);
    void AppendPoint(double ax, double ay);
    void AppendArc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void AppendCircle(double ax, double ay, double ar);
    void AppendMark(double ax, double ay, double abai, double aang, int acod);
    void AppendText(int ano, double ax1, double ay1, double ax2, double ay2, const QString& am);
    void AppendDimension(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                         double tx2, double ty2, const QString& m);
    void AppendSolid2(double ax1, double ay1, double ax2, double ay2);
    void AppendSolid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void AppendSolid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                      double ax4, double ay4);
    void AppendSolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                      double ada, int acod);
    void AppendSolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                      double ada, int acod);
    void AppendSolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                      double ada, double ari);
    void AppendSolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                      double ada, double ari);
    // The same with a leading attribute record that replaces the appended entity's att.
    void AppendLine(const EntityAttributes& at, double ax1, double ay1, double ax2, double ay2);
    void AppendPoint(const EntityAttributes& at, double ax, double ay);
    void AppendArc(const EntityAttributes& at, double ax, double ay, double ar, double asa,
                   double aea, double ah, double aka);
    void AppendCircle(const EntityAttributes& at, double ax, double ay, double ar);
    void AppendMark(const EntityAttributes& at, double ax, double ay, double abai, double aang,
                    int acod);
    void AppendText(const EntityAttributes& at, int ano, double ax1, double ay1, double ax2,
                    double ay2, const QString& am);
    void AppendDimension(const EntityAttributes& at, double lx1, double ly1, double lx2, double ly2,
                         double tx1, double ty1, double tx2, double ty2, const QString& m);
    void AppendSolid2(const EntityAttributes& at, double ax1, double ay1, double ax2, double ay2);
    void AppendSolid3(const EntityAttributes& at, double ax1, double ay1, double ax2, double ay2,
                      double ax3, double ay3);
    void AppendSolid4(const EntityAttributes& at, double ax1, double ay1, double ax2, double ay2,
                      double ax3, double ay3, double ax4, double ay4);
    void AppendSolidC(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                      double aka, double asa, double ada, int acod);
    void AppendSolidD(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                      double aka, double asa, double ada, int acod);
    void AppendSolidO(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                      double aka, double asa, double ada, double ari);
    void AppendSolidG(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                      double aka, double asa, double ada, double ari);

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
    double EntScale(int lgrp) const;

  private:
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
    // The entities taken back, newest last, for putting back.
    std::vector<std::variant<LineEntity, PointEntity, ArcEntity>> takenBack_;

    // Creates an arc or ring solid (ArcSolidEntity / RingSolidEntity) with the solid colour and its
    // centre, radius, axis ratio, tilt, start and span; the caller sets the last field.
    template <class T>
    T& NewArcSolid(std::vector<T>& arr, int& count, int kind, double cx, double cy, double cr,
                   double he, double ka, double sa, double da) {
        T& e = NewEntity(arr, count, kind);
        e.Color = w_SlCol;
        e.cx = cx;
        e.cy = cy;
        e.cr = cr;
        e.he = he;
        e.ka = ka;
        e.sa = sa;
        e.da = da;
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
