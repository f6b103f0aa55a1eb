#include "ofLog.h"

#include <cstdarg>
#include <string>

namespace {
ofLogLevel threshold = OF_LOG_NOTICE;
FILE* outputStream = nullptr; // null: stdout, looked up at call time
FILE* errorStream = nullptr;  // null: stderr
} // namespace

void ofSetLogLevel(ofLogLevel level) { threshold = level; }
ofLogLevel ofGetLogLevel() { return threshold; }

const char* ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice ";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return " error ";
    case OF_LOG_FATAL_ERROR: return " fatal ";
    case OF_LOG_SILENT: return "silent ";
    }
    return "unknown";
}

void ofSetLogStreams(FILE* output, FILE* error) {
    outputStream = output;
    errorStream = error;
}

void ofLog(ofLogLevel level, const char* format, ...) {
    if (level < threshold || level >= OF_LOG_SILENT) return;
    FILE* stream =
        level >= OF_LOG_ERROR ? (errorStream ? errorStream : stderr) : (outputStream ? outputStream : stdout);
    va_list args;
    va_start(args, format);
    char buffer[1024];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (length >= int(sizeof buffer)) { // rare: a long line, formatted again at its full size
        text.resize(size_t(length) + 1);
        va_start(args, format);
        std::vsnprintf(text.data(), text.size(), format, args);
        va_end(args);
        text.resize(size_t(length));
    } else if (length > 0) {
        text.assign(buffer, size_t(length));
    }
    // A message that brings its own newline gets no second one.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::fprintf(stream, "[%s] %s\n", ofGetLogLevelName(level), text.c_str());
    // Lines are rare; flushing each keeps them in order with the other stream and visible to a
    // reader of a pipe while the program runs.
    std::fflush(stream);
}
