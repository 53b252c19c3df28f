/*
 * Keeps the folder in step with a git remote by running git as a child program. An empty or
 * missing folder is cloned and nothing more; any other is locked, rid of an unfinished merge and
 * passed to Synced. That commits local changes before it fetches, so both sides of a merge are
 * commits, then unpacks the common base and the remote's commit into scratch folders for MergeHeld
 * and MergeLoans, and pushes. A git command that must work throws GitFailed, which SyncCommand
 * reports as StatusProblem.
 */
#include "csv/commands/SyncCommand.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/CatalogueLock.h"
#include "catalogue/PairFiles.h"
#include "catalogue/PairRecord.h"
#include "csv/ChildProgram.h"
#include "csv/FileErrors.h"
#include "csv/LoansFile.h"
#include "csv/LockedPair.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolStatus.h"
#include "csv/commands/MergeCommand.h"

namespace fs = std::filesystem;

namespace {

// Long enough for a slow remote, short of for ever.
constexpr int GitSeconds = 600;
// Configure spells this name out in its diff.cassadex and merge.cassadex keys, so a change here
// must be made there too, or the attributes name drivers that are not configured.
constexpr const char* DriverName = "cassadex";
const std::string Branch = "main";
// Where sync puts the pairs of other commits while it merges: inside the
// repository, where git never looks for work.
constexpr const char* ScratchName = "cassadex-sync";

// Stage adds these names and no others, so other files in the folder are not picked up by a sync.
const std::array<const char*, 6> TrackedNames = {RecordsFileName,    CountFileName,
                                                 PairRecordFileName, LoansFileName,
                                                 ".gitattributes",   ".gitignore"};

// Holds the folder's path, which Run hands to git as an environment value and as the directory to
// run in. SyncCommand makes it absolute, without a slash at the end.
class Git {
 public:
  explicit Git(std::string top) : top_(std::move(top)) {}

  // git with these arguments in the folder's own repository.
  ChildResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), "git");
    // Naming the repository outright keeps git from searching the parent folders for one. With the
    // prompt off, a remote that wants a password fails instead of waiting for input, and LC_ALL
    // keeps git's messages in one language.
    return RunChild(args,
                    {{"GIT_DIR", top_ + "/.git"},
                     {"GIT_WORK_TREE", top_},
                     {"GIT_TERMINAL_PROMPT", "0"},
                     {"LC_ALL", "C"}},
                    top_, GitSeconds);
  }
  // Its output, last line end taken off; throws GitFailed when it fails.
  std::string Must(const std::vector<std::string>& args) const {
    ChildResult r = Run(args);
    // The message names the subcommand, as in "git fetch: " followed by what git wrote to its
    // error output.
    if (r.status != 0) throw GitFailed{"git " + args[0] + ": " + Trimmed(r.errors)};
    return Trimmed(r.output);
  }
  // Any status but 0 is false, so a plain "no" and a git that failed look alike to the caller.
  bool Succeeds(const std::vector<std::string>& args) const { return Run(args).status == 0; }
  const std::string& top() const { return top_; }

  struct GitFailed {
    std::string why;
  };

  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

 private:
  std::string top_;
};

// A missing file fails to open and so is written. One that already holds the text is left
// untouched.
void WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream was;
  was << in.rdbuf();
  if (in && was.str() == text) return;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string HostName() {
  // The array starts zeroed and its last byte is kept from gethostname, so the name is terminated
  // even if it was cut short.
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0 || !name[0]) return "localhost";
  return name.data();
}

std::string LoginName() {
  if (const passwd* p = getpwuid(getuid()); p && p->pw_name && *p->pw_name) return p->pw_name;
  return "cassadex";
}

