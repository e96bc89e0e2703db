// The sanitizer build's leak check at exit, against a fault of the runtime itself: a dynamic TLS
// block that malloc placed 16 bytes into a page made the check's tracer crash after every test had
// passed (see platform/window/SanitizerOptions.cpp).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(LeakCheck, SurvivesALoadedLibrarysThreadLocalsAtEveryPlaceInAPage) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "no leak check in this build";
#endif
    const std::string command = std::string(TB_TLS_PAGE_EDGE) + " " + TB_TLS_LOCALS + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) output += line;
    int status = pclose(pipe);

    EXPECT_NE(output.find("\n16 "), std::string::npos) << "no block landed 16 bytes into a page:\n" << output;
    EXPECT_EQ(output.find("Tracer caught signal"), std::string::npos) << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

}  // namespace
