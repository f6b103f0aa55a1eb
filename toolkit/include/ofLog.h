#pragma once

#include <cstdio>

// Log levels, lowest first. Lines below the threshold set by ofSetLogLevel are dropped.
enum ofLogLevel {
    OF_LOG_VERBOSE = 0,
    OF_LOG_NOTICE = 1,
    OF_LOG_WARNING = 2,
    OF_LOG_ERROR = 3,
    OF_LOG_FATAL_ERROR = 4,
    OF_LOG_SILENT = 5, // as a threshold: nothing is written
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// Writes "[<level>] <text>\n", the level name padded to seven ("notice ", "warning", " error "),
// printf-style. Error and fatal error go to the error stream, the rest to the output stream.
void ofLog(ofLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The level's name as it appears between the brackets.
const char* ofGetLogLevelName(ofLogLevel level);

// Where log lines go; stdout and stderr until changed. Tests point them at memory streams.
void ofSetLogStreams(FILE* output, FILE* error);
