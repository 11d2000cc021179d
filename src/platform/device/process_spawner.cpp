/*
 * Starts a program with posix_spawnp and later collects its exit status without blocking. The
 * caller keeps each returned pid and passes the list to reapChildren, or ended children stay
 * behind as zombies.
 */
#include "platform/device/process_spawner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace bv::device {

SpawnResult spawnProcess(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return {false, -1, "no program given"};
  // These pointers borrow the strings in argv, and the closing null marks the end of the list for
  // posix_spawnp.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int status = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (status != 0) return {false, -1, argv.front() + ": " + std::strerror(status)};
  return {true, static_cast<int>(pid), {}};
}

void reapChildren(std::vector<int>& pids) {
  std::erase_if(pids, [](int pid) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    // A result of 0 means the child still runs, so its pid stays; ECHILD means there is nothing
    // left to collect, so it goes.
    return result == pid || (result < 0 && errno == ECHILD);
  });
}

}  // namespace bv::device