// The drivers name the cassadex-csv that runs now, renewed at each sync,
// so that they work whatever the user's PATH holds.
void Configure(const Git& git, const std::string& tool) {
  // git also looks in the user's global settings here, so an identity set there is kept, and a
  // made-up one goes into this repository only when none is found.
  if (!git.Succeeds({"config", "user.email"})) {
    git.Must({"config", "user.name", LoginName()});
    git.Must({"config", "user.email", LoginName() + "@" + HostName()});
  }
  // git runs these commands through a shell, hence the quotes around the path. In the merge
  // driver, %A is the file with our version, where git expects the result, and %P is the path in
  // the repository.
  git.Must({"config", "diff.cassadex.textconv", "'" + tool + "' git-text"});
  git.Must({"config", "merge.cassadex.name", "the catalogue's pair, merged by cassadex-csv sync"});
  git.Must({"config", "merge.cassadex.driver", "'" + tool + "' git-merge %A %P"});
  const std::string attributes = std::string(RecordsFileName) + " diff=" + DriverName +
                                 " merge=" + DriverName + "\n" + CountFileName +
                                 " diff=" + DriverName + " merge=" + DriverName + "\n" +
                                 PairRecordFileName + " merge=" + DriverName + "\n";
  WriteIfChanged(git.top() + "/.gitattributes", attributes);
  WriteIfChanged(git.top() + "/.gitignore",
                 "# Kept copies, recovery copies and a save's journal stay on this machine.\n"
                 "/backups/\n/recovery/\n/*.journal*\n/vcr.pair.new\n");
}

// The pair and loans of a commit in a folder of their own, for the merge.
std::string PairOf(const Git& git, const std::string& commit, const std::string& name) {
  std::string folder = git.top() + "/.git/" + ScratchName + "/" + name;
  // An earlier sync may have left files here, and one that this commit lacks would otherwise be
  // taken for its own.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* file : {RecordsFileName, CountFileName, LoansFileName}) {
    const ChildResult blob = git.Run({"cat-file", "blob", commit + ":" + file});
    // A file the commit does not hold is not created. For the loans, FileText then gives an empty
    // text.
    if (blob.status == 0) std::ofstream(folder + "/" + file, std::ios::binary) << blob.output;
  }
  return folder;
}

// A file that cannot be opened reads as empty, so a missing loans file and an empty one compare
// equal.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the commit of the folder's changes says: the movies, and the loans.
std::string CommitMessage(const Git& git, bool haveHead) {
  Catalogue before, now;
  std::string loansBefore;
  if (haveHead) {
    const std::string head = PairOf(git, "HEAD", "head");
    // If the pair of HEAD cannot be read, the comparison starts from the same newly allocated
    // catalogue as a first commit does.
    if (!ReadStoredCatalogue(head, before).empty()) AllocateCatalogue(before);
    loansBefore = FileText(head + "/" + LoansFileName);
  } else {
    AllocateCatalogue(before);
  }
  if (!ReadStoredCatalogue(git.top(), now).empty()) return "The catalogue";
  std::string message = ChangeSummary(StoredMovies(before), StoredMovies(now));
  if (FileText(git.top() + "/" + LoansFileName) != loansBefore) {
    // With only the loans changed the message is "loans changed"; with movies changed too, ";
    // loans changed" follows their summary.
    message = message == "no movie changed" ? "loans changed" : message + "; loans changed";
  }
  return message;
}

void Stage(const Git& git) {
  // -A also stages the removal of a tracked file. git add fails on a name that matches nothing, so
  // a name goes in only if it exists or is tracked.
  std::vector<std::string> add = {"add", "-A", "--"};
  for (const char* name : TrackedNames)
    if (fs::exists(git.top() + "/" + name) ||
        git.Succeeds({"ls-files", "--error-unmatch", "--", name}))
      add.emplace_back(name);
  git.Must(add);
}

void CommitHere(const Git& git) {
  Stage(git);
  // Succeeds when nothing is staged, and then no commit is made. Should the command itself fail,
  // the commit below is tried and Must reports any trouble.
  if (git.Succeeds({"diff", "--cached", "--quiet"})) return;
  const bool haveHead = git.Succeeds({"rev-parse", "-q", "--verify", "HEAD"});
  git.Must({"commit", "-q", "-m", CommitMessage(git, haveHead)});
}

