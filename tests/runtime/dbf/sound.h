// Every test that changes a table ends by running the integrity check on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/dbf/check.h"

inline void expect_sound(const std::string& path) {
  std::string all;
  for (const auto& p : runtime::dbf::check_table(path)) all += p + "\n";
  EXPECT_EQ(all, "") << path;
}
