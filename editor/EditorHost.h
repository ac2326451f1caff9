// EditorHost: what the editor core asks of the window around it. The core keeps the state and
// the pictures; everything that reaches the screen, the speaker or the window manager goes
// through this interface, which the Qt window implements and tests record.
#pragma once

#include <optional>

#include <QRect>
#include <QString>
#include <QStringList>

#include "render/DraftPoints.h"

// Outer window geometry in screen pixels, as the settings file stores it.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The paint area shows the core's back buffer (EditorCore::PaintArea) now, before the
    // call returns. Called after every change of the picture.
    virtual void RepaintNow() = 0;
    // Only the given rectangle (device pixels of the paint area) of EditorCore::PaintArea has
    // changed: the window may repaint just that part.
    virtual void RepaintPart(const QRect& deviceRect) {
        (void)deviceRect;
        RepaintNow();
    }
    // The pointer has moved with nothing pressed: a window that gathers such moves into one
    // per frame returns true and calls EditorCore::HoverDue soon after on its own thread;
    // false has the pick done at once.
    virtual bool DeferHover() { return false; }
    // The message line under the paint area, repainted at once.
    virtual void SetMessageLine(const QString& text) = 0;
    // The counter line at the bottom of the side panel.
    virtual void SetCounterLine(const QString& text) = 0;
    // A modal message box with an OK button; returns when the user has answered it.
    virtual void ShowMessageBox(const QString& text) = 0;
    // The system's default beep.
    virtual void Beep() = 0;
    // After the given time, the window calls EditorCore::MarkTimeElapsed on its own thread
    // (a newer start replaces an older one).
    virtual void StartMarkTimer(double seconds) = 0;
    // Called from a drawing thread when a picture drawn in the background is ready: the
    // window calls EditorCore::PictureDrawn on its own thread soon after.
    virtual void PictureReady() = 0;
    // Asks the window to close; the window then calls EditorCore::Closed.
    virtual void CloseWindow() = 0;

    // Outer geometry of the window (frame included), as the settings file stores it.
    virtual WindowRect WindowGeometry() const = 0;
    // Places the window for the outer geometry the settings file holds, or, without one
    // (nullopt), at its first-run geometry. The window may open elsewhere or at another size
    // when the stored one cannot give a usable, reachable window.
    virtual void PlaceWindow(const std::optional<WindowRect>& stored) = 0;

    // Side panel. None of these setters calls back into the core: the core runs the handling
    // that a program change implies itself.
    virtual void FillColorList(const QStringList& items) = 0;  // colourBox
    virtual void FillLtypeList(const QStringList& items) = 0;  // lineTypeBox
    virtual void SelectColor(int index) = 0;                   // colourBox selection
    virtual void SelectLtype(int index) = 0;                   // lineTypeBox selection
    virtual void SetGridChecked(bool checked) = 0;             // gridCheck
    virtual void SetStepText(const QString& text) = 0;         // gridStepEdit
    virtual void SetUnitLabel(const QString& text) = 0;        // stepUnitLabel
    virtual void SetModeIndex(int index) = 0;                  // modeGroup
    // The "スナップ" group's check boxes ("交点", "中点", "垂点", "線上点").
    virtual void SetSnapChecks(const DraftSwitches& on) { (void)on; }
    // The "図形認識" check box, shown in "線の作図".
    virtual void SetShapesCheck(bool checked) { (void)checked; }

    // What the controls show now (OK reads them).
    virtual int SelectedColor() const = 0;
    virtual int SelectedLtype() const = 0;
    virtual bool GridChecked() const = 0;
    virtual QString StepText() const = 0;
};
