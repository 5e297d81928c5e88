/*
 * Shows a compiled help file in one reusable window, with contents, index and search tabs beside a
 * text browser. The entry point finds or makes the window and hands it the file; loading fills
 * both trees and the default topic. Tree items, search results and the home button all go through
 * openTopic, which gives the browser a chm: URL, and the browser fetches the bytes from the open
 * file in loadResource. Its sourceChanged signal then marks the matching contents entry, so links
 * and Back keep the tree in step too. Window and browser share ownership of the file, and the
 * full-text search is built when first asked for.
 */
#include "chm_viewer.h"

#include "chm_file.h"
#include "help_search.h"
#include "help_sitemap.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Marks a URL as an object inside the help file. ChmBrowser compares against it to decide whether
// the file or the desktop answers a link.
constexpr auto kScheme = "chm";
// Tree items and search results alike keep their topic under this role, in the form openTopic
// takes.
constexpr int kTopicRole = Qt::UserRole;

// Splits at the first '#', so "fenster.html#liste" gives the object path of "fenster.html" and the
// fragment "liste". The fragment has to stay out of the path, because loadResource looks the path
// up in the file as it is.
QUrl topicUrl(const QString& local) {
    const qsizetype hash = local.indexOf(u'#');
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(chmObjectPath(hash < 0 ? local : local.left(hash)));
    if (hash >= 0) url.setFragment(local.mid(hash + 1));
    return url;
}

// The topic of a link as the contents name it: "fenster.html#liste".
QString localOf(const QUrl& url) {
    // mid(1) drops the leading slash: path "/fenster.html" with fragment "liste" gives
    // "fenster.html#liste", which can be compared with the topic stored on a tree item.
    QString local = url.path().mid(1);
    if (url.hasFragment()) local += u'#' + url.fragment();
    return local;
}

// The name is escaped because the result is set as HTML; a "<" or "&" in a path would otherwise be
// read as markup.
QString cannotShow(const QString& file) {
    return QStringLiteral("<p>Die Hilfedatei „%1“ kann nicht angezeigt werden.</p>").arg(file.toHtmlEscaped());
}

class ChmBrowser final : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent) {
        // With the base class no longer following links, the handler below alone decides where a
        // click leads.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            // A relative link takes over the scheme of the current page: "b.html" on
            // chm:/dir/a.html becomes chm:/dir/b.html and stays in the viewer. A link with a
            // scheme of its own keeps it and goes to the desktop.
            const QUrl target = source().resolved(link);
            if (target.scheme() == QLatin1String(kScheme)) {
                setSource(target);
            } else {
                QDesktopServices::openUrl(target);
            }
        });
    }

    // Null is allowed and means that no file is open; loadResource then passes even chm: names to
    // the base class.
    void setFile(std::shared_ptr<ChmFile> file) { file_ = std::move(file); }

    // Qt calls this for the page itself and also for the images and style sheets it names. An
    // object the file does not have yields an invalid variant, without falling back to the base
    // class's lookup on disk.
    QVariant loadResource(int type, const QUrl& name) override {
        if (file_ && name.scheme() == QLatin1String(kScheme)) {
            if (auto bytes = file_->read(name.path())) return *bytes;
            return {};
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    std::shared_ptr<ChmFile> file_;
};

// Passing the parent to the item's constructor appends the item and gives the parent ownership, so
// clearing the tree frees everything made here. The recursion keeps the nesting of the sitemap.
void fillTree(QTreeWidgetItem* parent, const std::vector<SitemapEntry>& entries) {
    for (const SitemapEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(parent, QStringList{entry.name});
        item->setData(0, kTopicRole, entry.local);
        fillTree(item, entry.children);
    }
}

// Entries wider than the pane get a scroll bar rather than being cut off;
// the marked entry is marked across the whole pane.
class SitemapTree final : public QTreeWidget {
public:
    explicit SitemapTree(const QString& objectName) {
        setObjectName(objectName);
        setHeaderHidden(true);
        setColumnCount(1);
        // A stretched last section would be sized by the header to fill the pane, and the width
        // set in fitColumn would not hold.
        header()->setStretchLastSection(false);
        // Queued: the tree signals these from inside its own layout, which
        // measuring the column would rebuild under it.
        connect(this, &QTreeWidget::itemExpanded, this, &SitemapTree::fitColumn, Qt::QueuedConnection);
        connect(this, &QTreeWidget::itemCollapsed, this, &SitemapTree::fitColumn, Qt::QueuedConnection);
    }

    // Takes the larger of content and pane: content of 420 in a pane of 280 gives a column of 420
    // and a scroll bar, content of 150 gives 280, so the marking fills the pane.
    void fitColumn() { setColumnWidth(0, std::max(sizeHintForColumn(0), viewport()->width())); }

protected:
    // Dragging the splitter changes the pane's width without expanding or collapsing anything, so
    // the column is fitted on each resize of the viewport as well.
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Resize) fitColumn();
        return QTreeWidget::viewportEvent(event);
    }
};

