// An error's kind travels with it, apart from its sentence.

#include <cerrno>

#include <gtest/gtest.h>

#include "base/error.hpp"

namespace {

// Sends an error through TORVANE_TRY_ASSIGN, which leaves the function early when inner holds a
// failure, so the test sees what survives that route.
base::Result<int> passed_on(base::Result<int> inner) {
    TORVANE_TRY_ASSIGN(auto value, inner);
    return value;
}

TEST(ErrorKind, ComesFromTheSystemCodeOrIsGivenAndSurvivesRewording) {
    struct Case {
        base::Error error;
        base::ErrorKind kind;
        int os_code, http_status;
    };
    // The system code decides the kind when none is given: ENOENT means NotFound and EFBIG
    // TooLarge, while EACCES has no kind of its own and stays Other. LockBusy is given outright
    // and keeps its code beside it. A number that does not apply is 0.
    const Case cases[] = {
        {base::file_error("a", ENOENT), base::ErrorKind::NotFound, ENOENT, 0},
        {base::Error("big", EFBIG), base::ErrorKind::TooLarge, EFBIG, 0},
        {base::file_error("a", EACCES), base::ErrorKind::Other, EACCES, 0},
        {base::Error("plain"), base::ErrorKind::Other, 0, 0},
        {base::Error(base::ErrorKind::LockBusy, "held", EWOULDBLOCK), base::ErrorKind::LockBusy, EWOULDBLOCK, 0},
        {base::Error::http(404, "x answered 404"), base::ErrorKind::HttpStatus, 0, 404},
    };
    for (const auto& c : cases) {
        const auto reworded = c.error.with_message("In other words: " + c.error.message());
        const auto passed = passed_on(base::fail(reworded));
        ASSERT_FALSE(passed);
        // The original, the reworded and the passed-on error must agree in all but their sentence.
        for (const auto& e : {c.error, reworded, passed.error()}) {
            EXPECT_EQ(e.kind(), c.kind) << e.message();
            EXPECT_EQ(e.os_code(), c.os_code) << e.message();
            EXPECT_EQ(e.http_status(), c.http_status) << e.message();
            EXPECT_EQ(e.not_found(), c.kind == base::ErrorKind::NotFound) << e.message();
        }
        EXPECT_EQ(reworded.message(), "In other words: " + c.error.message());
    }
}

}  // namespace
