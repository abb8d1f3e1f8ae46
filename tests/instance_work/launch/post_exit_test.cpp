/*
 * Runs post-exit commands for real and compares what is told on standard error when the program
 * can't start, when it exits with a nonzero code and when waiting for it fails. The captured text
 * is the only result the tests look at.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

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

// With SIGCHLD ignored the system reaps the child itself, so the wait for it fails.
TEST(PostExit, AWaitThatFailsSaysSoOnStandardError) {
    struct sigaction ignored{}, before{};
    ignored.sa_handler = SIG_IGN;
    // The signal action belongs to the whole process. The old one is kept and put back before the
    // check, or later tests that wait for a child would fail as well.
    ASSERT_EQ(::sigaction(SIGCHLD, &ignored, &before), 0);
    platform::Command quick;
    quick.argv = {"/bin/sh", "-c", "exit 0"};
    testing::internal::CaptureStderr();
    launch::run_post_exit_command(quick);
    const std::string told = testing::internal::GetCapturedStderr();
    ::sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(told, "The post-exit command didn't run: No child processes (os error 10)\n");
}
