#pragma once

// Starting a helper program (the system's address opener) without a shell: the argument
// vector goes to the program exactly as given.

#include <functional>
#include <string>
#include <vector>

namespace bv::device {

struct SpawnResult {
  bool started = false;
  int pid = -1;       // the child, when started
  std::string error;  // why not, otherwise
};

// Starts argv[0] (looked up in PATH) with argv and returns at once.
using Spawner = std::function<SpawnResult(const std::vector<std::string>& argv)>;

// posix_spawnp; stdin of the child is /dev/null.
[[nodiscard]] SpawnResult spawnProcess(const std::vector<std::string>& argv);

// Collects children that have ended, without waiting for the others.
void reapChildren(std::vector<int>& pids);

}  // namespace bv::device