// The viewer window. Everything that depends on the file is replaced together in load; chm_ is
// null when the file could not be opened, and then the trees and the default topic are empty. The
// child widgets are made in the constructor and live as long as the window.
class HelpViewer final : public QWidget {
public:
    HelpViewer() : QWidget(nullptr, Qt::Window) {
        setObjectName(QStringLiteral("helpViewer"));
        // Closing destroys the window, which clears the QPointer in theViewer, so the next call
        // makes a new one.
        setAttribute(Qt::WA_DeleteOnClose);

        auto* toolbar = new QToolBar(this);
        toolbar->setObjectName(QStringLiteral("helpToolbar"));
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        back_ = addTool(toolbar, QStringLiteral("helpBack"), QStringLiteral("Zurück"), QStyle::SP_ArrowBack,
                        QKeySequence(Qt::ALT | Qt::Key_Left));
        forward_ = addTool(toolbar, QStringLiteral("helpForward"), QStringLiteral("Vorwärts"),
                           QStyle::SP_ArrowForward, QKeySequence(Qt::ALT | Qt::Key_Right));
        home_ = addTool(toolbar, QStringLiteral("helpHome"), QStringLiteral("Startseite"), QStyle::SP_DirHomeIcon,
                        QKeySequence(Qt::ALT | Qt::Key_Home));

        browser_ = new ChmBrowser(this);
        browser_->setObjectName(QStringLiteral("helpBrowser"));
        connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
        connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
        connect(home_, &QAction::triggered, this, [this] { openTopic(defaultTopic_); });
        // Back and Forward start disabled in addTool and are switched by the browser's history
        // alone; Home is switched in load.
        connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
        // The slot walks contents_, which is not made until contentsTab runs below. That works
        // because no source is set before open is called on the finished window.
        connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::followInContents);

        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("helpTabs"));
        // The contents must stay the first tab, since load returns to it by index 0.
        tabs_->addTab(contentsTab(), QStringLiteral("&Inhalt"));
        tabs_->addTab(indexTab(), QStringLiteral("In&dex"));
        tabs_->addTab(searchTab(), QStringLiteral("&Suchen"));

        auto* splitter = new QSplitter(Qt::Horizontal, this);
        splitter->addWidget(tabs_);
        splitter->addWidget(browser_);
        // Extra width goes to the browser when the window grows, while the tabs keep theirs. The
        // starting sizes add up to 880, the width placeOnScreen asks for.
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({300, 580});

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(toolbar);
        layout->addWidget(splitter, 1);

        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
        }
    }

    // A call for another file replaces the one shown; the same file keeps
    // its history, so Back leads to where the reader was. A file that could
    // not be read is tried again.
    void open(const QString& file) {
        // The names are compared as text, so another spelling of the same path loads the file
        // afresh.
        if (file != file_ || !chm_) load(file);
        showDefaultTopic();
        bringToFront();
    }

