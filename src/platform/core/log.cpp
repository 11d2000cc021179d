/*
 * Sends each line to the console, the file, the extra sinks and the capture, all through emit().
 * One mutex guards the settings, the capture and the queue of deferred lines. While deferring is
 * on, lines from threads other than the owner wait in that queue until a flush or the destructor
 * emits them.
 */
#include "platform/core/log.h"

#include <iostream>

namespace bv {

namespace {
const char* prefixOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return "";
}
}  // namespace

Log::Log() = default;

Log::~Log() {
  // Waiting lines go out before the file closes, so they still reach it.
  for (LogLine& line : deferred_) emit(std::move(line));
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  LogLine line{level, std::string(text)};
  // The owner's lines are emitted at once and can therefore come before worker lines written
  // earlier.
  if (deferring_ && std::this_thread::get_id() != owner_) {
    deferred_.push_back(std::move(line));
    return;
  }
  emit(std::move(line));
}

void Log::deferOtherThreads(bool enabled) {
  // Must run before the lock is taken: flushDeferred() locks the same mutex, which is not
  // recursive.
  if (!enabled) flushDeferred();
  std::lock_guard lock(mutex_);
  deferring_ = enabled;
  owner_ = std::this_thread::get_id();
}

void Log::flushDeferred() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> lines;
  lines.swap(deferred_);
  for (LogLine& line : lines) emit(std::move(line));
}

void Log::emit(LogLine line) {
  if (console_) {
    auto& stream = line.level == LogLevel::Info ? std::cout : std::cerr;
    stream << prefixOf(line.level) << line.text << '\n';
  }
  if (file_) {
    std::fprintf(file_, "%s%s\n", prefixOf(line.level), line.text.c_str());
    // Flushed after each line, so lines already written survive a crash of the process.
    std::fflush(file_);
  }
  for (auto& sink : sinks_) sink(line);
  // Comes last because the move empties the line that the outputs above still read.
  capture_.push_back(std::move(line));
}

void Log::setConsole(bool enabled) {
  std::lock_guard lock(mutex_);
  console_ = enabled;
}

bool Log::openFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    // Logged before locking, since error() takes the mutex itself; a file opened earlier stays in
    // use.
    error("Log: cannot open log file " + path.string());
    return false;
  }
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = file;
  return true;
}

void Log::addSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

std::vector<LogLine> Log::captured() const {
  std::lock_guard lock(mutex_);
  return capture_;
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Log::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& line : capture_) {
    // Counts lines, not occurrences: "a a" adds 1 for "a". Deferred lines are not counted until
    // they are emitted.
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

size_t Log::errorCount() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& line : capture_) n += line.level == LogLevel::Error ? 1 : 0;
  return n;
}

void Log::clearCapture() {
  std::lock_guard lock(mutex_);
  capture_.clear();
}

}  // namespace bv
