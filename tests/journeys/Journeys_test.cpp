// Journeys through the whole built program in a real terminal, checked in
// what a user keeps afterwards: the catalogue files and the printer file,
// byte for byte, and what the next start shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TmuxSession.h"

namespace fs = std::filesystem;

namespace {

// Types one field's text, then Enter, and waits until the next question.
void Answer(TmuxSession& session, const std::string& text, const char* next) {
  // With -l tmux types the text as it is, so a word like "Enter" is not taken for a key. Empty
  // text sends Enter alone, which leaves the field empty.
  if (!text.empty()) session.Keys({"-l", text});
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForText(next));
}

// E at the main menu has been pressed: the movie's nine fields, then the
// key after the card.
void EnterMovie(TmuxSession& session, const Fields& m) {
  // Waits for the first question itself, so calls can follow one another: the Space at the end
  // leads to the next movie's name. The answers go by position, m[3] being the comment and m[4] to
  // m[6] the stars.
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  Answer(session, m[0], "What is the Type ?");
  Answer(session, m[1], "What is the Tape ?");
  Answer(session, m[2], "What is the Comment ?");
  Answer(session, m[3], "Who is Star #1 ?");
  Answer(session, m[4], "Who is Star #2 ?");
  Answer(session, m[5], "Who is Star #3 ?");
  Answer(session, m[6], "What is the Rating ?");
  Answer(session, m[7], "What is the Run Time ?");
  Answer(session, m[8], "Press Any Key to Continue");
  session.Keys({"Space"});
}

// At the main menu: D, the movie, Y twice; back at the menu.
void DeleteMovie(TmuxSession& session, const std::string& piece, int slot) {
  // The slot is the movie's number in the whole catalogue in name order, not its place among the
  // matches. The second Y leads back to the search window, hence the empty search at the end.
  session.Keys({"d"});
  PickMovie(session, piece, slot);
  ASSERT_TRUE(session.WaitForText("Delete this Movie ?"));
  session.Keys({"y"});
  ASSERT_TRUE(session.WaitForText("Are you SURE ?"));
  session.Keys({"y"});
  LeaveSearch(session, "Version 1.0b");
}

// The values stand in the order EnterMovie types them. Zulu and Casablanca leave the comment and
// third star empty, so skipped questions are covered too.
const Fields Zulu = {"Zulu", "War", "T2", "", "Caine", "Baker", "", "PG", "138 min"};
const Fields Alien = {"Alien", "SF", "T1", "in space", "Weaver", "Hurt", "Holm", "R", "117 min"};
const Fields Casablanca = {"Casablanca", "Drama", "T3", "", "Bogart", "Bergman", "", "PG", "102"};

TEST(Journey, TwoMoviesEnteredAreSavedInNameOrderAndFoundAgain) {
  TmuxSession first;
  ASSERT_TRUE(ReachMenu(first));
  first.Keys({"e"});
  // Zulu goes in before Alien, so the saved order can come only from sorting, not from the order
  // of entry.
  EnterMovie(first, Zulu);
  EnterMovie(first, Alien);
  LeaveEntering(first);
  ExitSaving(first);
  // ExitSaving has waited for the program to end, so both files are complete when they are read.
  const std::string records = ReadFile(first.Folder() / "vcr.dat");
  EXPECT_EQ(records, Catalogue({Alien, Zulu}));
  EXPECT_EQ(ReadFile(first.Folder() / "nmbvcr.dat"), Count(2));

  // Starts from the bytes the first session wrote, so the program has to read back its own file.
  TmuxSession again(WithFiles(records, Count(2)));
  ASSERT_TRUE(ReachMenu(again));
  again.Keys({"l"});
  ASSERT_TRUE(again.WaitForText("Look up by :"));
  again.Keys({"f"});
  ASSERT_TRUE(again.WaitForText("Total movies = 2"));
  const std::string listing = again.Screen();
  // Only the start of each row is compared; the two movies stand three rows apart in the listing.
  EXPECT_EQ(RowOf(listing, 2).substr(0, 5), "Alien");
  EXPECT_EQ(RowOf(listing, 5).substr(0, 4), "Zulu");
}

TEST(Journey, AMovieFoundByAPieceOfItsNamePrintsItsSheet) {
  TmuxSession session(WithFiles(Catalogue({Alien, Casablanca, Zulu}), Count(3)));
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"a"});
  // Capitals from the middle of "Casablanca": the search has to ignore case and match anywhere in
  // the name.
  FindMovies(session, "BLANC");
  // The sole match still carries number 2, its place between Alien and Zulu, and that number is
  // what ChooseSlot must type.
  EXPECT_NE(session.Screen().find("  2  Casablanca"), std::string::npos);
  ChooseSlot(session, 2);
  ASSERT_TRUE(session.WaitForText("to Print, Any Other Key to Continue"));
  session.Keys({"p"});
  ASSERT_TRUE(session.WaitForText("Do you want a Form Feed ?"));
  session.Keys({"y"});
  // This search began in the look-up menu, so an empty one returns there and not to the main menu.
  LeaveSearch(session, "Look up by :");
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  // Nothing was changed, so the program ends at once without asking to save.
  session.Keys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);

  // The Y to the form feed question adds the "\f\r\n" after the sheet.
  EXPECT_EQ(ReadFile(session.Folder() / "LPT1"), PrintedSheet(Casablanca) + "\f\r\n");
}

