// ViewWindow: the part of the drawing the paint area shows and how it maps to pixels, with
// the view saved for the previous-view swap. A plain value: the window keeps one, and every
// redraw works on a copy of it taken when it starts, so that the user can change the view
// while an older picture is still being drawn.
#pragma once

struct ViewWindow {
    // World coordinates are sheet millimetres; y grows upwards.
    double ViewMinX = 0.0, ViewMinY = 0.0, ViewMaxX = 0.0, ViewMaxY = 0.0;
    double ViewScale = 0.0;  // device pixels per world unit; 0 until the first fit
    int ViewWidth = 0, ViewHeight = 0;
    // Device pixels per logical pixel of the screen that shows the view: 1 on a standard
    // screen, 1.25 to 2 on a high-density one. ViewScale and ViewWidth/ViewHeight are in
    // device pixels, so the picture is drawn at the screen's own resolution; what the picture
    // sizes in pixels (wide pens, the one-pixel floor of points, the marks of the editor, the
    // size limits of texts) keeps its size on the screen through DevPixels and WorldPixels.
    double ViewPixelRatio = 1.0;
    // The view before the last view operation (PrevViewScale 0: none yet).
    double PrevViewMinX = 0.0, PrevViewMinY = 0.0, PrevViewMaxX = 0.0, PrevViewMaxY = 0.0,
           PrevViewScale = 0.0;

    bool operator==(const ViewWindow&) const = default;

    // The same pixels for the same drawing: the same window, scale, size and pixel ratio
    // (the previous views may differ).
    bool SamePicture(const ViewWindow& o) const {
        return ViewMinX == o.ViewMinX && ViewMinY == o.ViewMinY && ViewMaxX == o.ViewMaxX &&
               ViewMaxY == o.ViewMaxY && ViewScale == o.ViewScale && ViewWidth == o.ViewWidth &&
               ViewHeight == o.ViewHeight && ViewPixelRatio == o.ViewPixelRatio;
    }
    // A view has been fitted: its scale maps world units to pixels.
    bool Fitted() const { return ViewScale > 0.0; }

    // ---- Conversions ----
    // A size of n logical pixels in device pixels. 0 and 1 stay as they are (the thinnest pen
    // stays one device pixel, the finest the screen shows); larger sizes are
    // n x ViewPixelRatio rounded to the nearest pixel, halves up (3 at 1.25 is 4, 3 at 1.5 is 5).
    int DevPixels(int n) const;
    // A length of n logical pixels in world units.
    double WorldPixels(double n) const { return n * ViewPixelRatio / ViewScale; }
    int WorldToDevX(double x) const;
    int WorldToDevY(double y) const;
    double DevToWorldX(double x) const { return ViewMinX + x / ViewScale; }
    double DevToWorldY(double y) const { return ViewMaxY - y / ViewScale; }

    // ---- Operations ----
    // Shows [minX, minX + width / scale] x [minY, minY + height / scale].
    void SetView(double minX, double minY, double scale, int width, int height);
    // Puts the world point (cx, cy) at the centre of a view of ViewWidth x ViewHeight pixels
    // at the current scale.
    void CentreOn(double cx, double cy);
    // Scales by factor about the world point (wx, wy), which stays where it is on screen.
    void ZoomAbout(double wx, double wy, double factor);
    // Moves the view window by (dx, dy) world units.
    void Pan(double dx, double dy);
    // Keeps the current view as the previous one.
    void SaveView();
    // Exchanges the current and the previous view (their scale and window; the size stays).
    // False, and nothing changes, while there is no previous view.
    bool SwapPrevView();
};
