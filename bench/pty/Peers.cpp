/*
 * Takes other full-screen programs through the steps they share with the journey and returns one
 * set of figures for each that ran to the end. A table describes every program by its arguments
 * and the keys for each step, and an empty key string skips that step. Each run has its own
 * folder, text and session, so a failure in one leaves the others untouched.
 */
#include "pty/Peers.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/MadeUpCatalogue.h"
#include "pty/Script.h"
#include "support/TempFolder.h"

namespace {

// A relative name, which the programs find because they are started in the folder that holds it.
constexpr const char* TextFile = "movies.txt";
// Far more lines than a screen of 25 rows, so there is a next page to show.
constexpr int TextLines = 500;

struct Peer {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  // In vim "i" begins inserting and Esc ends it; without the Esc, ":help" would be typed into the
  // text.
  std::string toText;                     // keys that lead to where text is typed
  std::string fromText;                   // and back, before help
  std::string helpOpen, helpClose, page;  // empty where it has none
};

// clang-format off
const Peer Peers[] = {
    {"dialog", "/usr/bin/dialog", {"--inputbox", "What is the Name ?", "8", "60"}, "", "", "", "", ""},
    {"nano", "/usr/bin/nano", {"--ignorercfiles", TextFile}, "", "", "\x07", "\x18", "\x16"},
    {"vim", "/usr/bin/vim", {"-u", "NONE", "-i", "NONE", "-N", "-n", TextFile}, "i", "\033",
     ":help\r", ":q\r", "\x06"},
};
// clang-format on

std::string MadeUpNames() {
  // The fixed seed starts the same random sequence on every run, which keeps figures comparable.
  std::mt19937 random(1);
  std::string text;
  for (int line = 0; line < TextLines; ++line) text += RandomName(random) + '\n';
  return text;
}

PeerFigures Run(const Peer& peer, std::ostream& log) {
  // Declared before the session, so it is destroyed after it: the program is ended before its
  // folder goes.
  const TempFolder folder(TempFolder::Place::Stay);
  folder.Write(TextFile, MadeUpNames());
  PtySession session(Measured(peer.program, folder.path().string(), peer.args));
  Script script(session, log);
  // The three figures for help and paging start empty rather than at zero, so a step that was
  // skipped is told apart from one that wrote nothing.
  PeerFigures f{peer.name, 0, 0, 0, 0, {}, {}, {}};
  f.start = script.Took("start", session.Settle());
  if (!peer.toText.empty()) script.Step("to the text", peer.toText);
  for (const char c : std::string_view("Alien")) {
    const char key[] = {c, '\0'};
    f.typedLargest = std::max(f.typedLargest, script.Step(std::string("typed ") + c, key, key));
  }
  f.home = script.Step("Home", Keys::Home);
  f.end = script.Step("End", Keys::End);
  if (!peer.fromText.empty()) script.Step("from the text", peer.fromText);
  if (!peer.helpOpen.empty()) {
    f.helpOpen = script.Step("help", peer.helpOpen);
    f.helpClose = script.Step("help closed", peer.helpClose);
  }
  if (!peer.page.empty()) f.page = script.Step("the next page", peer.page);
  return f;  // the session ends the program
}

}  // namespace

std::vector<PeerFigures> RunPeers(std::ostream& log) {
  std::vector<PeerFigures> figures;
  for (const Peer& peer : Peers) {
    if (access(peer.program, X_OK) != 0) {
      log << peer.name << ": not installed, left out\n";
      continue;
    }
    log << peer.name << ":\n";
    try {
      // Added only once the run has returned, so a program that fails halfway leaves no partial
      // figures.
      figures.push_back(Run(peer, log));
    } catch (const std::exception& e) {
      log << peer.name << ": " << e.what() << ", left out\n";
    }
  }
  return figures;
}
