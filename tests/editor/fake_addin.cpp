// A tiny add-in library for the editor's tests. Its connection object
// reports each connection event as a message box (so the tests' recording
// platform sees it), adds one button to the "Add-Ins" bar and creates one
// tool window hosting its document, as a real add-in does. Further classes
// misbehave at one call each: they throw where the editor calls them.

#include "com_registry.h"
#include "inproc_server.h"
#include "platform.h"
#include "registry_file.h"
#include "text_codec.h"
#include "vbide.h"

#include <QLabel>

#include <memory>
#include <stdexcept>

namespace {

constexpr std::u16string_view kConnectProgId = u"ZwFake.Connect";
constexpr std::u16string_view kDocumentProgId = u"ZwFake.Document";

// Where a misbehaving object throws.
enum class Fault { None, Create, Connect, Disconnect, Click, DocumentWindow, Event };

struct FaultyClass {
    std::u16string_view progId;
    Fault fault;
};

// The classes whose fault is DocumentWindow or Event connect normally. Their connection carries
// the fault only to pick the matching row of kFaultyDocuments, whose document then throws.
constexpr FaultyClass kFaultyClasses[] = {
    {u"ZwFake.WirftBeimErzeugen", Fault::Create},
    {u"ZwFake.WirftBeimVerbinden", Fault::Connect},
    {u"ZwFake.WirftBeimTrennen", Fault::Disconnect},
    {u"ZwFake.WirftBeimKlick", Fault::Click},
    {u"ZwFake.FensterWirft", Fault::DocumentWindow},
    {u"ZwFake.WirftImEreignis", Fault::Event},
};
// The documents the last two host in their tool windows.
constexpr FaultyClass kFaultyDocuments[] = {
    {u"ZwFake.DokumentWirft", Fault::DocumentWindow},
    {u"ZwFake.DokumentWirftImEreignis", Fault::Event},
};

// Registering and unregistering both walk the tables through here, so a new row is added to the
// registry and taken out again without further code.
void forEachFaultyClass(const auto& use) {
    for (const FaultyClass& faulty : kFaultyClasses) use(faulty.progId);
    for (const FaultyClass& faulty : kFaultyDocuments) use(faulty.progId);
}

// Not derived from std::exception: nothing the editor could know.
struct Kaputt {};

// Asks for the current platform at each call, so the text lands in whichever platform is installed
// at that moment.
void tell(std::u16string text) {
    platform::MessageBoxRequest request;
    request.text = std::move(text);
    platform::current().messageBox(request);
}

// Throws when it is clicked, if told to.
class FakeDocumentWidget final : public QLabel {
public:
    explicit FakeDocumentWidget(Fault fault) : QLabel(QStringLiteral("Fake-Dokument")), fault_(fault) {
        setObjectName(QStringLiteral("fakeDocumentWidget"));
    }

protected:
    // The exception leaves through Qt's event delivery, and the base class never sees the press.
    void mousePressEvent(QMouseEvent* event) override {
        if (fault_ == Fault::Event) throw std::runtime_error("Mausklick");
        QLabel::mousePressEvent(event);
    }

private:
    Fault fault_;
};

// The document owns its label and hands out a bare pointer to it, so that pointer is good only
// while the document lives.
class FakeDocument final : public vb::Dispatch, public vbide::HostedDocument {
public:
    explicit FakeDocument(Fault fault) : fault_(fault), label_(std::make_unique<FakeDocumentWidget>(fault)) {}
    // Nothing can be called by name here: each such call ends in the error NichtUnterstützt,
    // whatever the name or arguments.
    void invoke(std::u16string_view, std::span<vb::ArgRef>) override { vb::raise(vb::err::NichtUnterstützt); }
    void* documentWindow() override {
        if (fault_ == Fault::DocumentWindow) throw std::runtime_error("kein Fenster");
        return label_.get();
    }

private:
    Fault fault_;
    std::unique_ptr<FakeDocumentWidget> label_;
};

// Connecting builds the button, its click handler and the tool window, in that order;
// disconnecting removes the button, hides the window and drops the references to document and
// window.
class FakeConnection final : public vb::Dispatch, public vbide::AddInConnection {
public:
    explicit FakeConnection(Fault fault) : fault_(fault) {}
    void invoke(std::u16string_view, std::span<vb::ArgRef>) override { vb::raise(vb::err::NichtUnterstützt); }

