/*
 * Checks that ParseJson accepts nesting of exactly kMaxJsonDepth and refuses deeper input with an
 * error line that names the source, whether or not the brackets are closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace tb::testing {
namespace {

// Nested(3) gives "[[[]]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTest, NestingIsLimitedSoNoReaderCanRunOutOfStack) {
    Log::SetQuiet(true);
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), "deep but fine"));
    const int errors = Log::ErrorCount();
    for (int depth : {kMaxJsonDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        EXPECT_FALSE(ParseJson(Nested(depth), "templates/Deep.json"));
        EXPECT_NE(Log::LastLine().find("templates/Deep.json: invalid JSON: nested deeper than"),
                  std::string::npos)
            << Log::LastLine();
    }
    EXPECT_FALSE(ParseJson(std::string(100000, '{'), "objects"));
    // One error per refused text: two depths in the loop and the unclosed braces.
    EXPECT_EQ(Log::ErrorCount(), errors + 3);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
