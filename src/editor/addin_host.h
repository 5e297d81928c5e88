#pragma once
// The editor's side of the add-in connection protocol: the registered
// add-ins, which of them are connected, connecting and disconnecting them.

#include "com_registry.h"
#include "memory_model.h"
#include "server_library.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {

// Bit 0 of the load behaviour: connect when the editor starts.
inline constexpr std::int32_t kLoadAtStartup = 1;

class AddInHost {
public:
    AddInHost(std::shared_ptr<vbide::MemoryVBE> vbe, ClassServer& server, platform::RegistryFile registry);

    // As registered now; an unreadable registry gives none.
    std::vector<platform::AddInRegistration> registrations() const;
    bool isConnected(std::u16string_view progId) const;

    // Raises ServerError when the object cannot be made, is no add-in, or
    // its connection fails; the add-in then stays disconnected.
    void connect(const platform::AddInRegistration& addIn, vbide::ext_ConnectMode mode);
    // Nothing happens for an add-in that is not connected. A disconnection
    // that fails leaves the add-in disconnected and raises ServerError.
    void disconnect(std::u16string_view progId, vbide::ext_DisconnectMode mode);
    // The failures, one line each.
    std::vector<ServerError> disconnectAll(vbide::ext_DisconnectMode mode);
    // Connects every add-in whose load behaviour asks for it; the failures,
    // one line each.
    std::vector<ServerError> connectAtStartup();
    // Raises vb::Error when the registry cannot be written.
    void setLoadAtStartup(const platform::AddInRegistration& addIn, bool atStartup);

private:
    struct Connected {
        std::shared_ptr<vb::Dispatch> object;
        vbide::AddInConnection* connection = nullptr;
        std::shared_ptr<vbide::MemoryAddIn> addIn;
        std::u16string name;  // for messages: the quoted name and its library
    };

    std::u16string nameOf(const platform::AddInRegistration& addIn) const;

    std::shared_ptr<vbide::MemoryVBE> vbe_;
    ClassServer& server_;
    platform::RegistryFile registry_;
    std::map<std::u16string, Connected, std::less<>> connected_;
};

}  // namespace editor
