// zettelwart-editor [PROJECT...]: the stand-in VBA editor.
// zettelwart-editor --register LIB | --unregister LIB: an add-in library
// registers itself in the registry stand-in.

#include "editor_application.h"
#include "editor_window.h"
#include "headless_platform.h"
#include "ini_settings_store.h"
#include "qt_platform.h"
#include "server_registration.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <iostream>

namespace {
int registration(int argc, char** argv, editor::Registration what) {
    // Exactly the program, the switch and one library are accepted; anything else prints the usage
    // and ends with 2.
    if (argc != 3) {
        std::cerr << "Aufruf: zettelwart-editor " << argv[1] << " BIBLIOTHEK\n";
        return 2;
    }
    // The library writes its registration through the current platform.
    platform::IniSettingsStore settings{platform::RegistryFile(platform::RegistryFile::defaultPath())};
    // No QApplication exists on this path, so a platform without windows is made current.
    platform::HeadlessPlatform headless(settings, std::cerr);
    platform::PlatformScope scope(headless);
    return editor::runServerRegistration(what, argv[2], std::cout, std::cerr);
}
}  // namespace

int main(int argc, char** argv) {
    // The switches are checked before the application object is made, so registering needs no
    // display.
    if (argc >= 2 && std::strcmp(argv[1], "--register") == 0) {
        return registration(argc, argv, editor::Registration::Register);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--unregister") == 0) {
        return registration(argc, argv, editor::Registration::Unregister);
    }

    editor::EditorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zettelwart-Editor"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // installTranslator keeps only the pointer, so the translator has to live as long as the
    // application runs.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslation);
    }

    platform::QtPlatform qtPlatform{platform::RegistryFile(platform::RegistryFile::defaultPath())};
    // Stands before the window because its messages go through the current platform, also those
    // from its destructor, which runs before this scope ends.
    platform::PlatformScope scope(qtPlatform);

    editor::EditorWindow window{platform::RegistryFile(platform::RegistryFile::defaultPath())};
    window.show();
    const QStringList arguments = QApplication::arguments();
    // Index 0 is the program itself. A project that cannot be read is reported, and the next one
    // is still tried.
    for (qsizetype i = 1; i < arguments.size(); ++i) window.openProject(arguments[i].toStdU16String());
    // Comes after the projects, so add-ins find them open when they connect.
    window.connectStartupAddIns();
    return QApplication::exec();
}