private:
    void load(const QString& file) {
        // Stored before the file is opened, so that the error line can name it when opening fails.
        file_ = file;
        chm_ = ChmFile::open(file);
        browser_->setFile(chm_);
        // The search holds the words of the former file's pages; once it is dropped, listTopics
        // builds one for the new file.
        search_.reset();
        contents_->clear();
        index_->clear();
        results_->clear();
        searchStatus_->clear();
        // History entries are chm: URLs that do not say which file they came from, so Back would
        // look up an old path in the new file.
        browser_->clearHistory();
        defaultTopic_.clear();
        QString title = QStringLiteral("HTML-Hilfe");
        if (chm_) {
            if (const QString own = chm_->title(); !own.isEmpty()) title = own;
            fillTree(contents_->invisibleRootItem(), sitemapOf(chm_->contentsFile()));
            fillTree(index_->invisibleRootItem(), sitemapOf(chm_->indexFile()));
            // Opens the top-level entries so that their direct children show; deeper levels stay
            // closed. The index is opened fully, since its top-level items have no arrows to open
            // them with.
            contents_->expandToDepth(0);
            index_->expandAll();
            // Fitted here directly, once the items are in place, rather than relying on the
            // expansion signals.
            contents_->fitColumn();
            index_->fitColumn();
            defaultTopic_ = chm_->defaultTopic();
            // Used when the file names no default topic. Whether such a page exists is checked in
            // showDefaultTopic.
            if (defaultTopic_.isEmpty()) defaultTopic_ = QStringLiteral("index.html");
        }
        setWindowTitle(title);
        home_->setEnabled(chm_ != nullptr);
        tabs_->setCurrentIndex(0);
    }

    void showDefaultTopic() {
        // The page is read once beforehand to learn whether it exists, so that a missing one leads
        // to the error line instead of an empty browser. Only the path is looked up, without a
        // fragment.
        if (chm_ && chm_->read(topicUrl(defaultTopic_).path())) {
            openTopic(defaultTopic_);
        } else {
            browser_->setHtml(cannotShow(file_));
        }
    }

    void bringToFront() {
        // Only a new window is placed; later calls leave it where the user has put it.
        if (!placed_) placeOnScreen();
        // show() alone would leave a minimised window minimised.
        if (isMinimized()) showNormal();
        show();
        raise();
        activateWindow();
    }

    QAction* addTool(QToolBar* toolbar, const QString& name, const QString& text, QStyle::StandardPixmap icon,
                     const QKeySequence& keys) {
        auto* action = toolbar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(name);
        action->setShortcut(keys);
        // The window context lets the keys work wherever the focus is inside the viewer, including
        // the filter and search lines.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
        action->setEnabled(false);
        return action;
    }

    QWidget* contentsTab() {
        contents_ = new SitemapTree(QStringLiteral("helpContents"));
        // In the contents a single click opens the topic, and activation adds the keyboard. The
        // index connects activation without the click, so an entry there can be selected first and
        // opened with the button.
        connect(contents_, &QTreeWidget::itemClicked, this, &HelpViewer::openItem);
        connect(contents_, &QTreeWidget::itemActivated, this, &HelpViewer::openItem);
        return contents_;
    }

    QWidget* indexTab() {
        auto* tab = new QWidget;
        auto* layout = new QVBoxLayout(tab);
        indexFilter_ = labelledLine(layout, QStringLiteral("Zu suchendes Sch&lüsselwort:"), "helpIndexFilter");
        index_ = new SitemapTree(QStringLiteral("helpIndex"));
        index_->setRootIsDecorated(false);
        layout->addWidget(index_, 1);
        QPushButton* show = button(layout, QStringLiteral("&Anzeigen"), "helpIndexShow");

        // textEdited reports typing but not text set by the program.
        connect(indexFilter_, &QLineEdit::textEdited, this, &HelpViewer::selectKeyword);
        // currentItem is null when nothing is selected, which openItem accepts; the button below
        // relies on the same.
        connect(indexFilter_, &QLineEdit::returnPressed, this, [this] { openItem(index_->currentItem()); });
        connect(index_, &QTreeWidget::itemActivated, this, &HelpViewer::openItem);
        connect(show, &QPushButton::clicked, this, [this] { openItem(index_->currentItem()); });
        return tab;
    }

    QWidget* searchTab() {
        auto* tab = new QWidget;
        auto* layout = new QVBoxLayout(tab);
        searchText_ = labelledLine(layout, QStringLiteral("Zu suchendes &Wort:"), "helpSearchText");
        QPushButton* list = button(layout, QStringLiteral("&Themen auflisten"), "helpSearchList");
        auto* topics = new QLabel(QStringLiteral("Thema a&uswählen:"));
        layout->addWidget(topics);
        results_ = new QListWidget;
        results_->setObjectName(QStringLiteral("helpSearchResults"));
        topics->setBuddy(results_);
        layout->addWidget(results_, 1);
        searchStatus_ = new QLabel;
        searchStatus_->setObjectName(QStringLiteral("helpSearchStatus"));
        layout->addWidget(searchStatus_);
        QPushButton* show = button(layout, QStringLiteral("A&nzeigen"), "helpSearchShow");

        connect(searchText_, &QLineEdit::returnPressed, this, &HelpViewer::listTopics);
        connect(list, &QPushButton::clicked, this, &HelpViewer::listTopics);
        connect(results_, &QListWidget::itemActivated, this, &HelpViewer::openFound);
        connect(show, &QPushButton::clicked, this, [this] { openFound(results_->currentItem()); });
        return tab;
    }

    // The buddy link makes the letter after "&" in the caption move the focus to the line: "&Wort"
    // answers to Alt+W.
    static QLineEdit* labelledLine(QVBoxLayout* layout, const QString& caption, const char* name) {
        auto* label = new QLabel(caption);
        auto* line = new QLineEdit;
        line->setObjectName(QString::fromLatin1(name));
        label->setBuddy(line);
        layout->addWidget(label);
        layout->addWidget(line);
        return line;
    }

    static QPushButton* button(QVBoxLayout* layout, const QString& caption, const char* name) {
        auto* push = new QPushButton(caption);
        push->setObjectName(QString::fromLatin1(name));
        layout->addWidget(push, 0, Qt::AlignRight);
        return push;
    }

    // An empty name and an unreadable object both give an empty tree, so a file without contents
    // or index can still be read. chm_ must not be null here; load calls this only after checking
    // it.
    std::vector<SitemapEntry> sitemapOf(const QString& name) const {
        if (name.isEmpty()) return {};
        const auto bytes = chm_->read(name);
        return bytes ? parseSitemap(*bytes) : std::vector<SitemapEntry>{};
    }

    void openTopic(const QString& local) {
        // Headings in the contents may carry no topic, and clicking one changes nothing. Naming
        // the type spares Qt from choosing the format by the file's ending.
        if (!local.isEmpty()) browser_->setSource(topicUrl(local), QTextDocument::HtmlResource);
    }

    void openItem(QTreeWidgetItem* item) {
        if (item != nullptr) openTopic(item->data(0, kTopicRole).toString());
    }

    // As the user types, the first keyword that begins with the text.
    void selectKeyword(const QString& text) {
        // The iterator also visits nested keywords, in display order. Cleared text selects the
        // first entry, since every string starts with the empty one; text without a match leaves
        // the selection as it was.
        for (QTreeWidgetItemIterator it(index_); *it != nullptr; ++it) {
            if ((*it)->text(0).startsWith(text, Qt::CaseInsensitive)) {
                index_->setCurrentItem(*it);
                index_->scrollToItem(*it, QAbstractItemView::PositionAtTop);
                return;
            }
        }
    }

    void listTopics() {
        results_->clear();
        if (!chm_) return;
        // Building the search reads and parses the file's pages, so it waits for the first query
        // and is kept for later ones. The contents' page order becomes the order of the results.
        if (!search_) search_ = std::make_unique<HelpSearch>(*chm_, contentsPages());
        for (const HelpPage* page : search_->find(searchText_->text())) {
            auto* item = new QListWidgetItem(page->title, results_);
            // Drops the leading slash: "/export.html" is stored as "export.html", the form used in
            // the trees.
            item->setData(kTopicRole, page->path.mid(1));
        }
        const int count = results_->count();
        searchStatus_->setText(count == 0   ? QStringLiteral("Keine Themen gefunden.")
                               : count == 1 ? QStringLiteral("1 Thema gefunden.")
                                            : QStringLiteral("%1 Themen gefunden.").arg(count));
        // Gives the show button an item to act on right away.
        if (count > 0) results_->setCurrentRow(0);
    }

    // Opens a found page and selects the first place of the first word.
    void openFound(QListWidgetItem* item) {
        if (item == nullptr) return;
        openTopic(item->data(kTopicRole).toString());
        // Splitting the query as the search does drops a trailing "*" and punctuation. The word
        // comes back case-folded, which does not matter because find ignores case by default.
        const QStringList words = HelpSearch::wordsOf(searchText_->text());
        if (words.isEmpty()) return;
        QString word = words.first();
        // find starts at the cursor, so a cursor left further down would miss earlier places.
        browser_->moveCursor(QTextCursor::Start);
        // The whole word is preferred. For "export*" on a page that has only "Exportieren" this
        // fails, and the second search finds the beginning of that word.
        if (!browser_->find(word, QTextDocument::FindWholeWords)) {
            browser_->find(word);
        }
    }

    QStringList contentsPages() const {
        QStringList pages;
        for (QTreeWidgetItemIterator it(contents_); *it != nullptr; ++it) {
            const QString path = topicUrl((*it)->data(0, kTopicRole).toString()).path();
            // Entries that differ only in their fragment name the same page, which is listed once,
            // at its first place.
            if (!pages.contains(path)) pages.append(path);
        }
        return pages;
    }

    // The contents show where the reader is: the entry of the topic, else
    // the entry of its page.
    void followInContents(const QUrl& url) {
        QTreeWidgetItem* pageEntry = nullptr;
        const QString local = localOf(url);
        for (QTreeWidgetItemIterator it(contents_); *it != nullptr; ++it) {
            const QString entry = (*it)->data(0, kTopicRole).toString();
            // An exact match ends the walk. On the way the first entry of the same page is
            // remembered: for "fenster.html#liste" an earlier "fenster.html" is kept, but a later
            // exact entry still wins.
            if (entry == local) {
                // Setting the current item emits neither itemClicked nor itemActivated, so marking
                // does not open the topic again.
                contents_->setCurrentItem(*it);
                return;
            }
            if (pageEntry == nullptr && topicUrl(entry).path() == url.path()) pageEntry = *it;
        }
        if (pageEntry != nullptr) contents_->setCurrentItem(pageEntry);
    }

    // In the middle of the screen the user works on, at most nine tenths of it.
    void placeOnScreen() {
        placed_ = true;
        QScreen* screen = nullptr;
        if (QWidget* active = QApplication::activeWindow()) screen = active->screen();
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        const QRect area = screen->availableGeometry();
        // On an area of 800 by 600 the limit is 720 by 540 and the window shrinks to that; on 1920
        // by 1040 the limit is 1728 by 936 and 880 by 620 stands.
        const QSize wanted = QSize(880, 620).boundedTo(area.size() * 9 / 10);
        resize(wanted);
        move(area.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
        centre_ = area.center();
        // The move above could only count the window without its frame; event corrects it by
        // centre_ when the frame is known.
        awaitingFrame_ = true;
    }

    // The window system adds the frame after the window is shown, and may
    // report its size later still: the whole frame is centred once, when
    // it is first known, so later moves and resizes stay the user's.
    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        if (awaitingFrame_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            const QRect frame = frameGeometry();
            // Until the frame is known, the frame geometry equals the window's own size.
            if (frame.size() != size()) {
                // Cleared before the move, because the move can bring a Move event back into this
                // function.
                awaitingFrame_ = false;
                // Shifts by the distance between the two centres: a frame centred at y 534 with a
                // target of 519 moves up by 15.
                move(pos() + centre_ - frame.center());
            }
        }
        return QWidget::event(event);
    }

    ChmBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    SitemapTree* contents_ = nullptr;
    SitemapTree* index_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QListWidget* results_ = nullptr;
    QLabel* searchStatus_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;

    QString file_;
    std::shared_ptr<ChmFile> chm_;
    // Empty while no file is open, which makes openTopic do nothing.
    QString defaultTopic_;
    std::unique_ptr<HelpSearch> search_;
    bool placed_ = false;
    bool awaitingFrame_ = false;
    // Meaningful only while awaitingFrame_ is set.
    QPoint centre_;
};

QPointer<HelpViewer>& theViewer() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

}  // namespace

// The returned pointer is valid until the window is closed, because the window then deletes
// itself.
QWidget* showHelpViewer(const QString& file) {
    QPointer<HelpViewer>& viewer = theViewer();
    if (!viewer) viewer = new HelpViewer;
    viewer->open(file);
    return viewer;
}

}  // namespace platform
