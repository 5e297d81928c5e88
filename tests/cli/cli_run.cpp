/*
 * Starts a program as a child process, waits for it and hands back its exit code and output. The
 * output travels through two temporary files: runProgram points the child's standard output and
 * error at them, and runCli reads them back and deletes them once the child has ended. The child
 * gets an empty standard input, so it cannot wait for typing.
 */
#include "cli_run.h"

#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

int runProgram(std::vector<std::string> words, const std::string& outPath, const std::string& errPath) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    // Taking `words` by value gives the writable characters argv asks for.
    for (auto& a : words) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // Stays -1 when the program could not be started, which no exit status of a child can equal.
    int exitCode = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by signal 9 gives 128 + 9 = 137.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return exitCode;
}

CliResult runCli(const std::vector<std::string>& arguments) {
    // The process number keeps test programs running side by side apart. Calls within one process
    // share the same two files, so they must follow one another.
    const auto base = std::filesystem::temp_directory_path() / ("zw-cli-" + std::to_string(::getpid()));
    const std::string outPath = base.string() + ".out", errPath = base.string() + ".err";
    std::vector<std::string> all{ZW_CLI_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    CliResult result;
    result.exitCode = runProgram(std::move(all), outPath, errPath);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}
