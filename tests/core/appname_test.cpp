/*
 * Checks that the program gives Dorvex.exe as its executable name.
 */
#include "core/appname.h"

#include <gtest/gtest.h>

TEST(AppName, ExecutableName) {
    EXPECT_EQ(dx::appExeName(), QStringLiteral("Dorvex.exe"));
}
