// Every test program starts here: settings and registrations go to a
// temporary folder, never to the user's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zettelwart-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}
