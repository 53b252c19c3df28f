// Extended keys the key reader gives no code for (Ctrl-Up and the like),
// as a terminal sends them: each still reaches the program as a key. The
// title stays up for the key after it, "Press Any Key" ends, a yes/no
// question is answered no, and in a field it changes nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TmuxSession.h"

namespace {

struct UnmappedKey {
  const char* name;
  const char* tmuxKey;
};

void PrintTo(const UnmappedKey& k, std::ostream* out) { *out << k.name; }

class UnmappedKeys : public ::testing::TestWithParam<UnmappedKey> {};

TEST_P(UnmappedKeys, KeepTheTitleEndAnyKeyAnswerNoAndLeaveAFieldAlone) {
  const std::string key = GetParam().tmuxKey;
  TmuxSession session;
  ASSERT_TRUE(session.WaitForText("Cassadex"));
  session.Keys({key});
  // Well past the title's 3.4 s: only the next key ends it.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_EQ(session.Screen().find("Version 1.0b"), std::string::npos);
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));

  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Bytes("He");
  session.Keys({key});
  session.Bytes("at");
  ASSERT_TRUE(session.WaitForText("Name ? Heat\u00b7"));
  for (int field = 1; field <= 9; ++field) session.Bytes("\r");
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({key});
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Screen().find("Press Any Key") == std::string::npos; },
                        "the prompt ended"));
  // Its scan code, pending, was refused by the next field.
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  LeaveEntering(session);

  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({key});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(session.Folder() / "vcr.dat").substr(0, RecordBytes), Record({}));
}

INSTANTIATE_TEST_SUITE_P(Keys, UnmappedKeys,
                         ::testing::Values(UnmappedKey{"CtrlUp", "C-Up"},
                                           UnmappedKey{"CtrlDown", "C-Down"},
                                           UnmappedKey{"CtrlDel", "C-DC"},
                                           UnmappedKey{"AltUp", "M-Up"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
