// The pictures of image references for one run, as the renderer asks for them by name. Each
// name is looked up once (platform/PictureFile: environment references expanded, an absolute
// name as it stands, a relative one beside the drawing file and then beside the exchange
// file), each file found is decoded once, keyed by its path, and every picture is kept until
// the end of the run. A picture is decoded the first time a drawing shows it, on the thread
// that draws; another thread that needs it meanwhile waits for that decode, and pictures of
// different files decode side by side.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "render/Picture.h"
#include "render/PictureDecode.h"

class PictureFiles : public PictureSource {
  public:
    explicit PictureFiles(QStringList folders, PictureLimits limits = {});
    ~PictureFiles() override;
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    // The folders relative names are looked for in: the drawing file's (drawingFile as the
    // host names it), then the exchange file's.
    static QStringList FoldersOf(const QString& drawingFile, const QString& exchangeFolder);

    const DecodedPicture* Picture(QStringView name) override;

    // How many files have been opened for decoding so far.
    int FilesRead() const;

  private:
    struct File;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept { return qHash(s); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    const QStringList folders_;
    const PictureLimits limits_;
    mutable std::mutex m_;
    std::unordered_map<QString, File*, NameHash, NameEqual> byName_;  // null: no file found
    std::unordered_map<QString, std::unique_ptr<File>> byPath_;
    int filesRead_ = 0;
};
