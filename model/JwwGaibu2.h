// TJGdata: the drawing model of one run. It holds what the host hands over in JWC_TEMP.TXT,
// the entities the user adds, the running attribute state shared by reading, appending and
// writing, and the output buffer. Its methods are split over several files by concern:
// JwwGaibu2.cpp (life cycle), JwwRead.cpp, JwwWriteAttr.cpp, JwwWriteEnt.cpp, JwwAppend.cpp,
// JwwExtents.cpp, and the drawing methods under render/.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>
#include <QStringView>

#include "model/JwwTypes.h"

class Canvas;
class TgraAttribute;
struct TPickIndex;
template <class C>
class TJwwLineParser;

// Grows a model array in blocks of 1000 entries: after the count has been incremented, a
// count of 1, 1001, 2001, ... sets the length to count + 999. Existing entries stay.
template <class T>
inline void GrowBlock(std::vector<T>& v, int count) {
    if (count % 1000 == 1) v.resize(static_cast<size_t>(count) + 999);
}

class TJGdata {
  public:
    TJGdata();   // Create: every field zero, false or empty, then DataInit
    ~TJGdata();  // Destroy: DataFree
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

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
    std::array<TJwwMojisyu, 11> Mojisyu{};  // index 1..10
    std::array<int, 357> RGB{};             // index 1..356
    bool Zusun = false;                     // coordinates are paper coordinates
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    int CurLGrp = 0, CurLay = 0, CurCol = 0, CurLtp = 0, CurWid = 0, CurMjs = 0;
    double CurMjsW = 0.0, CurMjsH = 0.0, CurMjsD = 0.0;
    int CurMjsC = 0;
    QString CurFont;
    std::vector<TJwwIndPoint> IPoints;  // 100 entries, 1..99 used
    int IPointN = 0;
    bool WidF = false;
    std::vector<int> LGrpStat;      // 16
    std::vector<QString> LGrpName;  // 16
    std::vector<int> LayStat;       // 256, index LGrp * 16 + Lay
    std::vector<QString> LayName;   // 256

    // ---- Entities and buffers ----
    int EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // pending dimension line between "msg" and its text
    int EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;
    int t_MemN = 0;
    std::vector<QString> t_Mem;  // output command lines
    // The entity commands format their numbers straight into each line, and SaveTempFile
    // encodes and writes the buffer a piece at a time; off, lines are joined from FloatToText
    // texts and the whole buffer is encoded before it is written. The bytes are the same.
    bool FastSaveOn = true;
    int aCol = 0;  // RGB display colour of the last A_Col / A_PCol

    // ---- Life cycle (JwwGaibu2.cpp) ----
    void DataInit();
    void DataFree();
    void SetEntNo(int a_yn, int a_no);
    void SetEntAttr(TJwwEntAttr& at) const;
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    // Creates an entity the way the reader and the append operations both do: its index entry,
    // the count incremented, the array grown, a fresh record whose att comes from the running
    // state. Returns the new record (valid until the array grows again).
    template <class T>
    T& NewEntity(std::vector<T>& arr, int& count, int kind) {
        SetEntNo(kind, count);
        ++count;
        GrowBlock(arr, count);
        T& e = arr[static_cast<size_t>(count) - 1];
        e = T{};
        SetEntAttr(e.att);
        return e;
    }

    // ---- Reading the exchange file (JwwRead.cpp) ----
    void OpenTempFile(const QString& fn);
    // Interprets one line of the exchange file; OpenTempFile calls it once per line.
    void ParseLine(QStringView line);

    // ---- Output buffer and attribute commands (JwwWriteAttr.cpp) ----
    void S_Init();
    void SendMem(const QString& s);
    void SendMem(QString&& s);
    void S_LGrp(int lgrp);
    void S_Lay(int lay);
    void S_Col(int col, int mode);
    void S_Ltp(int ltp, int mode);
    void S_Wid(int wid);
    void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void S_Mbs(int mbs);
    void S_Font(const QString& fnt);
    void S_PCol(int col, int mode);
    void S_SCol(int col);
    void S_Attr(int att);
    static int GetColorDisp(int col);
    void SaveTempFile(const QString& fn);

