#pragma once
// The runtime's trace log. Lines go to every sink: the console, an optional file and an
// in-memory capture that tests and the script driver read. Safe to call from any thread:
// service continuations on worker threads write trace lines too.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // Console output is off by default so that tests stay quiet; the player turns it on.
  void setConsole(bool enabled);
  // Appends to the file; returns false (and logs an error) when it cannot be opened.
  bool openFile(const std::filesystem::path& path);
  using Sink = std::function<void(const LogLine&)>;
  // Extra sinks are called under the log's lock: they must not log themselves.
  void addSink(Sink sink);

  // While on, lines written on threads other than the caller's (the main thread) wait until
  // flushDeferred() instead of going out at once, so a run that waits for its background
  // work each frame puts them in the same place every time. Off by default.
  void deferOtherThreads(bool enabled);
  // Writes the waiting lines, in the order they were written. Main thread.
  void flushDeferred();

  // The capture keeps every line written since the last clear.
  std::vector<LogLine> captured() const;
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  size_t errorCount() const;
  void clearCapture();

 private:
  mutable std::mutex mutex_;
  bool console_ = false;
  std::FILE* file_ = nullptr;
  std::vector<Sink> sinks_;
  std::vector<LogLine> capture_;
  bool deferring_ = false;
  std::thread::id owner_;
  std::vector<LogLine> deferred_;

  void emit(LogLine line);  // under mutex_
};

}  // namespace bv
