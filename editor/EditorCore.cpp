// The window's life: creation, first showing, OK, Cancel and closing, the side-panel
// controls, the settings file's values and the paint area's size.
#include "editor/EditorCore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "editor/PictureFiles.h"
#include "platform/KeyState.h"
#include "platform/Locale.h"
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

EditorCore::EditorCore(EditorHost& host)
    : host_(host), scheduler_([this] { host_.PictureReady(); }, platform::EscKeyDown) {
    modeObj_ = MakeMode(kModeView, *this);
}

EditorCore::~EditorCore() {
    // The redraw reads the drawing, the attributes and the pictures this core owns.
    StopRedraw();
}

void EditorCore::SetExecutablePath(const QString& path) {
    exePath_ = path;
}

void EditorCore::PaintAreaResized(int width, int height, double ratio) {
    navigator_.Resize(width, height, ratio);
    if (composer_.Resize(navigator_.Width(), navigator_.Height())) PictureChanged();
    composer_.SetPixelRatio(navigator_.Ratio());
    Resized();
}

// ---- Creation and first showing ----

void EditorCore::Created() {
    StopRedraw();
    drawing_.reset();
    scheduler_.DropPickIndex();
    started_ = false;
    drawAttr_ = CreateDisplayAttributes();
    ctx_.attr = drawAttr_.get();
    screenStale_ = marksShown_ = redrawOnEscUp_ = false;

    accepted_ = false;
    navigator_.Reset();
    pressState_ = 0;
    pressPoint_ = QPoint();
    composer_.Marks().Clear();
    scheduler_.Forget();
    snapper_.SetGridOrigin(0.0, 0.0);
    hostEntities_ = 0;
    mode_ = kModeView;
    modeObj_ = MakeMode(kModeView, *this);
}

void EditorCore::Shown() {
    if (drawing_) return;  // the window is shown once
    const QString exe = exePath_.isEmpty() ? QCoreApplication::applicationFilePath() : exePath_;
    programDir_ = QFileInfo(exe).absolutePath() + QLatin1Char('/');
    settings_.SetFile(ChangeExtSafe(exe, QStringLiteral(".dat")));
    options_.SetFile(programDir_ + QStringLiteral("vantle.ini"));
    LoadSettings();

    SetMessage(QString());
    accepted_ = false;

    drawing_ = std::make_unique<Drawing>();
    drawing_->LoadExchangeFile(programDir_ + QStringLiteral("JWC_TEMP.TXT"));
    // Pictures named relative to the drawing file, or else to the program's folder.
    pictureFiles_ = std::make_unique<PictureFiles>(
        PictureFiles::FoldersOf(drawing_->Header().drawingFile, programDir_));
    ctx_.pictures = pictureFiles_.get();
    drawing_->BeginOutput();

    // The step field shows real-size millimetres unless the drawing is in paper coordinates.
    const double scale = drawing_->EntityScale(drawing_->Current().layerGroup);
    snapper_.SetGridStep(snapper_.GridStep() * scale);

    const QStringList colors = ColorListItems();
    const QStringList ltypes = LtypeListItems();
    host_.FillColorList(colors);
    host_.FillLtypeList(ltypes);
    // A stored entry outside a list would select nothing, and new entities would get a pen
    // or line-type number the host does not have: it selects the list's first entry (the
    // drawing's current colour or line type) instead.
    if (colourIndex_ < 0 || colourIndex_ >= colors.size()) colourIndex_ = 0;
    if (lineTypeIndex_ < 0 || lineTypeIndex_ >= ltypes.size()) lineTypeIndex_ = 0;
    host_.SelectColor(colourIndex_);
    host_.SelectLtype(lineTypeIndex_);
    host_.SetUnitLabel(drawing_->Header().paperCoordinates ? QStringLiteral("図寸mm")
                                                           : QStringLiteral("実寸mm"));

    host_.SetGridChecked(snapper_.GridShown());
    SetGridShown(snapper_.GridShown());
    host_.SetSnapChecks(snapper_.Draft());
    host_.SetShapesCheck(shapesOn_);

    // Filling the field is not a change by the user: only the floor of the step applies.
    host_.SetStepText(FloatToText(snapper_.GridStep()));
    snapper_.SetGridStep(StepFromText(host_.StepText()));

    host_.SetModeIndex(kModeView);
    mode_ = kModeView;
    modeObj_ = MakeMode(kModeView, *this);
    SetMessage(ModeMessage(kModeView));
    host_.SetCounterLine(QStringLiteral("線:0　点:0"));

    SpecialTextValues& sp = ctx_.sp;
    sp.fileName = drawing_->Header().drawingFile;
    sp.time = QStringLiteral("0:00");
    sp.m1 = QStringLiteral("%m1");
    sp.m2 = QStringLiteral("%m2");
    sp.scale = drawing_->Header()
                   .layerGroupScale[static_cast<size_t>(drawing_->Current().layerGroup & 15)];
    sp.factor = 1.0;
    sp.fileDate = FileDateOf(sp.fileName, platform::LocalNow());

    ZoomAll();

    started_ = true;
    hostEntities_ = drawing_->Entities().order.Count();

    scheduler_.BuildPickIndex(*drawing_);

    drawing_->UseLayerGroup(drawing_->Current().layerGroup);
    drawing_->UseLayer(drawing_->Current().layer);
    drawing_->UseColour(colourIndex_, 1);
    drawing_->UsePointColour(colourIndex_, 1);
    drawing_->UseLineType(lineTypeIndex_, 1);
}

