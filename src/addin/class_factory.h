#pragma once
// The add-in's server: its three classes by ProgID and its registration.

#include "com_registry.h"
#include "inproc_server.h"

#include <string_view>

namespace addin {

inline constexpr std::u16string_view kAddInProgId = u"KXVBAZettelwart.dsrVBAZettelwart";
inline constexpr std::u16string_view kDocumentProgId = u"KXVBAZettelwart.docAddIn";
inline constexpr std::u16string_view kFileDialogProgId = u"KXVBAZettelwart.FileDialog";
inline constexpr std::u16string_view kFriendlyName = u"KX VBA-Zettelwart";
inline constexpr std::u16string_view kDescription =
    u"Add-In zum Auffinden und Anzeigen von ToDo-Kommentaren im VBA-Code.";
inline constexpr std::int32_t kLoadBehavior = 1;

class ClassFactory final : public vbide::ClassFactory {
public:
    std::shared_ptr<vb::Dispatch> CreateObject(std::u16string_view progId) override;
};

// The three classes under the library's path, and the add-in record.
void registerServer(platform::RegistryFile& registry, std::u16string_view libraryPath);
void unregisterServer(platform::RegistryFile& registry);

}  // namespace addin
