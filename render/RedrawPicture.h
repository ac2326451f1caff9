// The picture of a full redraw: the cleared paint area with its blue frame, the origin mark
// and the whole drawing. The window draws its grid between the frame and the origin mark, so
// the steps are also available one by one. Every step reads the view and the display
// attributes from the canvas's context.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QImage>

#include "render/DrawContext.h"

class Canvas;
class QtCanvas;
class Drawing;

// Clears width x height pixels with the background colour and draws the blue frame.
void DrawViewFrame(Canvas& c, int width, int height);
// A red cross of 5 pixels each way at the world origin.
void DrawOriginMark(Canvas& c);
// Frame, then grid (when given), origin mark and every entity of jg. The drawing stops early
// when the context's stop flag is set; what was drawn stays.
void DrawFullPicture(Canvas& c, const Drawing& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid = {});

// A full picture drawn on threads of a pool kept for drawing, in horizontal bands at the same
// time, one thread per band, each band drawing the whole drawing in its order but putting
// pixels only on its own rows: exactly the pixels of DrawFullPicture. The job works on a copy
// of the context taken when it starts, with a stop flag of its own, so the caller may change
// its view, or start a newer job, while this one draws. The drawing itself (jg) must not
// change until the job has ended (Wait); a picture whose Revision() differs from the
// drawing's shows an older drawing. The bands run at a priority below the
// user-interface thread's where the platform gives threads one (Windows).
class PictureJob {
  public:
    struct Request {
        DrawContext context;  // copied; its stop flag is replaced by the job's own
        const Drawing* jg = nullptr;
        // The drawing's revision the picture is drawn for (Drawing::Revision()): the caller
        // compares it with the drawing's before it takes the picture.
        std::uint64_t revision = 0;
        int width = 0, height = 0;  // the picture's size in pixels (at least 1 x 1)
        // Drawn by every band after the frame; must be safe to call from several threads.
        std::function<void(Canvas&)> grid;
        int bands = 1;
        // Device pixels per logical pixel of the canvases the bands draw with (their dash
        // runs and hatch spacing).
        double pixelRatio = 1.0;
        // The picture to draw into, kept alive by the caller until the job has ended; null:
        // a picture of the job's own.
        QImage* target = nullptr;
        // Stopped from the start: only the frame and the first entity are drawn.
        bool stopped = false;
    };

    // Starts the bands. done, when given, is called once on the drawing thread that ends
    // last, after the picture is complete or stopped.
    explicit PictureJob(Request request, std::function<void()> done = {});
    // Stops the bands and waits for them.
    ~PictureJob();
    PictureJob(const PictureJob&) = delete;
    PictureJob& operator=(const PictureJob&) = delete;

    // Asks the bands to stop after their current entity; returns at once.
    void Stop();
    bool StopAsked() const;
    // True once every band has ended (done may still be running).
    bool Finished() const;
    // Waits for every band to end and done to return.
    void Wait();
    // Waits for every band to end, asking stop every 2 ms meanwhile (the window asks whether
    // Esc is held, as a redraw on one thread would between entities): true stops the job.
    void WaitAsking(const std::function<bool()>& stop);
    // The picture: complete, or what was drawn before a stop. Read it only once Finished.
    const QImage& Image() const;
    QImage& Image();
    // The view the picture shows.
    const ViewWindow& View() const;
    // The drawing's revision the picture shows.
    std::uint64_t Revision() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

// Draws the picture of DrawFullPicture into c (whose context gives the view) on the drawing
// pool in the given number of bands and waits for it. stop, when given, is asked when the
// picture starts and while it is waited for (WaitAsking): true stops it (true from the start
// still draws the frame and the first entity). grid must be safe to call from several
// threads at once. With bands <= 1, or a picture too low to split, one thread of the pool
// draws the whole picture.
void DrawFullPictureBands(QtCanvas& c, Drawing& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands,
                          const std::function<bool()>& stop = {});

// Runs draw on a thread of the same pool and waits for it to end: drawing there keeps Qt's
// large fills on that thread.
void RunOnDrawingThread(const std::function<void()>& draw);

// The number of bands a picture is worth splitting into on this machine.
int RedrawBands();
