// Catalogue files that no run of the program wrote, in a real terminal:
// every byte value in names and fields (Esc, bell, line ends, the C1
// range), length bytes of 255, a full catalogue, a count that reaches over
// blank records. The program shows, searches, lists, prints and saves them;
// the terminal shows each byte as its glyph and never receives one as a
// control; the printer and the files get every byte unchanged.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TerminalOutput.h"
#include "journeys/TmuxSession.h"
#include "screen/Cp437.h"

namespace {

// Names that a terminal would obey as controls: a new window title, a
// cleared screen, C1 controls, the line-drawing set, a full reset.
// clang-format off
// Each string is one name, split where a hex escape ends.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const Fields Markers[] = {
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split where an escape would run on
    {"PWNED \x1b]0;PWNED\x07 title", "\x1b[2J", "\x9b" "2J", "\x1b[H\x1b[2J\x1b[3J",
     "\x1b" "c reset", "\x9d" "0;PWNED\x9c", "\x0e\x1b(0lqk", "\r\n\b\t", "\x18\x1a\x7f\x0c"},
    {"PWNED \x1b[2J\x1b[H cleared", "\x07\x07\x07", "\x90q\x9c", "\x1b[?1049l\x1b[?25h", "\x05"},
    {"PWNED \x9b" "31m C1 \x9b" "2J", "\x85\x8d\x8e\x8f", "\x84", "\x1b[6n\x1b[c\x1bZ"},
    {"PWNED \x1b(0\x0e lines \x0f\x1b(B", "\x1bP+q\x1b\\", "\x1b_", "\x1b]52;c;UFdORUQ=\x07"},
    {"PWNED \x1b" "c\x0c\x18\x1a\x05 reset", "\x1b#8", "\x1b[r", "\x1b[1;9999r"},
};
// NOLINTEND(bugprone-suspicious-missing-comma)
// clang-format on
constexpr int FirstMarker = 8;  // slots 1..7 hold every byte
constexpr int ShownSlot = FirstMarker, ChangedSlot = FirstMarker + 1, DeletedSlot = FirstMarker + 2;

// Slot `slot`'s fields run through the bytes from (slot - 1) * 40 on, so
// that the names of slots 1..7 hold every byte; with bigLengths every
// length byte is 255.
std::string EveryByteRecord(int slot, bool bigLengths) {
  std::string record;
  int next = (slot - 1) * 40;
  for (const int width : FieldWidths) {
    record += static_cast<char>(bigLengths ? 255 : width);
    for (int i = 0; i < width; ++i) record += static_cast<char>(next++ % 256);
  }
  return record;
}

// Any bytes at all: lengths of 0..255, spare bytes of any value.
std::string ScrambledRecord(std::uint32_t& x) {
  std::string record;
  while (record.size() < RecordBytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    record += static_cast<char>(x >> 24);
  }
  return record;
}

struct HostileCase {
  const char* name;
  int filled;  // the records that are not blank
  const char* locale;
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::string HostileRecords(int filled) {
  std::string records;
  for (int slot = 1; slot < FirstMarker; ++slot) records += EveryByteRecord(slot, false);
  for (const Fields& m : Markers) records += Record(m);
  records += EveryByteRecord(5, true) + EveryByteRecord(6, true);
  std::uint32_t x = 2463534242U;
  while (static_cast<int>(records.size()) < filled * RecordBytes) records += ScrambledRecord(x);
  return CatalogueOf(records);
}

std::string RecordAt(const std::string& records, int slot) {
  return records.substr(static_cast<std::size_t>(slot - 1) * RecordBytes, RecordBytes);
}

std::string UpperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

int NamesHolding(const std::string& records, const std::string& piece) {
  int found = 0;
  for (int slot = 1; slot <= Slots; ++slot)
    found += UpperCased(FieldsOf(RecordAt(records, slot))[0]).find(piece) != std::string::npos;
  return found;
}

// The text as the screen shows it: each byte its glyph, in UTF-8.
std::string Glyphs(std::string_view bytes) {
  std::string text;
  for (const char b : bytes) {
    const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// Picks a slot among the movies whose names hold PWNED.
void PickMarker(TmuxSession& session, int slot, int found) {
  FindMovies(session, "pwned");
  const std::string total = "Total found = " + std::to_string(found) + " ";
  EXPECT_EQ(TextAt(session.Screen(), {.row = 22, .col = 30}, static_cast<int>(total.size())),
            total);
  ChooseSlot(session, slot);
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, AreShownSearchedListedPrintedAndSavedByteForByte) {
  const HostileCase& c = GetParam();
  const bool utf8 = std::string_view(c.locale) != "C";
  const std::string records = HostileRecords(c.filled);
  SessionOptions options = WithFiles(records, Count(Slots));
  options.environment = {std::string("LC_ALL=") + c.locale};
  options.captureOutput = true;
  TmuxSession session(options);
  const std::string title = session.Query("#{pane_title}");
  const int found = NamesHolding(records, "PWNED");
  ASSERT_TRUE(ReachMenu(session));

  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("The Data Base is full !"));
  session.Keys({"Space"});

  // Every movie on the screen, 7 to a page.
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"f"});
  ASSERT_TRUE(session.WaitForText("Press ESC to Quit"));
  session.Keys({"-l", std::string(Slots / 7, ' ')});
  ASSERT_TRUE(session.WaitForText("Total movies = 2500"));
  session.Keys({"Space"});

