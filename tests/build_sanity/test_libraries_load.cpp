/*
 * Checks that the pelra and quenta library wrappers each hold a non-null handle.
 */
#include <gtest/gtest.h>

#include "dl_lib.h"

TEST(Libraries, BothLoadWithDlopen) {
    EXPECT_NE(orvo_test::pelra().handle(), nullptr);
    EXPECT_NE(orvo_test::quenta().handle(), nullptr);
}
