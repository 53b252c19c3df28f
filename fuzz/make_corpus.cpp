// Writes the fuzzer's seed corpus: short journeys through every menu and
// flow, over catalogues that load and catalogues that do not. The build's
// fuzz-corpus target runs it on fuzz/corpus; it writes the seed-* files
// there and leaves the rest alone.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/MovieFields.h"
#include "catalogue/MovieRec.h"
#include "catalogue/ProgramState.h"
#include "fuzz/FuzzCase.h"
#include "support/KeyScript.h"

namespace {

namespace fs = std::filesystem;

// Fields in card order, the missing ones empty.
MovieRec Movie(std::initializer_list<std::string_view> fields) {
  // Starting from a zeroed record keeps the fields past the end of the list empty: Movie({"Help",
  // "Odd"}) fills fields 0 and 1 and leaves the other seven. A field missing in the middle must be
  // given as "", since the place in the list alone decides where a text goes.
  MovieRec m{};
  int field = 0;
  for (std::string_view text : fields) WithField(m, field++, [&](auto& t) { t.assign(text); });
  return m;
}

// Both files: the movies, blank slots after them, and their count.
FuzzCase Catalogue(const std::vector<MovieRec>& movies, RecordsFill fill = RecordsFill::Zeros) {
  FuzzCase c;
  c.hasRecords = c.hasCount = true;
  c.fill = fill;
  // The prefix holds the records' raw bytes one after another; what stands in the slots after them
  // is left to fill.
  c.recordsPrefix.assign(reinterpret_cast<const char*>(movies.data()),
                         movies.size() * MovieRecSize);
  // The count is the number of movies given, whatever fill puts in the later slots, so a case
  // whose count must differ goes through WithCount afterwards.
  c.count = CountFile(static_cast<std::int16_t>(movies.size()));
  return c;
}

// The case is taken by value, so one catalogue can serve several seeds. The count is the file's
// raw bytes, not a number, which lets count-short give a single byte.
FuzzCase WithCount(FuzzCase c, std::string count) {
  c.count = std::move(count);
  return c;
}

// The order matters: scripts pick a movie by its place here, as in "casa<Enter>4" for Casablanca
// and "zorro<Enter>6" for Zorro. A movie put in or moved shifts those numbers, and the scripts in
// Seeds must follow.
const std::vector<MovieRec> SixMovies = {
    Movie({"Alien", "Horror", "T1", "Classic", "Sigourney Weaver", "John Hurt", "Ian Holm", "R",
           "117 min"}),
    Movie({"Aliens", "Action", "T1", "Sequel", "Sigourney Weaver", "Michael Biehn", "Paul Reiser",
           "R", "137 min"}),
    Movie({"Anna", "Drama", "T2", "", "Sally Kirkland", "", "", "R", "100 min"}),
    Movie({"Casablanca", "Drama", "T3", "Old", "Humphrey Bogart", "Ingrid Bergman", "", "PG",
           "102 min"}),
    Movie({"Titan A.E.", "Anim", "T4", "", "Matt Damon", "", "", "PG", "94 min"}),
    Movie({"Zorro", "Western", "T5", "Masked", "", "", "", "G", "90 min"}),
};

// Two digits keep the names in the same order as text and as numbers, "Movie 02" before "Movie
// 10".
std::vector<MovieRec> Numbered(int n) {
  std::vector<MovieRec> movies;
  for (int i = 1; i <= n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Movie %02d", i);
    movies.push_back(Movie({name, "Drama", "T9", "Same type", "A Star", "", "", "PG", "90 min"}));
  }
  return movies;
}

// One movie repeated into every slot, with this count.
FuzzCase Full(std::int16_t count) {
  // Catalogue sees one movie and would write a count of 1, so WithCount replaces it.
  // Full(MaxMovies - 1) thus leaves one slot by the count, although Repeat has filled the records.
  return WithCount(Catalogue({Movie({"Same Name", "Drama", "T1", "Again"})}, RecordsFill::Repeat),
                   CountFile(count));
}

// Field lengths of 255 and every byte in the characters.
FuzzCase Hostile() {
  std::string record(MovieRecSize, '\0');
  // The bytes run 255, 36, 73 and so on, modulo 256. As 37 is odd, no value comes back within 256
  // bytes.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 37 + 255);
  // These offsets are the length bytes of the nine fields and must follow the layout of MovieRec.
  // The first field has 40 bytes before the next length at 41, yet claims 255. They are set after
  // the loop, which would overwrite them.
  for (std::size_t at : {0, 41, 50, 55, 74, 93, 112, 131, 138}) record[at] = static_cast<char>(255);
  FuzzCase c;
  c.hasRecords = c.hasCount = true;
  c.fill = RecordsFill::Repeat;
  c.recordsPrefix = record;
  c.count = CountFile(5);
  return c;
}

// The keys of a script (as the headless backend reads them), where <Wait>
// stands for a second without a key.
std::vector<ScriptKey> Keys(std::string_view script) {
  std::vector<ScriptKey> keys;
  // The time given to the keys, in milliseconds; only <Wait> moves it on, so the keys between two
  // waits share one time.
  std::int64_t at = 0;
  constexpr std::string_view Wait = "<Wait>";
  for (;;) {
    // Each round parses the piece before the next <Wait>. With none left, find gives npos and
    // substr takes all the rest.
    const auto wait = script.find(Wait);
    const auto events = ParseKeys(script.substr(0, wait));
    // By now the script has lost the pieces already read, so the message shows it from the
    // unreadable piece on. Nothing here catches the exception, so a bad script stops the whole
    // run.
    if (!events) throw std::invalid_argument("a script it cannot read: " + std::string(script));
    for (const InputEvent& e : *events) keys.push_back({e, at});
    // This return must come before remove_prefix, as npos is no position to cut at.
    if (wait == std::string_view::npos) return keys;
    // Four waits put the x of title-times-out at 4000, past the 3500 for which StartUp holds the
    // title, so x reaches the main menu instead of closing the title.
    at += 1000;
    script.remove_prefix(wait + Wait.size());
  }
}

// One seed file before encoding. The files carry no keys yet: main turns the script into keys and
// puts them in its own copy.
struct Seed {
  const char* name;
  FuzzCase files;
  std::string script;
};

// One text and one Enter for each field, in card order, so a new field on the card needs its entry
// here too.
constexpr std::string_view NineFields =
    "Alien<Enter>Horror<Enter>T1<Enter>Classic<Enter>Sigourney Weaver<Enter>John Hurt<Enter>"
    "Ian Holm<Enter>R<Enter>117 min<Enter>";

std::vector<Seed> Seeds() {
  const FuzzCase none;
  FuzzCase noHelp;
  noHelp.hasHelp = false;
  const FuzzCase six = Catalogue(SixMovies);
  // The added movie stands seventh, and update-name-help picks it with 7. It has to come last to
  // leave the places of the six as they are.
  std::vector<MovieRec> withHelp = SixMovies;
  withHelp.push_back(Movie({"Help", "Odd"}));
  FuzzCase countOnly;
  countOnly.hasCount = true;
  countOnly.count = CountFile(3);
  FuzzCase recordsOnly = six;
  recordsOnly.hasCount = false;
  FuzzCase shortRecords = six;
  shortRecords.fill = RecordsFill::Short;
  // The count file gets one byte after its count of 6, so that both files are longer than they
  // need be.
  FuzzCase longer = WithCount(Catalogue(SixMovies, RecordsFill::LongerTail), CountFile(6) + "\x7f");

  // Esc ends the title, e chooses Enter Movie, and at the end x leaves the main menu and y answers
  // the save question.
  const std::string enterOne = "<Esc>e" + std::string(NineFields) + " <Enter>xy";
  return {
      {"exit-at-once", none, "<Esc>x"},
      {"title-times-out", none, "<Wait><Wait><Wait><Wait>x"},
      {"main-help", none, "<Esc><F1> x"},
      {"main-odd-keys", none,
       "<Esc>[`9<Enter><Esc><Down><MouseDown><MouseUp><MouseLeft><MouseRight><LeftButton>"
       "<RightButton><#255>qx"},
      {"enter-one-save", none, enterOne},
      {"enter-two-no-save", six,
       "<Esc>eZorro II<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter> "
       "ants<Enter>Bugs<Enter><Esc>x<Enter><Enter><Enter><Enter><Enter><Enter> <Enter>xn"},
      {"enter-help-word", none, "<Esc>eHeLp<Enter> <Enter>x"},
      {"enter-field-keys", none,
       "<Esc>eAbcd<Home>X<End><Left><Del><Ins>yz<BS><Right><A-d>Film<LeftButton>"
       "Dra<Left><Left><Ins>X<Enter><F1><Tab><Up><Down>T1<Enter><#200>ok<#160>no<Enter>"
       "Star<#133><Enter><Enter><Enter><Enter><Right>ovie<Enter><Enter><Enter><Enter><Enter>"
       "<Enter><Enter><Enter><Enter><F1><BS><Enter>xy"},
      {"enter-typed-and-pasted", none,
       "<Esc>eAmélie<Enter>Voilà<Enter>áäñß<Enter>€中☺x<Enter><Paste>Bob\x1b"
       "Cy and more</Paste><Enter><Enter><Enter><Enter><Enter> ╗<Paste>dy</Paste><Enter>xy"},
      {"enter-full-refused", Full(MaxMovies), "<Esc>e x"},
      {"enter-fills-last-slot", Full(MaxMovies - 1),
       "<Esc>eLast<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter> xy"},
      {"lookup-name-print", six, "<Esc>laan<Enter>1<Enter>py<Enter>xx"},
      {"lookup-name-numbers", six,
       "<Esc>laa<Enter>12x<Enter>+<Enter>   <Enter>99<Enter> 3<Enter> ali<Enter>$2<Enter>n"
       "ali<Enter>-1<Enter><Enter>xx"},
      {"lookup-type-print", six, "<Esc>lbdrama<Enter>pnxx"},
      {"lookup-tape", six, "<Esc>lcT1<Enter> xx"},
      {"lookup-star-twice", six, "<Esc>ldSigourney Weaver<Enter>py<A-d>d<Enter> xx"},
      {"lookup-rating-arrow", six, "<Esc>ler<Enter><Down>x"},
      {"lookup-empty-keys", six, "<Esc>lb<Enter> e<Enter> c<Esc> xx"},
      {"lookup-all-pages", Catalogue(Numbered(10)), "<Esc>lf  f<Esc>xx"},
      {"lookup-help", six, "<Esc>l<F1> xx"},
      {"lookup-pick-list-pages", Full(45), "<Esc>lasame<Enter> 45<Enter>p<Enter><Enter>xx"},
      {"update-every-field", six,
       "<Esc>ucasa<Enter>4<Enter>a<End> II<Enter>bNoir<Enter>cT9<Enter>d<BS><BS><BS>New<Enter>"
       "e<A-d>Bogart<Enter>fBergman<Enter>gRains<Enter>h<Esc>i<End> long<Enter><F1> x<Enter>xy"},
      {"update-then-no", six, "<Esc>uzorro<Enter>6<Enter>b<Esc>q<Enter>xn"},
      {"update-name-help", Catalogue(withHelp), "<Esc>uhelp<Enter>7<Enter>a<Enter>x<Enter>xy"},
      {"update-negative", six, "<Esc>ua<Enter>-4<Enter>x"},
      {"delete-one", six, "<Esc>dali<Enter>2<Enter>yy<Enter>xy"},
      {"delete-declined", six, "<Esc>danna<Enter>3<Enter>yn<Enter>x"},
      {"delete-help", six, "<Esc>dHeLp<Enter> x"},
      {"delete-every-movie", six,
       "<Esc>da<Enter>1<Enter>yya<Enter>1<Enter>yya<Enter>1<Enter>yya<Enter>1<Enter>yy"
       "a<Enter>1<Enter>yyzorro<Enter>1<Enter>yy<Enter>xy"},
      {"delete-from-full", Full(MaxMovies), "<Esc>dsame<Enter><Esc>2500<Enter>yy<Enter>xy"},
      {"print-all", six, "<Esc>pyy x"},
      {"print-all-help-and-no", six, "<Esc>p<F1> pn x"},
      {"print-pages", Catalogue(Numbered(20)), "<Esc>pYn x"},
      {"break-mid-edit", six, "<Esc>eNew<Break>"},
      {"no-help-file", noHelp, "<Esc><F1>x"},
      {"count-only", countOnly, "<Esc>lf xx"},
      {"records-only", recordsOnly, enterOne},
      {"count-negative", WithCount(six, CountFile(-1)), "<Esc>x"},
      {"count-too-big", WithCount(six, CountFile(MaxMovies + 1)), "<Esc>x"},
      {"count-short", WithCount(six, "\x06"), "<Esc>x"},
      {"records-short", shortRecords, "<Esc>x"},
      {"longer-files-save", longer, "<Esc>ucasa<Enter>4<Enter>dX<Enter>x<Enter>xy"},
      {"hostile-fields", Hostile(),
       "<Esc>lf  <Esc>a<#255><Enter>1<Enter> <Enter>xpyn ux<Enter>1<Enter>ax<Enter>x<Enter>xy"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  // Missing parent folders are made too, and a folder that is already there is no error.
  fs::create_directories(folder);
  for (const Seed& seed : Seeds()) {
    FuzzCase c = seed.files;
    c.keys = Keys(seed.script);
    // Truncating lets a second run replace its own seeds, so names in Seeds must differ or the
    // later one wins. Binary mode keeps the encoded bytes unchanged.
    std::ofstream out(folder / ("seed-" + std::string(seed.name)),
                      std::ios::binary | std::ios::trunc);
    out << EncodeCase(c);
    // This also catches a file that did not open, since the stream stays failed through the write.
    // The seeds written before it remain.
    if (!out) {
      std::fprintf(stderr, "cannot write the seed %s\n", seed.name);
      return 1;
    }
  }
  return 0;
}
