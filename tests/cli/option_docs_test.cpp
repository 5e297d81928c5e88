// Every option of the scanner is in its --help, its man page and its bash completion.
#include "cli_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reads from the source folder set at build time, so the working directory does not matter. A file
// that cannot be opened gives an empty text, and the searches in it then fail the test.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZW_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OptionDocs, EveryOptionIsListedEverywhere) {
    const std::string help = runCli({"--help"}).out;
    // The man page writes a minus as \-.
    std::string manual = sourceFile("packaging/zettelwart.1");
    // Drops only the backslash and searches on from the same place, where the minus now stands.
    // "\-\-word" becomes "-\-word" and then "--word", the spelling the options are looked up by.
    for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at)) manual.erase(at, 1);
    const std::string completion = sourceFile("packaging/zettelwart.bash");
    for (const char* option : {"--word", "--ignore-case", "--case-sensitive", "--format", "--output", "--sort",
                               "--descending", "--exclude", "--write-baseline", "--baseline", "--fail-on-todos",
                               "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
        EXPECT_NE(manual.find(option), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
    // Format names are looked for in the help and the completion only; the man page is checked for
    // options alone.
    for (const char* format : {"text", "json", "tsv", "grep", "sarif", "github"}) {
        EXPECT_NE(help.find(format), std::string::npos) << format;
        EXPECT_NE(completion.find(format), std::string::npos) << format;
    }
}

}  // namespace
