#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ofLog.h"

// Sends the toolkit's log lines to memory for the life of the object, and restores the console
// streams and the log level afterwards.
class LogCapture {
  public:
    explicit LogCapture(ofLogLevel level = OF_LOG_VERBOSE) : previousLevel(ofGetLogLevel()) {
        out = open_memstream(&outData, &outSize);
        err = open_memstream(&errData, &errSize);
        ofSetLogStreams(out, err);
        ofSetLogLevel(level);
    }
    ~LogCapture() {
        ofSetLogStreams(nullptr, nullptr);
        ofSetLogLevel(previousLevel);
        std::fclose(out);
        std::fclose(err);
        std::free(outData);
        std::free(errData);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string output() {
        std::fflush(out);
        return std::string(outData, outSize);
    }
    std::string errors() {
        std::fflush(err);
        return std::string(errData, errSize);
    }
    // Both streams, and forget what was captured so far.
    void clear() {
        std::fflush(out);
        std::fflush(err);
        std::rewind(out);
        std::rewind(err);
        outSize = errSize = 0;
    }
    // How many times text occurs in the output and error streams together.
    int count(const std::string& text) {
        const std::string all = output() + errors();
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
        return n;
    }

  private:
    ofLogLevel previousLevel;
    FILE* out;
    FILE* err;
    char* outData = nullptr;
    size_t outSize = 0;
    char* errData = nullptr;
    size_t errSize = 0;
};
