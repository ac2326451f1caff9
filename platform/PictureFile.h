// Picture files named by image references. The name comes from the host's drawing, so it is
// outside input: it may hold %NAME% environment references, a relative name is looked for in
// a list of folders, and only a regular file is ever opened (a FIFO, a device or a folder
// named there is asked what it is and left alone).
#pragma once

#include <memory>

#include <QFile>
#include <QString>
#include <QStringList>

namespace platform {

// Replaces every %NAME% whose environment variable is set by the variable's value, the way
// Windows expands environment strings: a %NAME% that is not set, an empty %%, and a lone %
// stay as written, and values are not expanded again. On Windows, Windows itself expands
// (names match regardless of case); elsewhere the process environment is taken as it is.
QString ExpandEnvironmentRefs(const QString& text);

// The folder of a file path as the host writes it ("\" separates on Windows, "/" everywhere),
// without the trailing separator; empty when the path names no absolute folder.
QString FolderOfFile(const QString& path);

// True when path names a regular file (a link to one counts).
bool IsRegularFile(const QString& path);

// The path of the regular file a picture name names, with its environment references
// expanded: an absolute name as it stands, a relative one in each folder in turn (empty
// folders are skipped). Empty when none of them is a regular file.
QString FindPictureFile(const QString& name, const QStringList& folders);

// path opened for reading when it is a regular file, else null. Nothing else is ever opened:
// the open itself cannot block, and what it opened is checked to be the regular file that was
// asked about, so a file swapped for a FIFO or a device in between is closed unread.
std::unique_ptr<QFile> OpenRegularFile(const QString& path);

}  // namespace platform