// Enter three, change one, delete one, print all, save, and start again.
TEST(Journey, TheWholeProgram) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"e"});
  // Entered in reverse name order; sorted, Alien is slot 1, Casablanca 2 and Zulu 3, the numbers
  // used below.
  for (const Fields& m : {Zulu, Casablanca, Alien}) EnterMovie(session, m);
  LeaveEntering(session);

  // Zulu, now slot 3, gets a comment.
  session.Keys({"u"});
  PickMovie(session, "zu", 3);
  ASSERT_TRUE(session.WaitForText("Update Menu"));
  session.Keys({"d"});
  Answer(session, "epic", "Update Menu");
  EXPECT_NE(session.Screen().find("epic"), std::string::npos);
  // X leaves the Update Menu for the search window, which LeaveSearch then expects.
  session.Keys({"x"});
  LeaveSearch(session, "Version 1.0b");

  // Casablanca, slot 2, goes.
  DeleteMovie(session, "casa", 2);

  // Printed before saving, so the report has to show the comment and the deletion from memory. "n"
  // means no form feed follows the total.
  PrintAll(session, "n");
  ExitSaving(session);

  Fields epicZulu = Zulu;
  // Index 3 is the comment, the one field the update touched.
  epicZulu[3] = "epic";
  const std::string records = Catalogue({Alien, epicZulu});
  EXPECT_EQ(ReadFile(session.Folder() / "vcr.dat"), records);
  EXPECT_EQ(ReadFile(session.Folder() / "nmbvcr.dat"), Count(2));
  const std::string header =
      "MOVIE                                      TYPE       TAPE   COMMENT\r\n" +
      std::string(68, '-') + "\r\n";
  EXPECT_EQ(ReadFile(session.Folder() / "LPT1"),
            "             Brightfold's Cassadex\r\n\r\n" + header + PrintedEntry(Alien) +
                PrintedEntry(epicZulu) + "\r\n" + std::string(32, ' ') + "Total Movies = 2\r\n");

  TmuxSession again(WithFiles(records, Count(2)));
  ASSERT_TRUE(ReachMenu(again));
  again.Keys({"l"});
  ASSERT_TRUE(again.WaitForText("Look up by :"));
  again.Keys({"a"});
  // Of the three names "a" matches Alien and Casablanca but not Zulu, so a total of 1 shows that
  // the deleted movie is gone.
  FindMovies(again, "a");
  EXPECT_NE(again.Screen().find("Total found = 1"), std::string::npos);
  EXPECT_NE(again.Screen().find("  1  Alien"), std::string::npos);
}

TEST(Journey, ADeleteSavedByMistakeIsUndoneWithRestore) {
  const std::string before = Catalogue({Alien, Casablanca, Zulu});
  TmuxSession session(WithFiles(before, Count(3)));
  ASSERT_TRUE(ReachMenu(session));
  DeleteMovie(session, "casa", 2);
  ExitSaving(session);
  // Makes sure the deletion reached the disk; otherwise the comparison after restore would hold
  // without restore doing anything.
  ASSERT_EQ(ReadFile(session.Folder() / "nmbvcr.dat"), Count(2));

  // Run once the program has ended, with -C naming the catalogue's folder. The copy it brings back
  // must equal the files from before the save, byte for byte.
  const std::string restore =
      std::string(CASSADEX_CSV) + " -C " + session.Folder().string() + " restore @1 >/dev/null";
  ASSERT_EQ(std::system(restore.c_str()), 0);
  EXPECT_EQ(ReadFile(session.Folder() / "vcr.dat"), before);
  EXPECT_EQ(ReadFile(session.Folder() / "nmbvcr.dat"), Count(3));
}

TEST(Journey, MoviesImportedFromCsvAreFoundByName) {
  SessionOptions options;
  // The import runs while the folder is being prepared, so the program starts on a catalogue the
  // CSV tool wrote.
  options.prepare = [](const fs::path& folder) {
    // The rows are in reverse name order and cover quoting: a comma inside quotes belongs to the
    // name, and a doubled quote stands for one, so the comment reads a "dream".
    std::ofstream(folder / "movies.csv", std::ios::binary)
        << "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n"
        << "Zulu,War,T2,,Caine,,,PG,138\r\n"
        << "\"Brazil, the film\",SF,T9,\"a \"\"dream\"\"\",Pryce,,,15,142\r\n"
        << "Am\xC3\xA9lie,Comedy,T4,,Tautou,,,12,122\r\n";
    const std::string import = std::string(CASSADEX_CSV) + " import " +
                               (folder / "movies.csv").string() + " " + folder.string();
    ASSERT_EQ(std::system(import.c_str()), 0);
  };
  TmuxSession session(options);
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"a"});
  // "i" is in Amélie and Brazil but not in Zulu, hence the total of 2. Sorting puts Amélie in slot
  // 1 although it came last in the CSV.
  FindMovies(session, "i");
  const std::string list = session.Screen();
  EXPECT_NE(list.find("Total found = 2"), std::string::npos) << list;
  EXPECT_NE(list.find("  1  Am\xC3\xA9lie"), std::string::npos) << list;
  EXPECT_NE(list.find("  2  Brazil, the film"), std::string::npos) << list;
  ChooseSlot(session, 2);
  ASSERT_TRUE(session.WaitForText("a \"dream\""));
}

}  // namespace
