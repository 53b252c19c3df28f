// The key reader: the code of every kind of key and mouse action, the
// pending scan code, and the timed wait on the virtual clock.

#include <gtest/gtest.h>

#include "screen/ScreenLayer.h"
#include "support/HeadlessBackend.h"

namespace {

// Queues events on a HeadlessBackend and reads them back through the Toolkit, either as codes from
// GetKeyCode or as the end of WaitKeyOrTimeout. Events may carry a time on the backend's virtual
// clock, so waits are checked to the millisecond without real delay. The console and the toolkit
// share one pending scan code: what ReadRawKey leaves behind, GetKeyCode takes next.
class Keys : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  ScreenLayer layer{backend};
  Toolkit& tk = layer.toolkit;
};

TEST_F(Keys, CodesOfKeysAndMouse) {
  struct Case {
    const char* keys;
    int code;
  };
  // Most extended keys give their scan code plus 128, as Down does with 80 + 128 = 208. Codes can
  // coincide: 130 is both the raw byte and the mouse moved left.
  const Case cases[] = {
      {"a", 'a'},           {"<Enter>", 13},       {"<Esc>", 27},          {"<BS>", 8},
      {"<Tab>", 9},         {"<C-c>", 3},          {"<#130>", 130},        {"<F1>", 187},
      {"<F10>", 196},       {"<Home>", 199},       {"<Up>", 200},          {"<PgUp>", 201},
      {"<Left>", 203},      {"<Right>", 205},      {"<End>", 207},         {"<Down>", 208},
      {"<PgDn>", 209},      {"<Ins>", 210},        {"<Del>", 211},         {"<S-Tab>", 143},
      {"<A-q>", 144},       {"<A-d>", 160},        {"<A-m>", 178},         {"<F11>", 139},
      {"<F12>", 140},       {"<LeftButton>", 133}, {"<RightButton>", 132}, {"<MouseUp>", 128},
      {"<MouseDown>", 129}, {"<MouseLeft>", 130},  {"<MouseRight>", 131},
  };
  for (const Case& c : cases) {
    backend.Type(c.keys);
    EXPECT_EQ(tk.GetKeyCode().code, c.code) << c.keys;
  }
}

// A typed character's byte comes with the flag, so that é (130) is never
// the pointer moved left, and ╗ (187) never F1.
TEST_F(Keys, TypedCharactersAreMarkedAsSuch) {
  backend.Type("é╗<#187>a€");
  // The declarators are evaluated from left to right, so the three reads match the order typed.
  // Only the raw byte 187 counts as F1; the typed ╗ has the same code but carries the flag.
  const KeyCode e = tk.GetKeyCode(), corner = tk.GetKeyCode(), f1 = tk.GetKeyCode();
  EXPECT_TRUE(e.typed && e.code == 130);
  EXPECT_TRUE(corner.typed && !corner.Is(KeyF1));
  EXPECT_TRUE(f1.Is(KeyF1));
  EXPECT_EQ(tk.GetKeyCode().code, 'a');
  const KeyCode refused = tk.GetKeyCode();
  EXPECT_TRUE(refused.typed && refused.code == 0);
}

TEST_F(Keys, APasteIsDroppedWholeByTheKeyReader) {
  backend.Type("<Paste>dy</Paste>n");
  EXPECT_EQ(tk.GetKeyCode().code, 'n');
  EXPECT_EQ(backend.EventsLeft(), 0U);
}

// Presses of a button within 200 ms of its code count into it, as the
// driver's count after the reader's pause does: a double click is one code.
TEST_F(Keys, ADoubleClickGivesOneCode) {
  using K = InputEvent::Kind;
  // The press at 1000 absorbs those at 1150 and 1200, the latter exactly 200 ms on, and the z
  // between them stays queued. The press at 1250 is too late and gives a code of its own.
  backend.Push(InputEvent::Mouse(K::LeftButton), 1000)
      .Push(InputEvent::Mouse(K::LeftButton), 1150)
      .Push(InputEvent::Char('z'), 1160)
      .Push(InputEvent::Mouse(K::LeftButton), 1200)
      .Push(InputEvent::Mouse(K::RightButton), 1210)
      .Push(InputEvent::Mouse(K::LeftButton), 1250);
  EXPECT_EQ(tk.GetKeyCode().code, Key::LeftButton);
  EXPECT_EQ(tk.GetKeyCode().code, 'z');
  EXPECT_EQ(tk.GetKeyCode().code, Key::RightButton);
  EXPECT_EQ(tk.GetKeyCode().code, Key::LeftButton);
  EXPECT_EQ(backend.EventsLeft(), 0U);
}

