#pragma once
// A compiled HTML help file (.chm) opened through chmlib: its objects by
// path and the entries of its system record.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

struct chmFile;

namespace platform {

class ChmFile {
public:
    // Empty when the file is missing or is no compiled help file.
    static std::shared_ptr<ChmFile> open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // An object of the file by its path ("/index.html" or "index.html").
    std::optional<QByteArray> read(const QString& objectPath) const;

    // The paths of the pages (.htm, .html) the file holds, as "/name.html".
    QStringList pages() const;

    QString defaultTopic() const { return systemEntry(kDefaultTopic); }
    QString title() const { return systemEntry(kTitle); }
    QString contentsFile() const { return systemEntry(kContentsFile); }
    QString indexFile() const { return systemEntry(kIndexFile); }

private:
    enum SystemCode : std::uint16_t { kContentsFile = 0, kIndexFile = 1, kDefaultTopic = 2, kTitle = 3 };

    explicit ChmFile(chmFile* file) : file_(file) {}
    QString systemEntry(std::uint16_t wanted) const;

    chmFile* file_;
};

// "index.html" and "/index.html" both name the object "/index.html".
QString chmObjectPath(QString topic);

}  // namespace platform
