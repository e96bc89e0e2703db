/*
 * Compiles and links a vertex and fragment shader pair into one program and remembers its uniform
 * locations. Build has to succeed before Uniform or Use makes sense, and all of it, the destructor
 * included, needs the GL context current.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace tb {
namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty driver log still reads as a valid string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " +
                   log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Checked only after both compiled, so errors in both shaders reach the log in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        Log::Error("shader " + name + " (link): " + log.data());
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A missing name is cached as -1, which glUniform calls silently ignore.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace tb
