/*
 * Drives the program with tmux keys and, before going on, waits for text that shows the next
 * screen is up, so that keys do not arrive early. The steps keep no state of their own: each
 * counts on the session standing at the screen it starts from. PickMovie joins FindMovies and
 * ChooseSlot, and TypeIntoComment builds on it. A screen that does not come is a fatal failure,
 * which returns from that step alone and not from its caller.
 */
#include "journeys/MenuSteps.h"

void FindMovies(TmuxSession& session, const std::string& piece) {
  ASSERT_TRUE(session.WaitForText("What is the Movie ?"));
  session.Keys({"-l", piece});
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Which one ?"));
}

void ChooseSlot(TmuxSession& session, int slot) {
  session.Keys({"-l", std::to_string(slot)});
  session.Keys({"Enter"});
}

void PickMovie(TmuxSession& session, const std::string& piece, int slot) {
  FindMovies(session, piece);
  // Without this check the slot's digits would be typed into whatever screen is up after a failed
  // search.
  if (!::testing::Test::HasFatalFailure()) ChooseSlot(session, slot);
}

void TypeIntoComment(TmuxSession& session, const std::string& piece, int slot,
                     const std::string& text) {
  session.Keys({"u"});
  PickMovie(session, piece, slot);
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"d"});
  ASSERT_TRUE(session.WaitForText("What is the Comment ?"));
  session.Keys({"-l", text});
}

void LeaveSearch(TmuxSession& session, const char* next) {
  ASSERT_TRUE(session.WaitForText("What is the Movie ?"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText(next));
}

void StartPrintingAll(TmuxSession& session) {
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want to Print ALL movies ?"));
  session.Keys({"y"});
  // The cleared screen has no text of its own to wait for, so the question's disappearance is the
  // sign.
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Screen().find("Print ALL") == std::string::npos; },
                        "the cleared screen"));
}

void PrintAll(TmuxSession& session, const char* formFeed) {
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want to Print ALL movies ?"));
  session.Keys({"y"});
  ASSERT_TRUE(session.WaitForText("Do you want a Form Feed ?"));
  session.Keys({formFeed});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
}

void LeaveEntering(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
}

void ExitSaving(TmuxSession& session) {
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
}
