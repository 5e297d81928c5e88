#include "output_formats.h"

#include "export_writer.h"
#include "text_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace cli {

namespace {

std::string asText(const results::ResultList& list) {
    std::string out;
    for (const auto& row : list.rows()) {
        for (const auto& line : results::exportBlock(row)) {
            out += text::toUtf8(line);
            out += '\n';
        }
    }
    return out;
}

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

std::string asJson(const results::ResultList& list) {
    QJsonArray rows;
    for (const auto& row : list.rows()) {
        QJsonObject object;
        object.insert(QStringLiteral("modul"), q(row.cells[results::SpalteModul]));
        object.insert(QStringLiteral("prozedur"), q(row.cells[results::SpalteProzedur]));
        object.insert(QStringLiteral("todo"), q(row.cells[results::SpalteToDo]));
        object.insert(QStringLiteral("zeile"), q(row.cells[results::SpalteZeile]).toLongLong());
        rows.append(object);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString();
}

// Tab, line breaks and backslash are escaped, so every row stays one line.
std::string tsvField(const std::u16string& cell) {
    std::string out;
    for (char c : text::toUtf8(cell)) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string asTsv(const results::ResultList& list) {
    std::string out = "Modul\tProzedur\tToDo\tZeile\n";
    for (const auto& row : list.rows()) {
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (i > 0) out += '\t';
            out += tsvField(row.cells[i]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string formatRows(const results::ResultList& list, OutputFormat format) {
    switch (format) {
    case OutputFormat::Text: return asText(list);
    case OutputFormat::Json: return asJson(list);
    case OutputFormat::Tsv: return asTsv(list);
    }
    return {};
}

}  // namespace cli
