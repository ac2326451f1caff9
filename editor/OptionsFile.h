// OptionsFile: the second settings file, vantle.ini beside the program, in Qt's INI format. It
// keeps what the nine-line settings file has no place for: the drafting snaps' switches (group
// "snap": intersection, midpoint, perpendicular, nearest, each true or false) and shape
// recognition (group "pen": shapes, true or false), and the pen interface (group "pen": api,
// ink or wintab), which is read before the program's window exists. Read once at the
// first showing and written when the window closes. A missing or unreadable file, or a value
// that is not true or false, gives the defaults silently; a read-only file, or one that cannot
// be written, stays as it is, also silently.
#pragma once

#include <QString>

#include "render/DraftPoints.h"

struct ProgramOptions {
    DraftSwitches snap;
    bool shapes = false;  // shape recognition ("図形認識")
    // The pen interface asked of Windows (group "pen", key api): its own pointer input ("ink",
    // the default) or the older tablet interface ("wintab"). Only read: the file keeps it.
    bool wintab = false;
    bool operator==(const ProgramOptions&) const = default;
};

class OptionsFile {
  public:
    void SetFile(const QString& path) { file_ = path; }
    const QString& File() const { return file_; }
    ProgramOptions Load() const;
    // Writes the options, keeping the file's other groups and keys.
    void Save(const ProgramOptions& options) const;

  private:
    QString file_;
};