TEST_F(Keys, ExtendedKeysWithoutACodeAreSkipped) {
  for (const int scan : {1, 14, 26, 29, 39, 43, 51, 58, 69, 70, 74, 76, 78, 141, 200})
    backend.Push(InputEvent::Extended(static_cast<std::uint8_t>(scan)));
  // Scan code 128 gives 134, not 256, so the plus 128 rule does not hold here.
  backend.Push(InputEvent::Extended(128)).Type("z");
  EXPECT_EQ(tk.GetKeyCode().code, 134);
  EXPECT_EQ(tk.GetKeyCode().code, 'z');
}

TEST_F(Keys, AMoveDownAndRightAtOnceGivesDown) {
  // The vertical part wins: the first move gives 129 and not 131, the second 128 and not 130. A
  // move of zero gives no code, so the next read reaches k.
  backend.Push(InputEvent::Move(1, 1)).Push(InputEvent::Move(-2, -1)).Push(InputEvent::Move(0, 0));
  backend.Type("k");
  EXPECT_EQ(tk.GetKeyCode().code, 129);
  EXPECT_EQ(tk.GetKeyCode().code, 128);
  EXPECT_EQ(tk.GetKeyCode().code, 'k');
}

TEST_F(Keys, APendingScanCodeIsTheNextKeyAsAPlainCharacter) {
  backend.Type("<Down><F1>");
  EXPECT_EQ(layer.console.ReadRawKey(), 0);
  // Down's scan code 80 is the letter P and F1's 59 is the semicolon; once the zero has been read,
  // 128 is no longer added.
  EXPECT_EQ(tk.GetKeyCode().code, 'P');
  EXPECT_EQ(layer.console.ReadRawKey(), 0);
  EXPECT_EQ(tk.GetKeyCode().code, ';');
}

TEST_F(Keys, WaitWithoutAKeyLastsAllItsSteps) {
  tk.WaitKeyOrTimeout(3500);
  // The numbers fit whole steps of 200 ms: 3500 holds 17 of them, which make 3400, and 199 holds
  // none, so that call returns without moving the clock.
  EXPECT_EQ(backend.NowMs(), 3400);
  const std::int64_t before = backend.NowMs();
  tk.WaitKeyOrTimeout(199);
  EXPECT_EQ(backend.NowMs(), before);
}

TEST_F(Keys, AKeyEndsTheWaitAtOnceAndIsConsumed) {
  backend.Push(InputEvent::Char('x'), 1000).Type("y");
  tk.WaitKeyOrTimeout(3500);
  EXPECT_EQ(backend.NowMs(), 1000);
  EXPECT_EQ(tk.GetKeyCode().code, 'y');
}

TEST_F(Keys, TheMouseAndAPasteDoNotEndTheWait) {
  backend.Push(InputEvent::Mouse(InputEvent::Kind::LeftButton), 500)
      .Push(InputEvent::Move(0, 1), 600)
      .Push(InputEvent::Typed('a', true), 700);
  tk.WaitKeyOrTimeout(3500);
  EXPECT_EQ(backend.NowMs(), 3400);
}

TEST_F(Keys, AnUnmappedExtendedKeyKeepsTheWaitUntilAMappedOne) {
  // The key without a code at 300 does not end the wait, yet the time limit no longer applies
  // after it: the wait runs past 3400 until q arrives at 5000 and is consumed.
  backend.Push(InputEvent::Extended(1), 300).Push(InputEvent::Char('q'), 5000);
  tk.WaitKeyOrTimeout(3500);
  EXPECT_EQ(backend.NowMs(), 5000);
  EXPECT_EQ(backend.EventsLeft(), 0U);
}

}  // namespace