  // The card, in glyphs, and its sheet on the printer.
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"a"});
  PickMarker(session, ShownSlot, found);
  ASSERT_TRUE(session.WaitForText("to Print, Any Other Key to Continue"));
  const Fields shown = FieldsOf(RecordAt(records, ShownSlot));
  const std::string card = session.Screen();
  if (utf8) {
    for (int f = 0; f < 9; ++f)
      EXPECT_EQ(TextAt(card, {.row = 2 + f, .col = 30}, static_cast<int>(shown[f].size())),
                Glyphs(shown[f]))
          << "field " << f << " of the card:\n"
          << card;
  }
  EXPECT_EQ(TextAt(card, {.row = 10, .col = 15}, 8), "Run Time");  // nothing cleared the card
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want a Form Feed ?"));
  session.Keys({"y"});
  LeaveSearch(session, "Look up by :");
  session.Keys({"x"});

  PrintAll(session, "n");

  // One comment changed, one movie deleted.
  session.Keys({"u"});
  PickMarker(session, ChangedSlot, found);
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"d"});
  ASSERT_TRUE(session.WaitForText("What is the Comment ?"));
  session.Keys({"M-d"});
  session.Keys({"-l", "ok"});
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");
  session.Keys({"d"});
  PickMarker(session, DeletedSlot, found);
  ASSERT_TRUE(session.WaitForText("Delete this Movie ?"));
  session.Keys({"y"});
  ASSERT_TRUE(session.WaitForText("Are you SURE ?"));
  session.Keys({"y"});
  LeaveSearch(session, "Version 1.0b");

  EXPECT_EQ(session.Query("#{pane_title}"), title);
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
  EXPECT_EQ(ForeignControl(session.Output(), utf8), "");

  std::string saved = records;
  const std::size_t comment = static_cast<std::size_t>(ChangedSlot - 1) * RecordBytes + 55;
  saved.replace(comment, 3, "\x02ok");
  saved.erase(static_cast<std::size_t>(DeletedSlot - 1) * RecordBytes, RecordBytes);
  saved += std::string(RecordBytes, '\0');
  EXPECT_TRUE(ReadFile(session.Folder() / "vcr.dat") == saved);
  EXPECT_EQ(ReadFile(session.Folder() / "nmbvcr.dat"), Count(Slots - 1));

  const std::string printed = ReadFile(session.Folder() / "LPT1");
  const std::string sheet = PrintedSheet(shown) + "\f\r\n";
  EXPECT_TRUE(printed.compare(0, sheet.size(), sheet) == 0);
  std::size_t at = sheet.size();
  for (int slot = 1; slot <= Slots; ++slot) {
    const std::string entry = PrintedEntry(FieldsOf(RecordAt(records, slot)));
    at = printed.find(entry, at);
    ASSERT_NE(at, std::string::npos) << "the printed entry of slot " << slot;
    at += entry.size();
  }
}

const HostileCase HostileCases[] = {
    {"FullCatalogue", Slots, "C.UTF-8"},
    {"CountOverBlankRecords", FirstMarker + 6, "C"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(HostileCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
