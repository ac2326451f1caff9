// SettingsStore: the settings file beside the executable (<executable>.dat). Nine lines: the
// window's left, top, width and height, the colour and line-type entries of the side panel, an
// unused 0, the grid shown (1) or not (0), and the grid step in paper millimetres. Read once at
// the first showing and written once when the window closes.
#pragma once

#include <optional>

#include <QString>

#include "editor/EditorHost.h"

// The side-panel values the file keeps.
struct PanelSettings {
    int colourIndex = 0;    // the colour list's entry
    int lineTypeIndex = 0;  // the line-type list's entry
    bool gridShown = false;
    double gridStep = 10.0;  // paper millimetres
    bool operator==(const PanelSettings&) const = default;
};

class SettingsStore {
  public:
    void SetFile(const QString& path) { file_ = path; }
    const QString& File() const { return file_; }

    struct Loaded {
        // The stored window geometry; none when there is no file that can be read.
        std::optional<WindowRect> window;
        PanelSettings panel;  // lines the file lacks keep the defaults
    };
    Loaded Load() const;
    // Replaces the file as a whole, or removes it when it cannot be written, so that the next
    // run starts from the defaults rather than from stale values. No file name: nothing.
    void Save(const WindowRect& window, const PanelSettings& panel) const;

  private:
    QString file_;
};
