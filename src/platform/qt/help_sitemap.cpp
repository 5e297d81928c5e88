/*
 * Turns the HTML lists of a help file's contents or index into a tree of entries. libxml2 parses
 * the text leniently, then collect walks the nodes, adding an entry for each sitemap object and
 * descending into nested lists. The position of the last entry on a level is carried along the
 * walk and decides whose children a nested list becomes.
 */
#include "help_sitemap.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>

namespace platform {

namespace {

QString text(const xmlChar* value) { return QString::fromUtf8(reinterpret_cast<const char*>(value)); }

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

QString attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that belongs to the caller, hence the xmlFree after converting it.
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    if (value == nullptr) return {};
    QString result = text(value);
    xmlFree(value);
    return result;
}

// The first "Name" and the first "Local" of an object; help compilers
// write further pairs for topics of the same keyword.
SitemapEntry entryOf(xmlNode* object) {
    SitemapEntry entry;
    for (xmlNode* param = object->children; param != nullptr; param = param->next) {
        if (!named(param, "param")) continue;
        const QString name = attribute(param, "name");
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && entry.name.isEmpty()) {
            entry.name = attribute(param, "value");
        } else if (name.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0 && entry.local.isEmpty()) {
            entry.local = attribute(param, "value");
        }
    }
    return entry;
}

// A list nested after (or inside) an item belongs to the last entry seen
// on its level.
void collect(xmlNode* parent, std::vector<SitemapEntry>& level, std::optional<std::size_t>& last) {
    for (xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (named(node, "object")) {
            if (attribute(node, "type").compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) != 0) continue;
            level.push_back(entryOf(node));
            // An index rather than a pointer, since a later push_back may move the entries.
            last = level.size() - 1;
        } else if (named(node, "ul")) {
            std::optional<std::size_t> innerLast;
            // Each list starts without a last entry of its own. A list that comes before any entry
            // on its level has no owner, so its items join that level.
            collect(node, last ? level[*last].children : level, innerLast);
        } else if (node->type == XML_ELEMENT_NODE) {
            // Wrappers such as li share the level and the last entry, so a list following a closed
            // li still finds the entry made inside it.
            collect(node, level, last);
        }
    }
}

}  // namespace

std::vector<SitemapEntry> parseSitemap(const QByteArray& html) {
    std::vector<SitemapEntry> entries;
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(html.constData(), static_cast<int>(html.size()), nullptr, nullptr, options), xmlFreeDoc);
    if (!document) return entries;
    std::optional<std::size_t> last;
    // libxml2 documents begin with the same fields as nodes, so the walk can start from the
    // document's children.
    collect(reinterpret_cast<xmlNode*>(document.get()), entries, last);
    return entries;
}

}  // namespace platform
