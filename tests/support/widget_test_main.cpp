// The start of widget test programs: a QApplication on the offscreen
// platform, settings in a temporary folder, then the tests.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "zettelwart-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}
