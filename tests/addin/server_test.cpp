/*
 * Covers how the add-in is registered, loaded and called from outside. The first test registers
 * directly in the registry file, the second loads the built library and uses its exported
 * functions as a host would, and the third drives the FileDialog class purely by member names. The
 * first two share the registry file at the default path, so both unregister at their end.
 */
#include "class_factory.h"
#include "fake_platform.h"
#include "inproc_server.h"
#include "vbide_extensibility.h"
#include "registry_file.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Gives a new object on the same file each time, so a check after a library call does not rely on
// one made before it.
platform::RegistryFile registry() { return platform::RegistryFile(platform::RegistryFile::defaultPath()); }

TEST(Server, RegistersItsClassesAndTheAddIn) {
    auto file = registry();
    addin::registerServer(file, u"/opt/zw/libkxvbazettelwart.so");
    for (const auto progId : {u"KXVBAZettelwart.dsrVBAZettelwart", u"KXVBAZettelwart.docAddIn",
                              u"KXVBAZettelwart.FileDialog"}) {
        EXPECT_EQ(platform::classLibrary(file, progId), u"/opt/zw/libkxvbazettelwart.so");
    }
    const auto addIns = platform::registeredAddIns(file);
    ASSERT_EQ(addIns.size(), 1u);
    EXPECT_EQ(addIns[0].progId, u"KXVBAZettelwart.dsrVBAZettelwart");
    EXPECT_EQ(addIns[0].friendlyName, u"KX VBA-Zettelwart");
    EXPECT_EQ(addIns[0].description, u"Add-In zum Auffinden und Anzeigen von ToDo-Kommentaren im VBA-Code.");
    EXPECT_EQ(addIns[0].loadBehavior, 1);
    // Also clears the shared file for the next test, as this one expects to find exactly one
    // add-in.
    addin::unregisterServer(file);
    EXPECT_TRUE(platform::registeredAddIns(file).empty());
    EXPECT_FALSE(platform::classLibrary(file, u"KXVBAZettelwart.docAddIn").has_value());
}

TEST(Server, LibraryExportsItsEntryPointsAndServesTheThreeClasses) {
    // RTLD_NOW resolves the library's symbols while loading, so a missing one fails here and not
    // at some later call.
    void* library = dlopen(ZW_ADDIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto getClassObject = reinterpret_cast<vbide::GetClassObjectFunction>(dlsym(library, vbide::kGetClassObjectEntry));
    auto registerServer = reinterpret_cast<vbide::RegistrationFunction>(dlsym(library, vbide::kRegisterServerEntry));
    auto unregisterServer = reinterpret_cast<vbide::RegistrationFunction>(dlsym(library, vbide::kUnregisterServerEntry));
    // dlsym returns null for a name that is not exported, and calling through such a pointer would
    // crash the test.
    ASSERT_TRUE(getClassObject && registerServer && unregisterServer);

    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    vbide::ClassFactory* factory = getClassObject();
    EXPECT_NE(std::dynamic_pointer_cast<vbide::AddInConnection>(factory->CreateObject(u"KXVBAZettelwart.dsrVBAZettelwart")),
              nullptr);
    auto document = factory->CreateObject(u"KXVBAZettelwart.docAddIn");
    auto* hosted = dynamic_cast<vbide::HostedDocument*>(document.get());
    ASSERT_NE(hosted, nullptr);
    EXPECT_NE(hosted->documentWindow(), nullptr);
    EXPECT_NE(factory->CreateObject(u"KXVBAZettelwart.FileDialog"), nullptr);
    // An unknown class gives null and no exception, unlike an unknown member further down.
    EXPECT_EQ(factory->CreateObject(u"KXVBAZettelwart.Unbekannt"), nullptr);
    document.reset();

    const std::u16string path = text::fromUtf8(ZW_ADDIN_LIBRARY);
    EXPECT_EQ(registerServer(path.c_str()), 0);
    EXPECT_EQ(platform::classLibrary(registry(), u"KXVBAZettelwart.docAddIn"), path);
    EXPECT_EQ(unregisterServer(path.c_str()), 0);
    EXPECT_TRUE(platform::registeredAddIns(registry()).empty());
}

TEST(Server, FileDialogByMemberName) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    addin::ClassFactory factory;
    auto dialog = factory.CreateObject(u"KXVBAZettelwart.FileDialog");
    std::u16string text = u"Text-Dateien";
    std::array<vb::ArgRef, 1> one{&text};
    dialog->invoke(u"Filter1Text", one);
    // Reuses the variable that was passed by reference for the text. The filter below still holds
    // "Text-Dateien", so the dialog must take the value during the call.
    text = u"*.txt";
    dialog->invoke(u"Filter1Suffix", one);
    // The answer ends in a null character, as in a Windows file name buffer; ShowSave has to
    // return the path without it.
    fake.commonDialogs.fileAnswers.push_back(std::u16string(u"/tmp/a.txt") + u'\0');
    EXPECT_EQ(std::get<std::u16string>(dialog->call(u"ShowSave", {})), u"/tmp/a.txt");
    // The length is given because the literal contains nulls and would otherwise end at the first:
    // 12 characters, a null, 5 characters and 3 nulls make 21.
    EXPECT_EQ(fake.commonDialogs.saveRecords.at(0).lpstrFilter, std::u16string(u"Text-Dateien\0*.txt\0\0\0", 21));
    EXPECT_THROW(dialog->call(u"Unbekannt", {}), vb::Error);
}

}  // namespace
