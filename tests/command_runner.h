// Runs a program as a user runs it from a shell, capturing its output.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// `command` is shell text (it may hold a pipe); its standard error goes to
// a file of this test process, as ctest runs the cases side by side.
inline CommandResult RunCommand(const std::string& command) {
  const std::string errorPath =
      testing::TempDir() + "karvento-stderr-" + std::to_string(getpid());
  CommandResult result;
  FILE* pipe = popen((command + " 2>" + errorPath).c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, read);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = ReadAll(errorPath);
  return result;
}
