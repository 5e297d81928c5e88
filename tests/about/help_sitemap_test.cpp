#include "help_sitemap.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Names and topics, a level deeper indented by two spaces.
QString outline(const std::vector<platform::SitemapEntry>& entries, const QString& indent = {}) {
    QString text;
    for (const auto& entry : entries) {
        text += indent + entry.name + u'=' + entry.local + u'\n';
        text += outline(entry.children, indent + QStringLiteral("  "));
    }
    return text;
}

TEST(HelpSitemap, ReadsNamesTopicsAndNesting) {
    struct Case {
        const char* html;
        const char* outline;
    };
    for (const Case& c : {
             // Nested lists after their item, as help compilers write them; entities decoded.
             Case{"<HTML><BODY><OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\">"
                  "</OBJECT><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"&Uuml;bersicht\">"
                  "<param name=\"Local\" value=\"index.html\"></OBJECT><UL><LI><OBJECT type=\"text/sitemap\">"
                  "<param name=\"Name\" value=\"Teil\"><param name=\"Local\" value=\"index.html#teil\"></OBJECT>"
                  "</UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Zwei\">"
                  "<param name=\"Local\" value=\"zwei.html\"></OBJECT></UL></BODY></HTML>",
                  "Übersicht=index.html\n  Teil=index.html#teil\nZwei=zwei.html\n"},
             // A list inside its item, lower-case tags, a second topic of one keyword, a book without topic.
             Case{"<ul><li><object type=\"text/sitemap\"><param name=\"name\" value=\"Buch\"></object>"
                  "<ul><li><object type=\"text/sitemap\"><param name=\"name\" value=\"A\">"
                  "<param name=\"local\" value=\"a.html\"><param name=\"name\" value=\"B\">"
                  "<param name=\"local\" value=\"b.html\"></object></li></ul></li></ul>",
                  "Buch=\n  A=a.html\n"},
             Case{"", ""},
             Case{"<p>kein Verzeichnis</p>", ""},
         }) {
        EXPECT_EQ(outline(platform::parseSitemap(QByteArray(c.html))), QString::fromUtf8(c.outline)) << c.html;
    }
}

}  // namespace