// The loans of the other side, where only it changed them; both changed
// is a conflict in the loans, told on err. Returns false then.
bool MergeLoans(const Git& git, const std::string& base, const std::string& theirs,
                std::ostream& err) {
  const std::string ours = git.top() + "/" + LoansFileName;
  const std::string was = FileText(base + "/" + LoansFileName);
  const std::string mine = FileText(ours), other = FileText(theirs + "/" + LoansFileName);
  // The other side did not change the loans, or made the same change, so the file is right
  // already.
  if (other == was || other == mine) return true;
  if (mine == was) {
    std::ofstream(ours, std::ios::binary | std::ios::trunc) << other;
    return true;
  }
  // Changes on both sides still merge when they touch separate lines. -p sends the result to the
  // output instead of into our file, so a conflict, which gives a status other than 0, leaves the
  // loans as they were.
  const ChildResult merged = git.Run(
      {"merge-file", "-p", "-q", ours, base + "/" + LoansFileName, theirs + "/" + LoansFileName});
  if (merged.status != 0) {
    err << ToolName << ": " << LoansFileName
        << " changed on both sides in the same lines; nothing merged or pushed\n";
    return false;
  }
  std::ofstream(ours, std::ios::binary | std::ios::trunc) << merged.output;
  return true;
}

// If the remote gained commits since the fetch, git refuses the push and Must throws. The local
// commits stay for the next sync.
int Push(const Git& git, const std::string& branch, std::ostream& out) {
  git.Must({"push", "-q", "-u", "origin", branch});
  out << "pushed to " << git.Must({"remote", "get-url", "origin"}) << "\n";
  out.flush();
  return StatusDone;
}

int Synced(const SyncRequest& r, const Git& git, const CatalogueLock& lock, std::ostream& out,
           std::ostream& err) {
  const bool fresh = !fs::exists(git.top() + "/.git");
  if (fresh) {
    git.Must({"init", "-q", "-b", Branch});
    git.Must({"remote", "add", "origin", r.remote});
  } else if (!git.Succeeds({"remote", "set-url", "origin", r.remote})) {
    // set-url fails in a repository that has no origin yet, so it is added instead.
    git.Must({"remote", "add", "origin", r.remote});
  }
  // Configured before the commit, so that new or changed .gitattributes and .gitignore files go
  // into it.
  Configure(git, r.settings.toolPath);
  CommitHere(git);

  const std::string& branch = Branch;
  if (git.Must({"symbolic-ref", "--short", "HEAD"}) != branch)
    throw Git::GitFailed{"sync works on the branch " + branch + "; git switch " + branch +
                         " in the folder first"};
  git.Must({"fetch", "-q", "origin"});
  const std::string there = "refs/remotes/origin/" + branch;
  // The remote has no such branch yet, so there is nothing to merge and the push creates it.
  if (!git.Succeeds({"rev-parse", "-q", "--verify", there})) return Push(git, branch, out);
  const std::string theirs = git.Must({"rev-parse", there});
  // Histories with no commit in common have no merge base. git then fails and the sync ends here
  // with nothing merged.
  const std::string base = git.Must({"merge-base", "HEAD", there});
  // Their commit is already part of ours. With A and B here and only A there, the base and theirs
  // are both A, and a push is enough.
  if (base == theirs) return Push(git, branch, out);

  const std::string baseFolder = PairOf(git, base, "base");
  const std::string theirsFolder = PairOf(git, theirs, "theirs");
  // Git records the merge and leaves the folder's files to the program's
  // own merge and save; a conflict takes the record back.
  git.Must({"merge", "-q", "--no-commit", "--no-ff", "-s", "ours", there});
  const MergeDone merged = MergeHeld(
      {r.folder, baseFolder, theirsFolder, r.prefer, false, r.settings.keptCopies}, lock, out, err);
  // The loans are merged only after the catalogue's merge has succeeded. A failure of either one
  // stops the sync before the merge commit and the push.
  if (merged.status != StatusDone || !MergeLoans(git, baseFolder, theirsFolder, err)) {
    git.Must({"merge", "--abort"});
    return merged.status != StatusDone ? merged.status : StatusProblem;
  }
  Stage(git);
  // The commit is made even if the merge changed no file, so that their commit becomes part of our
  // history and is the base next time.
  git.Must(
      {"commit", "-q", "--allow-empty", "-m", "Merged from " + r.remote + ": " + merged.summary});
  // Returns before this point leave the scratch folders in place, which is why PairOf empties each
  // one before use.
  fs::remove_all(git.top() + "/.git/" + ScratchName);
  return Push(git, branch, out);
}

