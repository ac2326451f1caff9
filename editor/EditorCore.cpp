// The window's life: creation, first showing, OK, Cancel and closing, the side-panel
// controls, and the back buffer of the paint area.
#include "editor/EditorCore.h"

#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>

#include "editor/PictureFiles.h"
#include "editor/Snap.h"
#include "platform/KeyState.h"
#include "platform/Locale.h"
#include "render/PickPoint.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/TokenText.h"
#include "util/TextConvert.h"

namespace {

constexpr double kStepFloor = 1e-5;  // the smallest grid step the step field gives

QStringList ColorListItems() {
    QStringList items;
    items.reserve(266);
    items << QStringLiteral("現在線色");
    for (int i = 1; i <= 9; ++i) items << QStringLiteral("線色") + IntToText(i);
    for (int i = 1; i <= 256; ++i) items << QStringLiteral("SXF-") + IntToText(i);
    return items;
}

QStringList LtypeListItems() {
    QStringList items;
    items.reserve(51);
    items << QStringLiteral("現在線種");
    for (int i = 1; i <= 9; ++i) items << QStringLiteral("線種") + IntToText(i);
    for (int i = 1; i <= 5; ++i) items << QStringLiteral("ランダム線") + IntToText(i);
    for (int i = 1; i <= 4; ++i) items << QStringLiteral("倍長線種") + IntToText(i);
    for (int i = 1; i <= 32; ++i) items << QStringLiteral("SXF-") + IntToText(i);
    return items;
}

double StepFromText(const QString& text) {
    const double v = StrToFloatSafe(text);
    return v < kStepFloor ? kStepFloor : v;
}

}  // namespace

EditorCore::EditorCore(EditorHost& host) : host_(host) {
    screen_ = QImage(1, 1, QImage::Format_RGB32);
    screen_.fill(Qt::white);
    canvas_ = std::make_unique<QtCanvas>(&screen_);
    canvas_->SetContext(&ctx_);
    frameCanvas_ = std::make_unique<QtCanvas>(&frame_);
    frameCanvas_->SetContext(&ctx_);
    modeObj_ = MakeMode(kModeView, *this);
}

EditorCore::~EditorCore() {
    // The redraw reads the drawing, the attributes and the pictures this core owns.
    StopRedraw();
}

void EditorCore::SetExecutablePath(const QString& path) {
    exePath_ = path;
}

bool EditorCore::PaintAreaUsable() const {
    return paintW_ > 0 && paintH_ > 0;
}

void EditorCore::PaintAreaResized(int width, int height, double ratio) {
    if (!(std::isfinite(ratio) && ratio > 0.0)) ratio = 1.0;
    ViewWindow& v = View();
    if (ratio != ratio_) {
        const double f = ratio / ratio_;
        if (v.ViewScale > 0.0) v.ViewScale *= f;
        if (v.PrevViewScale > 0.0) v.PrevViewScale *= f;
        ratio_ = ratio;
    }
    v.ViewPixelRatio = ratio_;
    paintW_ = width > 0 ? width : 0;
    paintH_ = height > 0 ? height : 0;
    const int bw = paintW_ > 0 ? paintW_ : 1;
    const int bh = paintH_ > 0 ? paintH_ : 1;
    if (screen_.width() != bw || screen_.height() != bh) {
        canvas_.reset();
        QImage next(bw, bh, QImage::Format_RGB32);
        next.fill(Qt::white);
        screen_ = next;
        canvas_ = std::make_unique<QtCanvas>(&screen_);
        canvas_->SetContext(&ctx_);
        PictureChanged();
    }
    canvas_->SetPixelRatio(ratio_);
    frameCanvas_->SetPixelRatio(ratio_);
    Resized();
}

// ---- Creation and first showing ----

void EditorCore::Created() {
    StopRedraw();
    JG.reset();
    pickGrid_.reset();
    FirstDrawFlag = false;
    drawAttr_ = CreateDrawAttr();
    ctx_.attr = drawAttr_.get();
    screenStale_ = marksShown_ = redrawOnEscUp_ = false;

    OKflag = false;
    mwheel1 = 0;
    mwheel2 = 1.6;
    MouseBtnState = 0;
    MouseBtnX = MouseBtnY = 0;
    DrawRB1 = false;
    overlay_.Clear();
    RepBmp.reset();
    WrkBmp.reset();
    WrkBmpFlag = false;
    grdx = grdy = 0.0;
    aEntN = 0;
    mode_ = kModeView;
    modeObj_ = MakeMode(kModeView, *this);
}

