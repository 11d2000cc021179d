/*
 * Builds an OpenGL program from a shared header and two shader bodies and owns its id. Compile and
 * link failures become std::runtime_error carrying the driver's log. A current GL context is
 * needed throughout, including on destruction.
 */
#include "frontend/gl_program.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace bv::frontend {

namespace {

GLuint compile(GLenum kind, const std::string& header, const char* body) {
  GLuint shader = glCreateShader(kind);
  // GL joins the two strings into one source, header first; the null lengths mean that both are
  // null-terminated.
  const char* parts[] = {header.c_str(), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a valid string even when the driver reports no
    // log.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log.data());
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& header, const char* vertex, const char* fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, header, vertex);
  GLuint fs = compile(GL_FRAGMENT_SHADER, header, fragment);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are just marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws gets no destructor call, so the program is deleted by hand.
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    // Zeroing the source leaves one owner, so the id is not deleted twice.
    other.id_ = 0;
  }
  return *this;
}

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace bv::frontend
