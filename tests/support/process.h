#pragma once

#include <string>
#include <vector>

// Starting a program from a test the same way on Linux and Windows, without a
// shell: arguments are passed as they are, whatever spaces or Chinese they hold.
namespace support {

struct Run {
  std::vector<std::string> arguments;  // the program first
  std::string input;                   // a file for standard input; "" for none
  std::string output;                  // files for its output and errors; "" discards
  std::string errors;
  std::string folder;                  // where it runs; "" for here
};

// The program's exit status; -1 when it could not be started or did not end
// by itself (a signal).
int Start(const Run& run);

// This process's id, for names of its own.
int ProcessId();

// UTF-8 text as GB18030, as a spreadsheet on Chinese Windows saves it.
std::string ToGb18030(const std::string& utf8);

}  // namespace support
