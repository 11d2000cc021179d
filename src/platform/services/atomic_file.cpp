/*
 * Wraps the data-file helpers for the services, collecting each call's notice and handing it to
 * the trace callback when one is set.
 */
#include "platform/services/atomic_file.h"

#include "platform/core/data_file.h"

namespace bv::services {

namespace {

void traceNotice(const FileTrace& trace, const std::string& notice) {
  if (trace && !notice.empty()) trace(notice);
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view contents, const FileTrace& trace) {
  std::string notice;
  std::string error = replaceDataFile(path, contents, notice);
  // Passed on whether or not the replacement succeeded.
  traceNotice(trace, notice);
  return error;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, const FileTrace& trace) {
  std::string notice;
  std::string error;
  setAsidePlanted(path, notice, error);
  traceNotice(trace, notice);
  return readDataFile(path, kMaxWholeFileBytes);
}

}  // namespace bv::services
