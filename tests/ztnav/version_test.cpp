// The version: the header's macros agree with each other and with the
// project version the build was configured with (ZTNAV_PROJECT_VERSION), and
// the library reports the version of the headers it was built from.
#include <gtest/gtest.h>

#include <string>

#include "ztnav/ztnav.h"

namespace {

TEST(Version, MacrosSpellTheProjectVersion)
{
    const std::string parts = std::to_string(ZTNAV_VERSION_MAJOR) + "." +
                              std::to_string(ZTNAV_VERSION_MINOR) + "." +
                              std::to_string(ZTNAV_VERSION_PATCH);
    EXPECT_EQ(parts, ZTNAV_VERSION_STRING);
    EXPECT_EQ(parts, ZTNAV_PROJECT_VERSION);
    EXPECT_EQ(ZTNAV_VERSION,
              ZTNAV_VERSION_MAJOR * 10000 + ZTNAV_VERSION_MINOR * 100 + ZTNAV_VERSION_PATCH);
    // Two digits per part keep the single number ordered like the versions.
    EXPECT_LT(ZTNAV_VERSION_MINOR, 100);
    EXPECT_LT(ZTNAV_VERSION_PATCH, 100);
}

TEST(Version, TheLibraryReportsTheVersionOfItsHeaders)
{
    EXPECT_EQ(ZtNvGetVersion(), ZTNAV_VERSION);
    ASSERT_NE(ZtNvGetVersionString(), nullptr);
    EXPECT_STREQ(ZtNvGetVersionString(), ZTNAV_VERSION_STRING);
    // The same static string at every call.
    EXPECT_EQ(ZtNvGetVersionString(), ZtNvGetVersionString());
}

}  // namespace
