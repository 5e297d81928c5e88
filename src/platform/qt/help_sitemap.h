#pragma once
// The contents (.hhc) and index (.hhk) files of a compiled help file: HTML
// lists whose items are sitemap objects with a name and a topic, nested
// by nested lists.

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

struct SitemapEntry {
    QString name;
    QString local;  // the topic, relative to the file's root; may carry a #fragment
    std::vector<SitemapEntry> children;
};

// Entries of the file in their order; unreadable parts are skipped.
std::vector<SitemapEntry> parseSitemap(const QByteArray& html);

}  // namespace platform
