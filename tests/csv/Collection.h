#pragma once
// A small catalogue in a fresh folder, made from CSV through the tool's
// import, for the commands that read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/ToolRun.h"
#include "support/TempFolder.h"

// Six movies on four tapes and none, with run times of every kind: two
// movies on tape "1", stars listed twice, a run time that reads as none.
extern const char* const SmallCollectionCsv;

class Collection : public ::testing::Test {
 protected:
  // Makes the pair in the test's folder from a CSV text.
  void Put(const std::string& csv) const;
  void SetUp() override { Put(SmallCollectionCsv); }

  TempFolder folder;
};
