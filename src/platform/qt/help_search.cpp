/*
 * Keeps the words of each readable page in memory and answers queries from them. The constructor
 * reads the pages, turns their HTML into plain text and stores the distinct words; find then works
 * without the file. Pages and queries are split by the same wordsOf, which is what makes them
 * comparable. The results point into pages_, so they last no longer than the search object.
 */
#include "help_search.h"

#include "chm_file.h"

#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

HelpPage pageOf(const QString& path, const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // A page for which no usable decoder is found is read as UTF-8.
    QString html = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    QTextDocument document;
    document.setHtml(html);
    HelpPage page{path, document.metaInformation(QTextDocument::DocumentTitle), {}};
    if (page.title.isEmpty()) page.title = path.mid(1);
    for (const QString& word : HelpSearch::wordsOf(document.toPlainText())) page.words.insert(word);
    return page;
}

}  // namespace

QStringList HelpSearch::wordsOf(const QString& text) {
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the end so that a word ending the text is closed too: "a_b, C" gives
    // "a_b" and "c".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isWordCharacter(text[i]);
        if (inWord && start < 0) start = i;
        if (!inWord && start >= 0) {
            words.append(text.mid(start, i - start).toCaseFolded());
            start = -1;
        }
    }
    return words;
}

HelpSearch::HelpSearch(const ChmFile& file, const QStringList& preferredOrder) {
    QStringList paths = file.pages();
    std::sort(paths.begin(), paths.end());
    // The stable sort keeps the path order among equal ranks. With three preferred pages every
    // other page gets rank 3 and follows them, sorted by path.
    std::stable_sort(paths.begin(), paths.end(), [&](const QString& a, const QString& b) {
        const auto rank = [&](const QString& path) {
            const qsizetype at = preferredOrder.indexOf(path);
            return at < 0 ? preferredOrder.size() : at;
        };
        return rank(a) < rank(b);
    });
    for (const QString& path : paths) {
        if (auto bytes = file.read(path)) pages_.push_back(pageOf(path, *bytes));
    }
}

std::vector<const HelpPage*> HelpSearch::find(const QString& query) const {
    struct Term {
        QString word;
        bool prefix;
    };
    std::vector<Term> terms;
    for (const QString& piece : query.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList words = wordsOf(piece);
        for (qsizetype i = 0; i < words.size(); ++i) {
            // wordsOf drops the "*", so it is looked for in the piece itself and applies to its
            // last word: "foo-bar*" needs "foo" whole and any word starting with "bar".
            terms.push_back({words[i], i == words.size() - 1 && piece.endsWith(u'*')});
        }
    }
    std::vector<const HelpPage*> found;
    if (terms.empty()) return found;
    for (const HelpPage& page : pages_) {
        const bool all = std::all_of(terms.begin(), terms.end(), [&](const Term& term) {
            if (!term.prefix) return page.words.contains(term.word);
            return std::any_of(page.words.begin(), page.words.end(),
                               [&](const QString& word) { return word.startsWith(term.word); });
        });
        if (all) found.push_back(&page);
    }
    return found;
}

}  // namespace platform
