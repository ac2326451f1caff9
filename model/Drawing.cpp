#include "model/Drawing.h"

#include <algorithm>

#include <type_traits>

Drawing::Drawing() {
    Clear();
}

Drawing::~Drawing() {
    FreeAll();
}

void Drawing::Clear() {
    Rewritten();
    added_ = {};
    takenBack_.clear();
    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (int j = 1; j <= 10; ++j) Mojisyu[j] = {3.0, 3.0, 0.0, 2};
    paperCoordinates = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, QString());
    LayStat.assign(256, 0);
    LayName.assign(256, QString());
    IPoints.assign(100, HostReferencePoint{});
    IPointN = 0;
    WidF = false;

    // The running attributes start where the writer starts them; the per-entity values and
    // the block state start empty.
    BeginOutput();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    EntSunLine = LineEntity{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    EntN = 0;
    EntNo.clear();
    EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN = 0;
    EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
    EntLine.clear();
    EntCirc.clear();
    EntArc.clear();
    EntText.clear();
    EntPnt.clear();
    EntMark.clear();
    EntDim.clear();
    EntBlk.clear();
    EntSld2.clear();
    EntSld3.clear();
    EntSld4.clear();
    EntSldC.clear();
    EntSldE.clear();
    EntSldO.clear();
    EntSldG.clear();
    t_MemN = 0;
    t_Mem.clear();
    aCol = 0;
}

void Drawing::FreeAll() {
    // Releases the storage; the counts stay, so this is only for the way to destruction.
    auto release = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
    release(LGrpStat);
    release(LGrpName);
    release(LayStat);
    release(LayName);
    release(IPoints);
    release(EntNo);
    release(EntLine);
    release(EntCirc);
    release(EntArc);
    release(EntText);
    release(EntPnt);
    release(EntMark);
    release(EntDim);
    release(EntBlk);
    release(EntSld2);
    release(EntSld3);
    release(EntSld4);
    release(EntSldC);
    release(EntSldE);
    release(EntSldO);
    release(EntSldG);
    release(t_Mem);
}

void Drawing::AddEntityRef(int a_yn, int a_no) {
    Changed();
    ++EntN;
    GrowBlock(EntNo, EntN);
    EntNo[EntN - 1] = {a_yn, a_no};
}

void Drawing::TakeRunningAttributes(EntityAttributes& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void Drawing::CopyAttributes(EntityAttributes& a1, const EntityAttributes& a2) {
    a1 = a2;
}
