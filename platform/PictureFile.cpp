#include "platform/PictureFile.h"

#include <QDir>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef Q_OS_WIN

// Paths in the Win32 device namespace ("\\.\pipe\x", "\\?\..."), and the reserved device
// names (CON, NUL, COM1, ...), which name a device in every folder and with any extension.
bool NamesDevice(const QString& path) {
    const QString p = QDir::fromNativeSeparators(path);
    if (p.startsWith(QLatin1String("//./")) || p.startsWith(QLatin1String("//?/"))) return true;
    const QString base = p.section(QLatin1Char('/'), -1)
                             .section(QLatin1Char('.'), 0, 0)
                             .section(QLatin1Char(':'), 0, 0)
                             .trimmed()
                             .toUpper();
    static const char* const kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$",
                                           "COM1", "COM2", "COM3", "COM4", "COM5",   "COM6",
                                           "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3",
                                           "LPT4", "LPT5", "LPT6", "LPT7", "LPT8",   "LPT9"};
    for (const char* d : kDevices)
        if (base == QLatin1String(d)) return true;
    return false;
}

std::wstring WidePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

#endif

}  // namespace

QString ExpandEnvironmentRefs(const QString& text) {
    if (!text.contains(QLatin1Char('%'))) return text;
#ifdef Q_OS_WIN
    const std::wstring in = text.toStdWString();
    const DWORD need = ExpandEnvironmentStringsW(in.c_str(), nullptr, 0);
    if (need == 0) return text;
    std::wstring out(need, L'\0');
    const DWORD got = ExpandEnvironmentStringsW(in.c_str(), out.data(), need);
    if (got == 0 || got > need) return text;
    out.resize(got - 1);  // without the terminating zero
    return QString::fromStdWString(out);
#else
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype open = text.indexOf(QLatin1Char('%'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) break;
        out += QStringView(text).sliced(i, open - i);
        const QString name = text.sliced(open + 1, close - open - 1);
        const QByteArray key = name.toLocal8Bit();
        if (!name.isEmpty() && !key.contains('=') && qEnvironmentVariableIsSet(key.constData())) {
            out += qEnvironmentVariable(key.constData());
            i = close + 1;
        } else {
            // Not a set variable: the "%" and the name stay, and the closing "%" may open the
            // next reference.
            out += QStringView(text).sliced(open, close - open);
            i = close;
        }
    }
    out += QStringView(text).sliced(i);
    return out;
#endif
}

QString FolderOfFile(const QString& path) {
#ifdef Q_OS_WIN
    const QString p = QDir::fromNativeSeparators(path);
#else
    const QString& p = path;
#endif
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    const QString folder = p.first(slash);
    // The root itself ("/" or "C:/") keeps its separator.
    const QString root =
        slash == 0 || folder.endsWith(QLatin1Char(':')) ? p.first(slash + 1) : folder;
    return QDir::isAbsolutePath(root) ? root : QString();
}

QString FindPictureFile(const QString& name, const QStringList& folders) {
    const QString expanded = ExpandEnvironmentRefs(name);
    if (expanded.isEmpty()) return {};
    if (QDir::isAbsolutePath(expanded)) return IsRegularFile(expanded) ? expanded : QString();
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + expanded);
        if (IsRegularFile(path)) return path;
    }
    return {};
}

#ifdef Q_OS_WIN

bool IsRegularFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)) || NamesDevice(path)) return false;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return false;
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
    if (!IsRegularFile(path)) return {};
    // A directory cannot be opened this way (that needs FILE_FLAG_BACKUP_SEMANTICS), and what
    // was opened must be a file on disk, not a pipe or a character device.
    HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        return {};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return {};
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return {};
    }
    return file;
}

#else

namespace {

bool StatRegular(const QString& path, QByteArray& native, struct stat& st) {
    // A NUL would end the path early and name another file.
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    native = QFile::encodeName(path);
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool IsRegularFile(const QString& path) {
    QByteArray native;
    struct stat st;
    return StatRegular(path, native, st);
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
    QByteArray native;
    struct stat asked;
    if (!StatRegular(path, native, asked)) return {};
    // Non-blocking, so that a FIFO put there since the check cannot hold the open; the
    // descriptor must then be the very file that was checked.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != asked.st_dev ||
        opened.st_ino != asked.st_ino) {
        ::close(fd);
        return {};
    }
    // Reads from a regular file never wait anyway; the flag goes, as a plain open has none.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file;
}

#endif

}  // namespace platform
