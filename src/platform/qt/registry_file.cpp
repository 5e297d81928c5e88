/*
 * Stores registry values as group/key entries of one INI file through QSettings. The object itself
 * keeps only the path: each call opens its own QSettings, and the two changing calls sync before
 * they return, so a failure surfaces as a vb error in the call that caused it.
 */
#include "registry_file.h"

#include "vb_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace platform {

namespace {
// QChar and char16_t are both one UTF-16 unit, so the text is copied without conversion.
QString q(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString fullKey(std::u16string_view group, std::u16string_view key) {
    return q(group) + u'/' + q(key);
}
}  // namespace

RegistryFile::RegistryFile(std::u16string path) : path_(std::move(path)) {}

std::u16string RegistryFile::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules declare relative paths invalid, so one is treated like an unset variable.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return (base + QStringLiteral("/kx-vba-zettelwart/registry.ini")).toStdU16String();
}

std::optional<std::u16string> RegistryFile::read(std::u16string_view group, std::u16string_view key) const {
    QSettings settings(q(path_), QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError) vb::raise(vb::err::PfadDateiZugriff);
    const QString name = fullKey(group, key);
    // Separates an absent key from one stored with an empty value, which comes back as an empty
    // string.
    if (!settings.contains(name)) return std::nullopt;
    return settings.value(name).toString().toStdU16String();
}

void RegistryFile::write(std::u16string_view group, std::u16string_view key, std::u16string_view value) {
    const QString file = q(path_);
    // The directory may not exist on the first write; mkpath also succeeds when it already does.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) vb::raise(vb::err::PfadDateiZugriff);
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(fullKey(group, key), q(value));
    // setValue only changes memory; the status tells about the disk only after this.
    settings.sync();
    if (settings.status() != QSettings::NoError) vb::raise(vb::err::PfadDateiZugriff);
}

void RegistryFile::removeGroup(std::u16string_view group) {
    QSettings settings(q(path_), QSettings::IniFormat);
    // Takes the group's values and all its subgroups. An empty group name would clear the entire
    // file, as QSettings defines it.
    settings.remove(q(group));
    settings.sync();
    if (settings.status() != QSettings::NoError) vb::raise(vb::err::PfadDateiZugriff);
}

std::vector<std::u16string> RegistryFile::childGroups(std::u16string_view group) const {
    QSettings settings(q(path_), QSettings::IniFormat);
    settings.beginGroup(q(group));
    std::vector<std::u16string> names;
    for (const QString& name : settings.childGroups()) names.push_back(name.toStdU16String());
    return names;
}

}  // namespace platform
