#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Runs a program as a user would from a terminal, its output collected.
// One function with a body per platform; the tests see only this.
namespace support {

struct ProcessOptions {
  // Standard input: these bytes through a pipe, or the null device when unset.
  std::optional<std::string> input;
  // Where the program starts; empty for this process's own folder.
  std::filesystem::path workingDirectory;
  // Variables set for the program on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
};

struct ProcessResult {
  // The exit code; -1 when the program was ended by a signal or never started.
  int exitCode = -1;
  std::string out, err;
};

// program is a path, or a name looked up in PATH. A program that cannot be
// started gives exit code -1 and the reason in err.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

}  // namespace support
