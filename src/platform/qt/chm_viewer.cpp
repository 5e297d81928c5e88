#include "chm_viewer.h"

#include <chm_lib.h>

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

namespace {

constexpr auto kScheme = "chm";

class ChmFile {
public:
    static std::shared_ptr<ChmFile> open(const QString& path) {
        chmFile* handle = chm_open(QFile::encodeName(path).constData());
        if (handle == nullptr) return nullptr;
        return std::shared_ptr<ChmFile>(new ChmFile(handle));
    }
    ~ChmFile() { chm_close(file_); }
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // An object of the file by its path ("/index.html").
    std::optional<QByteArray> read(const QString& objectPath) {
        chmUnitInfo unit{};
        if (chm_resolve_object(file_, objectPath.toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS) {
            return std::nullopt;
        }
        constexpr LONGUINT64 kLargest = 64 * 1024 * 1024;
        if (unit.length > kLargest) return std::nullopt;
        QByteArray bytes(static_cast<qsizetype>(unit.length), '\0');
        const LONGINT64 length = static_cast<LONGINT64>(unit.length);
        if (chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, length) != length) {
            return std::nullopt;
        }
        return bytes;
    }

    // From the file's system record: entries of code, length and data;
    // code 2 is the default topic, code 3 the title.
    QString systemEntry(std::uint16_t wanted) {
        const auto system = read(QStringLiteral("/#SYSTEM"));
        if (!system) return {};
        const auto* bytes = reinterpret_cast<const unsigned char*>(system->constData());
        const qsizetype size = system->size();
        qsizetype at = 4;  // after the version
        while (at + 4 <= size) {
            const auto code = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
            const qsizetype length = bytes[at + 2] | bytes[at + 3] << 8;
            at += 4;
            if (at + length > size) break;
            if (code == wanted) {
                QByteArray text(system->constData() + at, length);
                const qsizetype nul = text.indexOf('\0');
                if (nul >= 0) text.truncate(nul);
                return QString::fromLatin1(text);
            }
            at += length;
        }
        return {};
    }

private:
    explicit ChmFile(chmFile* file) : file_(file) {}
    chmFile* file_;
};

QString objectPath(QString topic) {
    if (!topic.startsWith(u'/')) topic.prepend(u'/');
    return topic;
}

class ChmBrowser final : public QTextBrowser {
public:
    ChmBrowser(std::shared_ptr<ChmFile> file, QWidget* parent) : QTextBrowser(parent), file_(std::move(file)) {
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl target = source().resolved(link);
            if (target.scheme() == QLatin1String(kScheme)) {
                setSource(target);
            } else {
                QDesktopServices::openUrl(target);
            }
        });
    }

    QVariant loadResource(int type, const QUrl& name) override {
        if (file_ && name.scheme() == QLatin1String(kScheme)) {
            if (auto bytes = file_->read(objectPath(name.path()))) return *bytes;
            return {};
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    std::shared_ptr<ChmFile> file_;
};

QString cannotShow(const QString& file) {
    return QStringLiteral("<p>Die Hilfedatei „%1“ kann nicht angezeigt werden.</p>").arg(file.toHtmlEscaped());
}

}  // namespace

QWidget* showHelpViewer(const QString& file) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("helpViewer"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(720, 540);

    const std::shared_ptr<ChmFile> chm = ChmFile::open(file);
    auto* browser = new ChmBrowser(chm, window);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);

    QString title = QStringLiteral("HTML-Hilfe");
    if (!chm) {
        browser->setHtml(cannotShow(file));
    } else {
        if (const QString own = chm->systemEntry(3); !own.isEmpty()) title = own;
        QString topic = chm->systemEntry(2);
        if (topic.isEmpty()) topic = QStringLiteral("index.html");
        if (chm->read(objectPath(topic))) {
            QUrl start;
            start.setScheme(QLatin1String(kScheme));
            start.setPath(objectPath(topic));
            browser->setSource(start, QTextDocument::HtmlResource);
        } else {
            browser->setHtml(cannotShow(file));
        }
    }
    window->setWindowTitle(title);
    window->show();
    return window;
}

}  // namespace platform
