#include "editor/PictureFiles.h"

#include <utility>

#include <QImageReader>

#include "platform/PictureFile.h"

struct PictureFiles::File {
    explicit File(QString p) : path(std::move(p)) {}
    const QString path;
    std::once_flag decoded;
    DecodedPicture picture;
};

PictureFiles::PictureFiles(QStringList folders, PictureLimits limits)
    : folders_(std::move(folders)), limits_(limits) {
    // Qt's registry of image readers is made by the first thread that reads a picture and
    // belongs to it. Pictures are read on the drawing threads; made there, it would belong to
    // a thread that has ended by the time the process exits, and on Windows the process then
    // never ends. Made here, it belongs to the thread that builds the picture list.
    QImageReader::supportedImageFormats();
}

PictureFiles::~PictureFiles() = default;

QStringList PictureFiles::FoldersOf(const QString& drawingFile, const QString& exchangeFolder) {
    return {platform::FolderOfFile(drawingFile), exchangeFolder};
}

const DecodedPicture* PictureFiles::Picture(QStringView name) {
    File* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (const auto it = byName_.find(name); it != byName_.end()) {
            file = it->second;
        } else {
            const QString key = name.toString();
            const QString path = platform::FindPictureFile(key, folders_);
            if (!path.isEmpty()) {
                std::unique_ptr<File>& slot = byPath_[path];
                if (!slot) slot = std::make_unique<File>(path);
                file = slot.get();
            }
            byName_.emplace(key, file);
        }
    }
    if (!file) return nullptr;
    std::call_once(file->decoded, [&] {
        if (const std::unique_ptr<QFile> f = platform::OpenRegularFile(file->path)) {
            {
                std::lock_guard<std::mutex> lock(m_);
                ++filesRead_;
            }
            file->picture = PictureOf(DecodePicture(*f, limits_));
        }
    });
    return file->picture.levels.empty() ? nullptr : &file->picture;
}

int PictureFiles::FilesRead() const {
    std::lock_guard<std::mutex> lock(m_);
    return filesRead_;
}
