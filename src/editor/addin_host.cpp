/*
 * Turns registered add-ins into live objects connected to the editor, and takes them off again. A
 * registration read from the registry names the class to create; the resulting object stays in
 * connected_, keyed by its progId, until it is disconnected. The two functions that handle several
 * add-ins go through connect and disconnect one at a time and collect the failures, so one failing
 * add-in does not hold up the rest.
 */
#include "addin_host.h"

#include "error_report.h"
#include "text_codec.h"

namespace editor {

AddInHost::AddInHost(std::shared_ptr<vbide::MemoryVBE> vbe, ClassServer& server, platform::RegistryFile registry)
    : vbe_(std::move(vbe)), server_(server), registry_(std::move(registry)) {}

std::vector<platform::AddInRegistration> AddInHost::registrations() const {
    try {
        return platform::registeredAddIns(registry_);
    } catch (const vb::Error&) {
        return {};
    }
}

bool AddInHost::isConnected(std::u16string_view progId) const { return connected_.contains(progId); }

std::u16string AddInHost::nameOf(const platform::AddInRegistration& addIn) const {
    return inQuotes(addIn.friendlyName.empty() ? addIn.progId : addIn.friendlyName);
}

void AddInHost::connect(const platform::AddInRegistration& addIn, vbide::ext_ConnectMode mode) {
    // A repeated connect does nothing, so an add-in in the table does not get a second
    // OnConnection.
    if (isConnected(addIn.progId)) return;
    Connected entry;
    entry.object = server_.createObject(addIn.progId);
    // This pointer owns nothing: it points into entry.object, which is stored beside it and keeps
    // it valid.
    entry.connection = dynamic_cast<vbide::AddInConnection*>(entry.object.get());
    const std::u16string library = inQuotes(server_.libraryOf(addIn.progId));
    if (entry.connection == nullptr) {
        throw ServerError(u"Das Objekt " + inQuotes(addIn.progId) + u" aus " + library + u" ist kein Add-In.");
    }
    entry.name = nameOf(addIn) + u" aus " + library;
    entry.addIn = std::make_shared<vbide::MemoryAddIn>(addIn.progId, addIn.description);
    // Set before the call, so the add-in finds itself marked as connected during OnConnection. The
    // catch below takes it back, because the add-in may have kept its shared pointer.
    entry.addIn->setConnected(true);
    std::vector<std::u16string> custom;
    try {
        intoAddIn(u"Das Add-In " + entry.name + u" ist beim Verbinden gescheitert",
                  [&] { entry.connection->OnConnection(vbe_, mode, entry.addIn, custom); });
    } catch (const ServerError&) {
        entry.addIn->setConnected(false);
        throw;
    }
    // Reached only when OnConnection succeeded; after a failure the entry is dropped and the table
    // stays as it was.
    connected_.emplace(addIn.progId, std::move(entry));
}

void AddInHost::disconnect(std::u16string_view progId, vbide::ext_DisconnectMode mode) {
    auto found = connected_.find(progId);
    if (found == connected_.end()) return;
    // Out of the table first: whatever the add-in does while it goes, it is no longer connected.
    Connected entry = std::move(found->second);
    connected_.erase(found);
    std::vector<std::u16string> custom;
    try {
        intoAddIn(u"Das Add-In " + entry.name + u" ist beim Trennen gescheitert",
                  [&] { entry.connection->OnDisconnection(mode, custom); });
    } catch (const ServerError&) {
        entry.addIn->setConnected(false);
        throw;
    }
    entry.addIn->setConnected(false);
}

std::vector<ServerError> AddInHost::disconnectAll(vbide::ext_DisconnectMode mode) {
    std::vector<ServerError> failures;
    // Ends even if each add-in fails, since disconnect erases the entry before it calls the
    // add-in. The key is copied because that erase destroys the original.
    while (!connected_.empty()) {
        try {
            disconnect(std::u16string(connected_.begin()->first), mode);
        } catch (const ServerError& failure) {
            failures.push_back(failure);
        }
    }
    return failures;
}

std::vector<ServerError> AddInHost::connectAtStartup() {
    std::vector<ServerError> failures;
    for (const auto& addIn : registrations()) {
        if ((addIn.loadBehavior & kLoadAtStartup) == 0) continue;
        try {
            connect(addIn, vbide::ext_ConnectMode::ext_cm_Startup);
        } catch (const ServerError& failure) {
            failures.push_back(failure);
        }
    }
    return failures;
}

void AddInHost::setLoadAtStartup(const platform::AddInRegistration& addIn, bool atStartup) {
    platform::AddInRegistration changed = addIn;
    // Only bit 0 changes: a behaviour of 2 becomes 3 when switched on, and 3 becomes 2 when
    // switched off.
    changed.loadBehavior = atStartup ? (addIn.loadBehavior | kLoadAtStartup) : (addIn.loadBehavior & ~kLoadAtStartup);
    platform::registerAddIn(registry_, changed);
}

}  // namespace editor
