/*
 * Parses the arguments, answers help and version at once, and otherwise runs the scan on a
 * headless platform over the stored settings; the scan's result is the exit code, and wrong usage
 * gives 2.
 */
#include "cli_options.h"
#include "headless_platform.h"
#include "ini_settings_store.h"
#include "scan_command.h"
#include "text_codec.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::Command command;
    try {
        command = cli::parseCommandLine(arguments);
    } catch (const cli::UsageError& e) {
        std::cerr << "zettelwart: " << e.message << '\n';
        return 2;
    }
    switch (command.kind) {
    case cli::Command::Kind::Help: std::cout << cli::kHelpText; return 0;
    case cli::Command::Kind::Version: std::cout << "zettelwart " ZW_VERSION "\n"; return 0;
    case cli::Command::Kind::Scan: break;
    }
    const auto settingsPath = platform::RegistryFile::defaultPath();
    command.scan.settingsFile = text::toUtf8(settingsPath);
    command.scan.memoryLeftToExit = true;
    // Each of these three is built on the one before, so they must be declared in this order: the
    // scope ends first, the settings last.
    platform::IniSettingsStore settings{platform::RegistryFile(settingsPath)};
    platform::HeadlessPlatform headless(settings, std::cerr);
    platform::PlatformScope scope(headless);
    return cli::runScan(command.scan, std::cout, std::cerr, [&] { return headless.messagesShown(); });
}
