/*
 * Lines written through ofLog are caught by a LogCapture, which keeps normal output and errors
 * apart, and compared with the expected text. The tests cover each level's prefix and stream,
 * printf formatting, and the threshold below which a line is dropped. A capture is set up with its
 * threshold before anything is logged.
 */
#include <gtest/gtest.h>
#include <string>

#include "LogCapture.h"
#include "ofLog.h"

namespace {

struct LineCase {
    ofLogLevel level;
    const char* line;
    bool toErrorStream;
};

TEST(Log, EachLevelHasItsConsoleFormAndStream) {
    const LineCase cases[] = {
        {OF_LOG_VERBOSE, "[verbose] x\n", false},    {OF_LOG_NOTICE, "[notice ] x\n", false},
        {OF_LOG_WARNING, "[warning] x\n", false},    {OF_LOG_ERROR, "[ error ] x\n", true},
        {OF_LOG_FATAL_ERROR, "[ fatal ] x\n", true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Verbose is the lowest threshold, so no level in the table is filtered out.
        LogCapture log(OF_LOG_VERBOSE);
        ofLog(c.level, "x");
        EXPECT_EQ(c.toErrorStream ? log.errors() : log.output(), c.line);
        // The other stream must stay empty, which catches a line written to both.
        EXPECT_EQ(c.toErrorStream ? log.output() : log.errors(), "");
    }
}

TEST(Log, FormatsLikePrintf) {
    LogCapture log;
    // %5.1f pads 12.34 to " 12.3", hence two spaces after the comma, and %% leaves a single
    // percent sign.
    ofLog(OF_LOG_WARNING, "%d segments of %s at %.2f, %5.1f%%", 3, "rim", 0.5, 12.34);
    // The argument holds a %d of its own, which must come out as text and not be formatted a
    // second time.
    ofLog(OF_LOG_NOTICE, "%s", "a %d that is not a format");
    EXPECT_EQ(log.output(), "[warning] 3 segments of rim at 0.50,  12.3%\n"
                            "[notice ] a %d that is not a format\n");
}

struct ThresholdCase {
    ofLogLevel threshold;
    ofLogLevel level;
    bool written;
};

TEST(Log, LinesBelowTheThresholdAreDropped) {
    const ThresholdCase cases[] = {
        {OF_LOG_NOTICE, OF_LOG_VERBOSE, false},
        {OF_LOG_NOTICE, OF_LOG_NOTICE, true},
        {OF_LOG_NOTICE, OF_LOG_ERROR, true},
        {OF_LOG_ERROR, OF_LOG_WARNING, false},
        {OF_LOG_ERROR, OF_LOG_ERROR, true},
        {OF_LOG_FATAL_ERROR, OF_LOG_ERROR, false},
        {OF_LOG_FATAL_ERROR, OF_LOG_FATAL_ERROR, true},
        // Silent is a threshold, not a level to write at.
        {OF_LOG_VERBOSE, OF_LOG_SILENT, false},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(std::string(ofGetLogLevelName(c.level)) + " at threshold " + ofGetLogLevelName(c.threshold));
        LogCapture log(c.threshold);
        ofLog(c.level, "x");
        // Counting the message with its newline leaves the level's prefix out of the match.
        EXPECT_EQ(log.count("x\n"), c.written ? 1 : 0);
    }
}

TEST(Log, SilentThresholdDropsEveryLevel) {
    LogCapture log(OF_LOG_SILENT);
    for (ofLogLevel level : {OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR}) {
        ofLog(level, "x");
    }
    EXPECT_EQ(log.output(), "");
    // Both streams are checked because error and fatal lines go to the second one.
    EXPECT_EQ(log.errors(), "");
}

} // namespace
