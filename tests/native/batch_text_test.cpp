#include <gtest/gtest.h>

#include <string>

#include "finish/batch_text.h"

namespace {

using finish::SelfDeleteBatchText;

// The paths come in through variables and are quoted in every line; the
// deletion is retried a bounded number of times, a second apart.
TEST(SelfDeleteBatchText, NamesThePathsByVariableAndBoundsTheRetries) {
    EXPECT_EQ(SelfDeleteBatchText(true),
              "@echo off\r\n"
              "setlocal DisableDelayedExpansion\r\n"
              "set tries=60\r\n"
              ":uninst\r\n"
              "del \"%UninstallerExe%\"\r\n"
              "set /a tries-=1\r\n"
              "if exist \"%UninstallerExe%\" if %tries% gtr 0 ping -n 2 127.0.0.1 >nul\r\n"
              "if exist \"%UninstallerExe%\" if %tries% gtr 0 goto uninst\r\n"
              "rd \"%UninstallerFolder%\"\r\n"
              "del delme.bat\r\n");
}

TEST(SelfDeleteBatchText, NamesNoFolderWhenTheFolderStays) {
    const std::string text = SelfDeleteBatchText(false);
    EXPECT_NE(text.find("\r\nrd \"\"\r\ndel delme.bat\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("UninstallerFolder"), std::string::npos) << text;
}

}  // namespace
