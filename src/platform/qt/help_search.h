#pragma once
// The full-text search of the help viewer: the words of every page of a
// compiled help file, looked up whole and without regard to letter case.

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class ChmFile;

struct HelpPage {
    QString path;   // "/export.html"
    QString title;  // the page's <title>, else its path
    QSet<QString> words;
};

class HelpSearch {
public:
    // The pages in the order given first (the contents), then the others
    // by path.
    HelpSearch(const ChmFile& file, const QStringList& preferredOrder);

    // The pages holding every word of the query; a word ending in "*"
    // matches every word it begins. Empty for a query without words.
    std::vector<const HelpPage*> find(const QString& query) const;

    // The words of a text as the search compares them.
    static QStringList wordsOf(const QString& text);

private:
    std::vector<HelpPage> pages_;
};

}  // namespace platform