bool EmptyOrMissing(const std::string& folder) {
  std::error_code failed;
  // An error in the first test counts as missing and leads to a clone, which reports its own
  // failure. An error in the second counts as not empty.
  return !fs::exists(folder, failed) || fs::is_empty(folder, failed);
}

}  // namespace

int SyncCommand(const SyncRequest& r, std::ostream& out, std::ostream& err) {
  std::error_code failed;
  const std::string top =
      fs::absolute(r.folder.empty() ? "." : r.folder, failed).lexically_normal().string();
  // For the current folder /data/tapes the normal form is "/data/tapes/", from which the last
  // slash is cut. The size test keeps a lone "/" whole.
  const Git git(top.size() > 1 && top.back() == '/' ? top.substr(0, top.size() - 1) : top);
  try {
    if (EmptyOrMissing(git.top())) {
      // Run directly, not through Git::Run, because that works in the folder and names its .git,
      // neither of which need exist yet.
      const ChildResult cloned =
          RunChild({"git", "clone", "-q", r.remote, git.top()}, {{"LC_ALL", "C"}}, "", GitSeconds);
      if (cloned.status != 0) throw Git::GitFailed{"git clone: " + Git::Trimmed(cloned.errors)};
      // A bare remote's HEAD may name another branch than sync's, or none.
      if (git.Succeeds({"rev-parse", "-q", "--verify", "refs/remotes/origin/" + Branch}))
        git.Must({"checkout", "-q", "-B", Branch, "origin/" + Branch});
      else
        git.Must({"symbolic-ref", "HEAD", "refs/heads/" + Branch});
      // Done after the checkout, so that the files Configure compares with its own text are those
      // of the remote's branch.
      Configure(git, r.settings.toolPath);
      out << "cloned " << r.remote << " into " << (r.folder.empty() ? "." : r.folder) << "\n";
      out.flush();
      return StatusDone;
    }
    // Optional so that the lock can be dropped and taken again below while the rest of the
    // function goes on using the same variable.
    std::optional<CatalogueLock> lock(r.folder);
    if (const int refused = RefusedLock(*lock, err); refused != 0) return refused;
    // A plain git merge stopped on the catalogue: its own pair back first,
    // which git writes as new files, so the lock is taken on them again.
    if (fs::exists(git.top() + "/.git") &&
        git.Succeeds({"rev-parse", "-q", "--verify", "MERGE_HEAD"})) {
      lock->Release();
      lock.reset();
      git.Must({"merge", "--abort"});
      lock.emplace(r.folder);
      if (const int refused = RefusedLock(*lock, err); refused != 0) return refused;
    }
    return Synced(r, git, *lock, out, err);
  } catch (const Git::GitFailed& g) {
    err << ToolName << ": " << g.why << "\n";
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
  } catch (const fs::filesystem_error& e) {
    // Comes from the calls without an error code, such as those that clear and create the folders
    // in PairOf.
    err << ToolName << ": " << e.what() << "\n";
  }
  return StatusProblem;
}
