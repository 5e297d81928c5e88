// The start of widget test programs: a QApplication on the offscreen
// platform, settings in a temporary folder, then the tests.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The application the tests run in; a test program may bring its own (the
// editor's tests run in the editor's application object).
__attribute__((weak)) QApplication* zwTestApplication(int& argc, char** argv) { return new QApplication(argc, argv); }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "zettelwart-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    std::unique_ptr<QApplication> app(zwTestApplication(argc, argv));
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}
