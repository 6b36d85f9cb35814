#pragma once
// A temporary folder that stands in as the home folder while a test runs, on an English desktop
// (the shell's words are the desktop's; a test of the Czech ones pins that desktop itself).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/PinnedDesktop.h"

class TempHome : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shelltest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    if (const char* home = getenv("HOME")) SavedHome = home;
    setenv("HOME", Root.c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", SavedHome.c_str(), 1);
    std::string command = "rm -rf '" + Root + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  String Path(const std::string& relative = "") const {
    return Utf8ToString(relative.empty() ? Root : Root + "/" + relative);
  }
  void MakeFile(const std::string& relative, size_t size) const {
    std::ofstream(Root + "/" + relative) << std::string(size, 'x');
  }
  void MakeDir(const std::string& relative) const { ASSERT_TRUE(CreateDir(Path(relative))); }

  std::string Root;
  std::string SavedHome;
  const kes_test::TPinnedDesktop English;
};
