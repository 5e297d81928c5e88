/*
 * Checks the settings store by app, section and key, the default place of its file, and GetSetting
 * and SaveSetting on a fake platform. The IniStore tests share a fixture that hands out stores on
 * one real file, so two stores can be compared through it. Absent and empty values are kept apart,
 * because the fallback of GetSetting is meant for absent keys.
 */
#include "fake_platform.h"
#include "ini_settings_store.h"
#include "settings_store.h"
#include "text_codec.h"
#include "vb_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class IniStore : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zw-store-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // Neither the folder nor "sub" exists when a test starts. A first read has to cope with
        // the missing file, and a first write has to create both levels.
        path = folder / "sub" / "registry.ini";
    }
    void TearDown() override { fs::remove_all(folder); }
    platform::IniSettingsStore store() {
        return platform::IniSettingsStore(platform::RegistryFile(text::fromUtf8(path.string())));
    }
    fs::path folder;
    fs::path path;
};

TEST_F(IniStore, AbsentIsToldFromEmpty) {
    auto s = store();
    EXPECT_FALSE(s.read(u"App", u"Sektion", u"Schlüssel").has_value());
    s.write(u"App", u"Sektion", u"Schlüssel", u"");
    // ASSERT, not EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(s.read(u"App", u"Sektion", u"Schlüssel").has_value());
    EXPECT_EQ(*s.read(u"App", u"Sektion", u"Schlüssel"), u"");
    EXPECT_FALSE(s.read(u"App", u"Andere", u"Schlüssel").has_value());
}

TEST_F(IniStore, ValuesComeBackAsWritten) {
    const std::u16string values[] = {u"ToDo:", u"  mit Leerzeichen  ", u"a, b; c", u"\"zitiert\"", u"@Invalid()",
                                     u"Umlaute äöüß €", u"1", u"x=y", u"back\\slash", u"#kommentar"};
    auto s = store();
    for (const auto& v : values) {
        s.write(u"Brennholt-Tools", u"KX VBA-Zettelwart", u"ToDoSuchwort", v);
        // A lost entry shows up as "<absent>" in the failure text, where dereferencing an empty
        // optional would be undefined.
        EXPECT_EQ(s.read(u"Brennholt-Tools", u"KX VBA-Zettelwart", u"ToDoSuchwort").value_or(u"<absent>"), v);
    }
    // A fresh store on the same file sees the last value.
    EXPECT_EQ(store().read(u"Brennholt-Tools", u"KX VBA-Zettelwart", u"ToDoSuchwort"), values[9]);
}

TEST_F(IniStore, LaysKeysOutAsRegistryPaths) {
    store().write(u"Brennholt-Tools", u"KX VBA-Zettelwart", u"CaseSensitiv", u"1");
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    // Looks for fragments, so the test fixes the %20 spelling and the bare "key=value" form but
    // not the rest of the layout.
    EXPECT_NE(content.str().find("VB%20and%20VBA%20Program%20Settings"), std::string::npos) << content.str();
    EXPECT_NE(content.str().find("CaseSensitiv=1"), std::string::npos) << content.str();
}

TEST_F(IniStore, UnwritableFileIsError75) {
    fs::create_directories(folder);
    // A regular file occupies the name of the folder, so creating the folder fails even for root,
    // whom permission bits would not stop.
    std::ofstream(folder / "sub") << "a file where the folder should be";
    auto s = store();
    try {
        s.write(u"A", u"B", u"C", u"x");
        FAIL() << "write succeeded";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

TEST(DefaultRegistryPath, FollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
    // returned.
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/zw-xdg", 1);
    EXPECT_EQ(platform::RegistryFile::defaultPath(), u"/tmp/zw-xdg/kx-vba-zettelwart/registry.ini");
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

TEST(GetSetting, ReturnsFallbackForAbsentKeys) {
    platform::FakePlatform fake;
    // Declared after the fake, so the scope ends before the platform it was given is destroyed.
    platform::PlatformScope scope(fake);
    EXPECT_EQ(vb::GetSetting(u"A", u"S", u"K", u"Unbekannt"), u"Unbekannt");
    vb::SaveSetting(u"A", u"S", u"K", u"wert");
    EXPECT_EQ(vb::GetSetting(u"A", u"S", u"K", u"Unbekannt"), u"wert");
}

}  // namespace
