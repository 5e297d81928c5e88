/*
 * Creates the add-in's three classes by ProgID and writes or removes their registration.
 * CreateObject, registerServer and unregisterServer each name the three ProgIDs themselves, so a
 * further class has to be entered in all of them.
 */
#include "class_factory.h"

#include "docAddIn.h"
#include "dsrVBAZettelwart.h"
#include "file_dialog_object.h"

namespace addin {

std::shared_ptr<vb::Dispatch> ClassFactory::CreateObject(std::u16string_view progId) {
    if (progId == kAddInProgId) return std::make_shared<dsrVBAZettelwart>();
    if (progId == kDocumentProgId) return docAddIn::create();
    if (progId == kFileDialogProgId) return std::make_shared<FileDialogObject>();
    // An unknown ProgID gives null and raises nothing, so the caller has to test the result.
    return nullptr;
}

void registerServer(platform::RegistryFile& registry, std::u16string_view libraryPath) {
    for (const auto progId : {kAddInProgId, kDocumentProgId, kFileDialogProgId}) {
        platform::registerClass(registry, progId, libraryPath);
    }
    platform::registerAddIn(registry, {std::u16string(kAddInProgId), std::u16string(kFriendlyName),
                                       std::u16string(kDescription), kLoadBehavior});
}

void unregisterServer(platform::RegistryFile& registry) {
    platform::unregisterAddIn(registry, kAddInProgId);
    for (const auto progId : {kAddInProgId, kDocumentProgId, kFileDialogProgId}) {
        platform::unregisterClass(registry, progId);
    }
}

}  // namespace addin
