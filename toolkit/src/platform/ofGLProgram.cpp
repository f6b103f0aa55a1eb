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

// One stage, its compile asked for.
GLuint startStage(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A program of its two stages, its link asked for; the stages stay attached until checked.
GLuint startProgram(const ofShaderSources& sources, const std::vector<const char*>& attributes, GLuint* stages) {
    stages[0] = startStage(GL_VERTEX_SHADER, sources.vertex);
    stages[1] = startStage(GL_FRAGMENT_SHADER, sources.fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, stages[0]);
    glAttachShader(program, stages[1]);
    for (size_t i = 0; i < attributes.size(); ++i) glBindAttribLocation(program, GLuint(i), attributes[i]);
    glLinkProgram(program);
    return program;
}

// Whether a started program built, or a fatal line with the first stage that failed and GL's log.
bool programBuilt(GLuint program, const GLuint* stages) {
    const char* names[2] = {"vertex", "fragment"};
    for (int i = 0; i < 2; ++i) {
        GLint ok = GL_FALSE;
        glGetShaderiv(stages[i], GL_COMPILE_STATUS, &ok);
        if (ok) continue;
        ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the %s shader does not compile: %s", names[i],
              infoLog(stages[i], false).c_str());
        return false;
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the shader program does not link: %s", infoLog(program, true).c_str());
    return false;
}

// Detached and deleted: a linked program keeps what it needs of its stages.
void freeStages(ofGLPrograms& programs) {
    for (int i = 0; i < 4; ++i) {
        if (!programs.stages[i]) continue;
        glDetachShader(i < 2 ? programs.exact : programs.round, programs.stages[i]);
        glDeleteShader(programs.stages[i]);
        programs.stages[i] = 0;
    }
}
} // namespace

ofGLPrograms ofStartGLPrograms(const ofShaderSources& sources, const std::vector<const char*>& attributes) {
    ofGLPrograms programs;
    programs.exact = startProgram(sources, attributes, programs.stages);
    programs.round = startProgram({sources.vertex, withDefine(sources.fragment, "OF_ROUND_CIRCLES")}, attributes,
                                  programs.stages + 2);
    return programs;
}

bool ofCheckGLPrograms(ofGLPrograms& programs) {
    // The round program differs by a define alone: where the exact one fails, its line is the one to read.
    const bool built =
        programBuilt(programs.exact, programs.stages) && programBuilt(programs.round, programs.stages + 2);
    freeStages(programs);
    programs.checked = built;
    return built;
}

void ofDeleteGLPrograms(ofGLPrograms& programs) {
    freeStages(programs);
    if (programs.exact) glDeleteProgram(programs.exact);
    if (programs.round) glDeleteProgram(programs.round);
    programs = {};
}