void EditorCore::Shown() {
    if (JG) return;  // the window is shown once
    const QString exe = exePath_.isEmpty() ? QCoreApplication::applicationFilePath() : exePath_;
    programDir_ = QFileInfo(exe).absolutePath() + QLatin1Char('/');
    DatFile = ChangeExtSafe(exe, QStringLiteral(".dat"));
    LoadSettings();

    SetMessage(QString());
    OKflag = false;

    JG = std::make_unique<Drawing>();
    JG->LoadExchangeFile(programDir_ + QStringLiteral("JWC_TEMP.TXT"));
    // Pictures named relative to the drawing file, or else to the program's folder.
    pictures_ = std::make_unique<PictureFiles>(
        PictureFiles::FoldersOf(JG->Header().drawingFile, programDir_));
    ctx_.pictures = pictures_.get();
    JG->BeginOutput();

    // The step field shows real-size millimetres unless the drawing is in paper coordinates.
    const double scale = JG->EntScale(JG->Current().layerGroup);
    grdn *= scale;

    const QStringList colors = ColorListItems();
    const QStringList ltypes = LtypeListItems();
    host_.FillColorList(colors);
    host_.FillLtypeList(ltypes);
    // A stored entry outside a list would select nothing, and new entities would get a pen
    // or line-type number the host does not have: it selects the list's first entry (the
    // drawing's current colour or line type) instead.
    if (col < 0 || col >= colors.size()) col = 0;
    if (ltp < 0 || ltp >= ltypes.size()) ltp = 0;
    host_.SelectColor(col);
    host_.SelectLtype(ltp);
    host_.SetUnitLabel(JG->Header().paperCoordinates ? QStringLiteral("図寸mm")
                                                     : QStringLiteral("実寸mm"));

    host_.SetGridChecked(grd != 0);
    SetGridShown(grd != 0);

    // Filling the field is not a change by the user: only the floor of the step applies.
    host_.SetStepText(FloatToText(grdn));
    grdn = StepFromText(host_.StepText());

    host_.SetModeIndex(kModeView);
    mode_ = kModeView;
    modeObj_ = MakeMode(kModeView, *this);
    SetMessage(ModeMessage(kModeView));
    host_.SetCounterLine(QStringLiteral("線:0　点:0"));

    SpecialTextValues& sp = ctx_.sp;
    sp.SpFileName = JG->Header().drawingFile;
    sp.SpTime = QStringLiteral("0:00");
    sp.SpM1 = QStringLiteral("%m1");
    sp.SpM2 = QStringLiteral("%m2");
    sp.SpScale = JG->Header().layerGroupScale[static_cast<size_t>(JG->Current().layerGroup & 15)];
    sp.SpFactor = 1.0;
    sp.SpFileDate = SpFileDateOf(sp.SpFileName, platform::LocalNow());

    ZoomAll();

    FirstDrawFlag = true;
    aEntN = JG->Entities().order.Count();

    // Read-only over the drawing, like the first redraw running beside it.
    pickGrid_ = std::make_unique<PickIndexCache>();
    pickIndex_ =
        std::async(std::launch::async, [jg = JG.get(), grid = pickGrid_.get()] { grid->For(*jg); });

    JG->UseLayerGroup(JG->Current().layerGroup);
    JG->UseLayer(JG->Current().layer);
    JG->UseColour(col, 1);
    JG->UsePointColour(col, 1);
    JG->UseLineType(ltp, 1);
}

// ---- OK, Cancel, closing ----

void EditorCore::Ok() {
    if (Added().Total() == 0) {
        host_.ShowMessageBox(QStringLiteral("作図していません"));
        return;
    }
    col = host_.SelectedColor();
    ltp = host_.SelectedLtype();
    grdn = StepFromText(host_.StepText());
    grd = host_.GridChecked() ? 1 : 0;
    OKflag = true;
    host_.CloseWindow();
}

void EditorCore::Cancel() {
    OKflag = false;
    host_.CloseWindow();
}

void EditorCore::Closed() {
    if (!drawAttr_) return;  // already closed
    StopRedraw();
    if (OKflag && JG) {
        SetMessage(QStringLiteral("処理中です"));
        JG->EmitLine(QStringLiteral("hd"));
        if (aEntN == 0) JG->MoveAdditionsByReferencePoint();
        // Esc held while the entities are written drops them: only the closing layer commands
        // are written.
        JG->WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0, platform::EscKeyDown);
        SetMessage(QStringLiteral("ファイル生成中です"));
        JG->SaveExchangeFile(programDir_ + QStringLiteral("JWC_TEMP.TXT"));
    }
    if (JG) grdn /= JG->EntScale(JG->Current().layerGroup);
    JG.reset();
    pickGrid_.reset();
    ctx_.pictures = nullptr;
    pictures_.reset();
    SaveSettings();
    ctx_.attr = nullptr;
    drawAttr_.reset();
}

// ---- Side panel ----

void EditorCore::SetMode(int index) {
    if (index < kModeView || index > kModeArc) return;
    mode_ = index;
    // The new mode starts afresh: a pending arc and its marks are dropped.
    modeObj_ = MakeMode(index, *this);
    overlay_.Clear();
    ShowFeedback();
    SetMessage(modeObj_->Prompt());
}

void EditorCore::SetColour(int index) {
    col = index;
    if (!JG) return;
    JG->UseColour(col, 1);
    JG->UsePointColour(col, 1);
}

void EditorCore::SetLineType(int index) {
    ltp = index;
    if (JG) JG->UseLineType(ltp, 1);
}

void EditorCore::SetGridShown(bool checked) {
    grd = checked ? 1 : 0;
    Redraw();
}

void EditorCore::SetGridStepText(const QString& text) {
    grd = 0;
    if (host_.GridChecked()) {
        host_.SetGridChecked(false);
        SetGridShown(false);
    }
    grdn = StepFromText(text);
}

QString EditorCore::ModeMessage(int mode) {
    return ModePrompt(mode);
}

QString EditorCore::ArcPrompt(bool afterTap) {
    return ArcSecondPrompt(afterTap);
}

QStringList EditorCore::MessageLineTexts() {
    QStringList texts;
    for (int mode = kModeView; mode <= kModeArc; ++mode) texts << ModeMessage(mode);
    texts << ArcPrompt(true) << ArcPrompt(false) << QStringLiteral("処理中です")
          << QStringLiteral("ファイル生成中です") << SnapMessages();
    return texts;
}

QString EditorCore::CounterText() const {
    const Drawing::AddedCounts n = Added();
    return QStringLiteral("線:") + IntToText(n.lines) + QStringLiteral("　点:") +
           IntToText(n.points) + QStringLiteral("　円弧:") + IntToText(n.arcs);
}

double EditorCore::WorldGridStep() const {
    return JG ? grdn / JG->EntScale(JG->Current().layerGroup) : grdn;
}