    void OnConnection(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode mode,
                      const std::shared_ptr<vbide::AddIn>& addIn, std::vector<std::u16string>&) override {
        // Thrown before the first message, so a connection with this fault leaves no OnConnection
        // text behind.
        if (fault_ == Fault::Connect) throw Kaputt{};
        tell(u"OnConnection " + text::decimal(static_cast<int>(mode)));
        // Only vb::Error is turned into a message; other exceptions pass on to the caller. Steps
        // done before an error stay done: if creating the window fails, the button remains and
        // window_ is empty.
        try {
            button_ = application->CommandBars()->Item(u"Add-Ins")->Controls()->Add(
                vbide::MsoControlType::msoControlButton, {}, {}, {}, true);
            button_->Caption(u"&Fake-Add-In");
            button_->BeginGroup(true);
            events_ = application->Events()->CommandBarEvents(button_);
            // The handler captures the bare this, so it must not run after the connection is gone.
            // It is set before the window exists, hence the test of window_: without a window a
            // click does nothing.
            events_->setClickHandler([this](const auto&, bool&, bool&) {
                if (fault_ == Fault::Click) throw std::out_of_range("Klick");
                if (window_) window_->Visible(true);
            });
            // The usual document, unless a row has this connection's fault: Fault::Event picks
            // ZwFake.DokumentWirftImEreignis, while None, Click and Disconnect match no row and
            // keep the default.
            std::u16string_view document = kDocumentProgId;
            for (const FaultyClass& faulty : kFaultyDocuments) {
                if (faulty.fault == fault_) document = faulty.progId;
            }
            window_ = application->Windows()->CreateToolWindow(addIn, document, u"Fake-Fenster",
                                                               u"{0F0E0D0C-0B0A-0908-0706-050403020100}", document_);
        } catch (const vb::Error& error) {
            tell(u"Fehler " + text::decimal(error.number()));
        }
    }

    // The message comes first and the throw last, so even the connection that fails here has
    // reported the mode and cleaned up.
    void OnDisconnection(vbide::ext_DisconnectMode mode, std::vector<std::u16string>&) override {
        tell(u"OnDisconnection " + text::decimal(static_cast<int>(mode)));
        // Button and window may be empty when OnConnection stopped at an error.
        if (button_) button_->Delete();
        if (window_) window_->Visible(false);
        document_.reset();
        window_.reset();
        if (fault_ == Fault::Disconnect) throw std::logic_error("Trennen");
    }

private:
    Fault fault_;
    std::shared_ptr<vbide::CommandBarControl> button_;
    std::shared_ptr<vbide::CommandBarEvents> events_;
    std::shared_ptr<vbide::Window> window_;
    std::shared_ptr<vb::Dispatch> document_;
};

class FakeFactory final : public vbide::ClassFactory {
public:
    // Gives null for an unknown ProgID. Documents are looked up apart from connections because the
    // same fault stands in both tables but leads to a different class.
    std::shared_ptr<vb::Dispatch> CreateObject(std::u16string_view progId) override {
        if (progId == kConnectProgId) return std::make_shared<FakeConnection>(Fault::None);
        if (progId == kDocumentProgId) return std::make_shared<FakeDocument>(Fault::None);
        for (const FaultyClass& faulty : kFaultyDocuments) {
            if (progId == faulty.progId) return std::make_shared<FakeDocument>(faulty.fault);
        }
        for (const FaultyClass& faulty : kFaultyClasses) {
            if (progId != faulty.progId) continue;
            // Fails inside the factory, before a connection object exists.
            if (faulty.fault == Fault::Create) throw std::runtime_error("Fabrik");
            return std::make_shared<FakeConnection>(faulty.fault);
        }
        return nullptr;
    }
};

}  // namespace

// The factory is built at the first call and shared by later ones. The caller gets a bare pointer
// to a static object and must not delete it.
extern "C" __attribute__((visibility("default"))) vbide::ClassFactory* ZwGetClassObject() {
    static FakeFactory factory;
    return &factory;
}

// Returns 0 on success and 1 on failure; the catch-all keeps exceptions from crossing the C
// interface. The faulty ProgIDs are registered as classes only, and just ZwFake.Connect gets an
// add-in entry.
extern "C" __attribute__((visibility("default"))) int ZwRegisterServer(const char16_t* libraryPath) {
    try {
        platform::RegistryFile registry(platform::RegistryFile::defaultPath());
        platform::registerClass(registry, kConnectProgId, libraryPath);
        platform::registerClass(registry, kDocumentProgId, libraryPath);
        forEachFaultyClass([&](std::u16string_view progId) { platform::registerClass(registry, progId, libraryPath); });
        platform::registerAddIn(registry, {std::u16string(kConnectProgId), u"Fake-Add-In", u"Ein Add-In für Tests.", 1});
        return 0;
    } catch (...) {
        return 1;
    }
}

// Takes out the add-in entry before the classes, the reverse of registering. The path is not
// needed, since entries are found by ProgID.
extern "C" __attribute__((visibility("default"))) int ZwUnregisterServer(const char16_t*) {
    try {
        platform::RegistryFile registry(platform::RegistryFile::defaultPath());
        platform::unregisterAddIn(registry, kConnectProgId);
        platform::unregisterClass(registry, kConnectProgId);
        platform::unregisterClass(registry, kDocumentProgId);
        forEachFaultyClass([&](std::u16string_view progId) { platform::unregisterClass(registry, progId); });
        return 0;
    } catch (...) {
        return 1;
    }
}
