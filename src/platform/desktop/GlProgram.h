#pragma once

#include <string_view>

namespace platform::desktop {

// A linked GLSL program; it deletes itself. Compile and link errors are logged with the
// program's name and leave it invalid (drawing with it draws nothing).
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    unsigned id() const { return id_; }
    void use() const;
    // -1 when the program has no such active uniform.
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

} // namespace platform::desktop