// ---- OK, Cancel, closing ----

void EditorCore::Ok() {
    if (Added().Total() == 0) {
        host_.ShowMessageBox(QStringLiteral("作図していません"));
        return;
    }
    colourIndex_ = host_.SelectedColor();
    lineTypeIndex_ = host_.SelectedLtype();
    snapper_.SetGridStep(StepFromText(host_.StepText()));
    snapper_.ShowGrid(host_.GridChecked());
    accepted_ = true;
    host_.CloseWindow();
}

void EditorCore::Cancel() {
    accepted_ = false;
    host_.CloseWindow();
}

void EditorCore::Closed() {
    if (!drawAttr_) return;  // already closed
    StopRedraw();
    if (accepted_ && drawing_) {
        SetMessage(QStringLiteral("処理中です"));
        drawing_->EmitLine(QStringLiteral("hd"));
        if (hostEntities_ == 0) drawing_->MoveAdditionsByReferencePoint();
        // Esc held while the entities are written drops them: only the closing layer commands
        // are written.
        drawing_->WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0, platform::EscKeyDown);
        SetMessage(QStringLiteral("ファイル生成中です"));
        drawing_->SaveExchangeFile(programDir_ + QStringLiteral("JWC_TEMP.TXT"));
    }
    // The settings file keeps the step in paper millimetres.
    if (drawing_) snapper_.SetGridStep(snapper_.WorldGridStep(drawing_.get()));
    drawing_.reset();
    scheduler_.DropPickIndex();
    ctx_.pictures = nullptr;
    pictureFiles_.reset();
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
    composer_.Marks().Clear();
    ShowFeedback();
    SetMessage(modeObj_->Prompt());
}

void EditorCore::SetColour(int index) {
    colourIndex_ = index;
    if (!drawing_) return;
    drawing_->UseColour(colourIndex_, 1);
    drawing_->UsePointColour(colourIndex_, 1);
}

void EditorCore::SetLineType(int index) {
    lineTypeIndex_ = index;
    if (drawing_) drawing_->UseLineType(lineTypeIndex_, 1);
}

void EditorCore::SetGridShown(bool checked) {
    snapper_.ShowGrid(checked);
    Redraw();
}

void EditorCore::SetGridStepText(const QString& text) {
    snapper_.ShowGrid(false);
    if (host_.GridChecked()) {
        host_.SetGridChecked(false);
        SetGridShown(false);
    }
    snapper_.SetGridStep(StepFromText(text));
}

void EditorCore::SetDraftSwitches(const DraftSwitches& on) {
    snapper_.SetDraftSwitches(on);
}

void EditorCore::MoveGridOrigin(double x, double y) {
    snapper_.SetGridOrigin(x, y);
    if (snapper_.GridShown()) Redraw();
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
    // Circles, which only shape recognition adds, are counted once there are any.
    return QStringLiteral("線:") + IntToText(n.lines) + QStringLiteral("　点:") +
           IntToText(n.points) + QStringLiteral("　円弧:") + IntToText(n.arcs) +
           (n.circles > 0 ? QStringLiteral("　円:") + IntToText(n.circles) : QString());
}

// ---- Settings file ----

void EditorCore::LoadSettings() {
    const SettingsStore::Loaded loaded = settings_.Load();
    colourIndex_ = loaded.panel.colourIndex;
    lineTypeIndex_ = loaded.panel.lineTypeIndex;
    snapper_.ShowGrid(loaded.panel.gridShown);
    snapper_.SetGridStep(loaded.panel.gridStep);
    snapper_.SetGridOrigin(0.0, 0.0);
    const ProgramOptions options = options_.Load();
    snapper_.SetDraftSwitches(options.snap);
    shapesOn_ = options.shapes;
    host_.PlaceWindow(loaded.window);
}

void EditorCore::SaveSettings() {
    if (!options_.File().isEmpty()) options_.Save({snapper_.Draft(), shapesOn_});
    if (settings_.File().isEmpty()) return;
    settings_.Save(host_.WindowGeometry(),
                   {colourIndex_, lineTypeIndex_, snapper_.GridShown(), snapper_.GridStep()});
}
