#pragma once
// A linked GLSL ES program with its uniform locations looked up once by name.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace tb {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tb
