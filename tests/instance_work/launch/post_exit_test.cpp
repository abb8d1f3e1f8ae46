#include <gtest/gtest.h>

#include "launch/post_exit.hpp"

TEST(PostExit, AProgramThatCannotStartSaysSoOnStandardError) {
    platform::Command missing;
    missing.argv = {"/nonexistent/post-exit"};
    testing::internal::CaptureStderr();
    launch::run_post_exit_command(missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The post-exit command didn't run: No such file or directory (os error 2)\n");
    platform::Command failing;
    failing.argv = {"/bin/sh", "-c", "exit 3"};
    testing::internal::CaptureStderr();
    launch::run_post_exit_command(failing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The post-exit command failed (exit code: 3).\n");
}