    // ---- Entity output (JwwWriteEnt.cpp) ----
    void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    void StopJwwGaibu();
    void S_Line(double x1, double y1, double x2, double y2);
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int no, double x1, double y1, double x2, double y2, const QString& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const QString& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // ---- Appending (JwwAppend.cpp) ----
    void A_LGrp(int lgrp);
    void A_Lay(int lay);
    void A_Col(int col, int mode);
    void A_PCol(int col, int mode);
    void A_Ltp(int ltp, int mode);
    void A_Wid(int wid);
    void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void A_Mbs(int mbs);
    void A_Font(const QString& fnt);
    void A_SCol(int col);
    void A_SColRGB(int r, int g, int b);
    void A_Attr(int att);
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Circle(double ax, double ay, double ar);
    void A_Mark(double ax, double ay, double abai, double aang, int acod);
    void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const QString& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const QString& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    // The same with a leading attribute record that replaces the appended entity's att.
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int acod);
    void A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
                const QString& am);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, const QString& m);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int acod);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);

    // ---- Drawing extents (JwwExtents.cpp) ----
    void GetMinMaxZahyo();

    // ---- Drawing (render/JwwDraw*.cpp) ----
    void GLDrawALL(Canvas& C);
    // GLDrawALL skips, before any work, the entities whose drawing lies wholly outside the
    // view; off, it hands every visible entity to its drawing method. The pixels are the same.
    bool ViewCullOn = true;
    void GLDrawSolid2(Canvas& C, bool dispmode, int dcol, TJwwEntSld2 e);
    void GLDrawSolid3(Canvas& C, bool dispmode, int dcol, TJwwEntSld3 e);
    void GLDrawSolid4(Canvas& C, bool dispmode, int dcol, TJwwEntSld4 e);
    void GLDrawSolidC(Canvas& C, bool dispmode, int dcol, TJwwEntSldC e);
    void GLDrawSolidE(Canvas& C, bool dispmode, int dcol, TJwwEntSldC e);
    void GLDrawSolidO(Canvas& C, bool dispmode, int dcol, TJwwEntSldD e);
    void GLDrawSolidG(Canvas& C, bool dispmode, int dcol, TJwwEntSldD e);
    void GLDrawLine(Canvas& C, bool dispmode, int dcol, TJwwEntLine e);
    void GLDrawCirc(Canvas& C, bool dispmode, int dcol, TJwwEntCircle e);
    void GLDrawArc(Canvas& C, bool dispmode, int dcol, TJwwEntArc e);
    void GLDrawPnt(Canvas& C, bool dispmode, int dcol, TJwwEntPnt e);
    void GLDrawMark(Canvas& C, bool dispmode, int dcol, TJwwEntMark e);
    void GLDrawDim(Canvas& C, bool dispmode, bool hojof, int dcol, const TJwwEntDim& e);
    void GLDrawText(Canvas& C, bool dispmode, int dcol, const TJwwEntText& e);
    void GLDrawImage(Canvas& C, bool dispmode, int dcol, const TJwwEntText& e);
    // Draws the newest entity (a line, arc or point) as the full redraw draws it, when it is
    // shown; false for other kinds, which only the full redraw draws.
    bool GLDrawNewest(Canvas& C);
    // True when an entity that the full redraw draws after the newest one, shown on C (its
    // view, layer states and display settings), may put a pixel where the newest one is drawn
    // on C: a picture with the newest entity drawn onto it may then differ from a full
    // redraw. False when none can, or when the newest one is not shown.
    bool GLNewestCovered(const Canvas& C) const;

    // ---- Picking (render/JwwPick.cpp) ----
    // The first defining point of a visible entity near the world point (srx, sry), with sra
    // the half side of the pick box. Visible by the layer states and auxiliary display of
    // layers (null: the window's defaults). False, with etp = eno = 0 and (0, 0), when none is.
    bool GetElement2(double srx, double sry, double sra, int& etp, int& eno, double& picx,
                     double& picy, const TgraAttribute* layers = nullptr);
    // GetElement2 finds its candidates through a grid of the entities' reach, built at the
    // first pick; off, it looks at every entity. Both give the same answer.
    bool PickIndexOn = true;
    // Drops the pick grid: for code that moves or edits existing records in place.
    void ForgetPickIndex();
    // Builds the pick grid now (it only reads the records: it may run beside a redraw, but not
    // beside a pick or a change of the drawing).
    void PreparePickIndex() { PickIndex(); }

    // Scale of an entity's coordinates: 1 in paper coordinates, else its layer group's scale.
    double EntScale(int lgrp) const;

  private:
    TPickIndex& PickIndex();  // the pick grid, (re)built when missing or out of date
    std::unique_ptr<TPickIndex> pickIndex_;

    // Creates an arc or ring solid (TJwwEntSldC / TJwwEntSldD) with the solid colour and its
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

    // Reading: the line parser (JwwRead.cpp) creates entities as the reader's rules say.
    template <class C>
    friend class TJwwLineParser;
    // Reserves room in the entity arrays for what the file at fn looks to hold.
    void ReserveForFile(const QString& fn);

    // Writing (the normalisations are shared with the A_ operations)
    int GetColorNo(int col) const;
    void NormMjs(int& mjs, double& mw, double& mh, double& md, int& col, int mode) const;
    int NormWid(int wid) const;
    int GetLtpNo(int ltp) const;

    // Extents
    void SetMinMaxPt(double x, double y, double scale);
    void AddMinMaxPt(double x, double y, double scale);
    void AddMinMaxArc(double cx, double cy, double r, double sa, double ea, double he, double ka,
                      double scale);
};
