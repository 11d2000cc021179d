#pragma once
// A linked shader program from vertex and fragment source (without the version line, which
// the window's context decides). Throws std::runtime_error with the driver's log on failure.

#include <string>

namespace bv::frontend {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const std::string& header, const char* vertex, const char* fragment);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  unsigned id() const { return id_; }
  int uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

}  // namespace bv::frontend
