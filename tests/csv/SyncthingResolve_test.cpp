// resolve after the real Syncthing: two instances on this machine with
// homes of their own, nothing but 127.0.0.1 (no discovery, relays, NAT
// traversal or usage reports), one catalogue folder shared between them.
// Both edit while the link is down; once it is up the conflict copies
// come, and resolve folds them back with nothing lost. A pair caught half
// way by a sync stays refused.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "catalogue/ConflictCopies.h"
#include "csv/ToolRun.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";
const std::string Base = "Name,Comment\r\nAlien,\r\nBrazil,\r\nCube,\r\n";
// Bounds, not expectations: an idle machine settles each in a few seconds,
// one running the whole suite at once (and under the sanitizers) in more.
constexpr auto Wait = std::chrono::seconds(45);

int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    a.sin_port = 0;
  close(s);
  return ntohs(a.sin_port);
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Polls until done, for at most Wait.
bool Eventually(const std::function<bool()>& done) {
  for (const auto end = Clock::now() + Wait; Clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

struct Instance {
  std::string name, home = {}, folder = {}, id = {}, key = {};
  int gui = FreePort(), listen = FreePort();
  pid_t pid = -1;

  std::string Rest(const char* method, const std::string& path,
                   const std::string& body = "") const {
    return Output("curl -s -m 10 -X " + std::string(method) + " -H 'X-API-Key: " + key + "'" +
                  (body.empty() ? "" : " -d " + Quoted(body)) +
                  " 'http://127.0.0.1:" + std::to_string(gui) + "/rest/" + path + "'");
  }
  void Scan() const { Rest("POST", "db/scan?folder=cat"); }
};

class SyncthingResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Instance* i : {&a, &b}) {
      i->home = (folder.path() / ("home-" + i->name)).string();
      i->folder = (folder.path() / i->name).string();
      i->key = "key-" + i->name;
      ASSERT_EQ(Shell("syncthing generate --no-default-folder --home=" + i->home + " >/dev/null"),
                0);
      i->id = Output("syncthing serve --home=" + i->home + " --device-id");
      i->id.erase(i->id.find_last_not_of('\n') + 1);
    }
  }
  void TearDown() override {
    for (Instance* i : {&a, &b}) Stop(*i);
  }

  void Configure(const Instance& i) const {
    std::ofstream config(i.home + "/config.xml");
    config << "<configuration version=\"36\">\n"
           << R"(<folder id="cat" label="cat" path=")" << i.folder
           << "\" type=\"sendreceive\" rescanIntervalS=\"3600\" fsWatcherEnabled=\"false\">\n"
           << "<device id=\"" << a.id << "\"></device><device id=\"" << b.id << "\"></device>\n"
           << "<maxConflicts>10</maxConflicts>\n</folder>\n";
    // Only a dials, so that two connections made at once never race.
    for (const Instance* d : {&a, &b})
      config << "<device id=\"" << d->id << "\" name=\"" << d->name << "\"><address>"
             << (&i == &a ? "tcp://127.0.0.1:" + std::to_string(d->listen) : "dynamic")
             << "</address></device>\n";
    config << R"(<gui enabled="true" tls="false"><address>127.0.0.1:)" << i.gui
           << "</address><apikey>" << i.key << "</apikey></gui>\n"
           << "<options><listenAddress>tcp://127.0.0.1:" << i.listen << "</listenAddress>"
           << "<globalAnnounceEnabled>false</globalAnnounceEnabled>"
           << "<localAnnounceEnabled>false</localAnnounceEnabled>"
           << "<relaysEnabled>false</relaysEnabled><natEnabled>false</natEnabled>"
           << "<reconnectionIntervalS>1</reconnectionIntervalS>"
           << "<urAccepted>-1</urAccepted><autoUpgradeIntervalH>0</autoUpgradeIntervalH>"
           << "<startBrowser>false</startBrowser>"
           << "<crashReportingEnabled>false</crashReportingEnabled></options>\n"
           << "</configuration>\n";
  }
  void Start(Instance& i) const {
    Configure(i);
    i.pid = fork();
    if (i.pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, however it ends
      setenv("STNOUPGRADE", "1", 1);
      // Run as the process it would watch, with no monitor to outlive.
      setenv("STMONITORED", "1", 1);
      const std::string home = "--home=" + i.home, log = "--logfile=" + i.home + "/log";
      execlp("syncthing", "syncthing", "serve", home.c_str(), log.c_str(), "--no-browser",
             "--no-restart", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(i.pid, 0);
  }
  static void Stop(Instance& i) {
    if (i.pid <= 0) return;
    kill(-i.pid, SIGKILL);
    waitpid(i.pid, nullptr, 0);
    i.pid = -1;
  }
  static bool Connected(const Instance& i) {
    return std::regex_search(i.Rest("GET", "system/connections"),
                             std::regex(R"("connected":\s*true)"));
  }
  // Each has everything the other has, and scans no more.
  bool InStep() const {
    return std::ranges::all_of(std::array{std::pair{&a, &b}, std::pair{&b, &a}}, [](auto sides) {
      const auto [i, other] = sides;
      return std::regex_search(i->Rest("GET", "db/completion?folder=cat&device=" + other->id),
                               std::regex(R"("completion":\s*100\b)")) &&
             std::regex_search(i->Rest("GET", "db/status?folder=cat"),
                               std::regex(R"("state":\s*"idle")"));
    });
  }
  void Import(const Instance& i, const std::string& csv, const char* how) const {
    folder.Write("movies.csv", csv);
    const ToolRun r = Tool({"import", how, "movies.csv", i.folder});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  bool Same(const char* name) const {
    return fs::exists(a.folder + "/" + name) && fs::exists(b.folder + "/" + name) &&
           ReadWhole(a.folder + "/" + name) == ReadWhole(b.folder + "/" + name);
  }
  static std::string Movies(const Instance& i) { return Tool({"export", i.folder}).out; }

  TempFolder folder;
  Instance a{.name = "a"}, b{.name = "b"};
};

TEST_F(SyncthingResolve, EditsApartComeTogetherAndAPairHalfWayIsRefused) {
  Import(a, Base, "--replace");
  fs::create_directory(a.folder + "/.stfolder");
  ASSERT_EQ(Shell("cp -a " + Quoted(a.folder) + " " + Quoted(b.folder)), 0);
  Start(a);
  Start(b);
  ASSERT_TRUE(Eventually([&] { return Connected(a) && Connected(b); })) << "never connected";
  ASSERT_TRUE(Eventually([&] { return InStep(); })) << "never in step";

  // The link down: each edits and scans on its own.
  for (const auto& [i, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
    i->Rest("POST", "system/pause?device=" + other->id);
  ASSERT_TRUE(Eventually([&] { return !Connected(a) && !Connected(b); }));
  Import(a, Base + "Dune,new\r\n", "--replace");
  Import(b, "Name,Comment\r\nAlien,dark\r\nBrazil,\r\nCube,\r\n", "--replace");
  a.Scan();
  b.Scan();

  for (const auto& [i, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
    i->Rest("POST", "system/resume?device=" + other->id);
  ASSERT_TRUE(Eventually([&] {
    return !FindConflictCopies(a.folder).empty() && !FindConflictCopies(b.folder).empty() &&
           Same("vcr.dat") && Same("nmbvcr.dat") && InStep();
  })) << "no conflict copies came";

  const ToolRun r = Tool({"-C", a.folder, "resolve"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string merged =
      Header + "Alien,,,dark,,,,,\r\nBrazil,,,,,,,,\r\nCube,,,,,,,,\r\nDune,,,new,,,,,\r\n";
  EXPECT_EQ(Movies(a), merged);
  a.Scan();
  // The copies went into backups/ on both, and do not come back.
  ASSERT_TRUE(Eventually([&] {
    return Same("vcr.dat") && Same("nmbvcr.dat") && FindConflictCopies(b.folder).empty() &&
           InStep();
  })) << "the merge never reached b";
  EXPECT_TRUE(FindConflictCopies(a.folder).empty());
  EXPECT_EQ(Movies(b), merged);

  // vcr.dat and its record arrive, nmbvcr.dat not yet: refused, untouched.
  b.Rest("POST", "db/ignores?folder=cat", R"({"ignore":["/nmbvcr.dat"]})");
  Import(a, "Name\r\nEraserhead\r\n", "--merge");
  a.Scan();
  ASSERT_TRUE(Eventually([&] { return Same("vcr.dat") && Same("vcr.pair"); }));
  const std::string count = ReadWhole(b.folder + "/nmbvcr.dat");
  const ToolRun torn = Tool({"export", b.folder});
  EXPECT_EQ(torn.status, 100);
  EXPECT_NE(torn.err.find("vcr.dat and nmbvcr.dat come from two different saves"),
            std::string::npos)
      << torn.err;
  EXPECT_EQ(ReadWhole(b.folder + "/nmbvcr.dat"), count);
}

}  // namespace
