#include "ofGLProgram.h"

#include <algorithm>

#include "ofLog.h"
#include "platform/ofGL.h"

namespace {
// The source with a macro defined, after its #version line, which must come first.
std::string withDefine(const std::string& source, const char* name) {
    const std::string define = std::string("#define ") + name + "\n";
    const size_t version = source.rfind("#version", 0) == 0 ? source.find('\n') : std::string::npos;
    if (version == std::string::npos) return define + source;
    return source.substr(0, version + 1) + define + source.substr(version + 1);
}

// What GL said about a shader or program that failed.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, GLsizei(log.size()), &written, log.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(log.size()), &written, log.data());
    }
    log.resize(size_t(written));
    return log.empty() ? "GL gave no log" : log;
}

// One stage of the program, or 0 after a fatal line with the stage's name and GL's log.
GLuint compileStage(GLenum kind, const char* stage, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the %s shader does not compile: %s", stage,
          infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

// The linked program, or 0 after a fatal line. The stages are freed once linked: the program keeps
// what it needs of them, and deleting it at detach is then all there is to release.
GLuint buildProgram(const ofShaderSources& sources, const std::vector<const char*>& attributes) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, "vertex", sources.vertex);
    const GLuint fragment = vertex ? compileStage(GL_FRAGMENT_SHADER, "fragment", sources.fragment) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (size_t i = 0; i < attributes.size(); ++i) glBindAttribLocation(program, GLuint(i), attributes[i]);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the shader program does not link: %s", infoLog(program, true).c_str());
    glDeleteProgram(program);
    return 0;
}
} // namespace

ofGLPrograms ofBuildGLPrograms(const ofShaderSources& sources, const std::vector<const char*>& attributes) {
    ofGLPrograms programs;
    programs.exact = buildProgram(sources, attributes);
    if (!programs.exact) return programs;
    programs.round = buildProgram({sources.vertex, withDefine(sources.fragment, "OF_ROUND_CIRCLES")}, attributes);
    if (!programs.round) ofDeleteGLPrograms(programs);
    return programs;
}

void ofDeleteGLPrograms(ofGLPrograms& programs) {
    if (programs.exact) glDeleteProgram(programs.exact);
    if (programs.round) glDeleteProgram(programs.round);
    programs = {};
}
