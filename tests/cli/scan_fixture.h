/*
 * Gives each test a fresh folder and points XDG_CONFIG_HOME at it, so the scanner's settings stay
 * apart from the user's own. Tests write modules and settings through the helpers, run the
 * scanner, and may then read the settings back.
 */
#pragma once
// A scan test's own folder: a config folder the scanner's settings go to,
// and a project folder the test writes module files into.

#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ScanCli : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. The name of a
        // parameterised test contains a slash, which makes a nested folder.
        folder = std::filesystem::temp_directory_path() /
                 ("zw-scan-" + std::to_string(::getpid()) + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        // The value is copied, as the pointer from getenv may become invalid with setenv.
        savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path module(const std::string& name, const std::string& code) {
        const std::filesystem::path p = folder / "projekt" / name;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line ends and single bytes exactly as the test gives them.
        std::ofstream(p, std::ios::binary) << code;
        return p;
    }
    // The settings file with both options, in the store's layout.
    void storeOptions(const std::string& word, const std::string& caseSensitive) {
        std::filesystem::create_directories(folder / "config" / "kx-vba-zettelwart");
        const std::string prefix = "Software\\VB%20and%20VBA%20Program%20Settings\\Brennholt-Tools\\KX%20VBA-Zettelwart\\";
        std::ofstream(folder / "config" / "kx-vba-zettelwart" / "registry.ini")
            << "[HKEY_CURRENT_USER]\n" << prefix << "ToDoSuchwort=" << word << '\n'
            << prefix << "CaseSensitiv=" << caseSensitive << '\n';
    }
    std::string registry() {
        // A missing file gives an empty string.
        std::ifstream in(folder / "config" / "kx-vba-zettelwart" / "registry.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
    std::string savedConfig;
};
