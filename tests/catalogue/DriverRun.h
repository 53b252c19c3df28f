#pragma once
// catalogue_driver run as a child process in the current folder, so that a
// fault can stop it for real.

#include <sys/resource.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFolder.h"

struct DriverRun {
  std::vector<std::string> args = {};    // after the driver's path
  std::vector<std::string> prefix = {};  // a command that runs the driver: strace, setpriv
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct DriverResult {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out, err;
  // The run-time error report among the lines on stderr, or "".
  std::string Report() const;
};

DriverResult RunDriver(const DriverRun& run);

// The prefix that runs the driver as a user that file modes bind (root's
// are ignored), as nobody when run by root. Sets why when there is none.
bool OrdinaryUserPrefix(std::vector<std::string>& prefix, std::string& why);
inline constexpr unsigned NobodyId = 65534;

// The old pair in a folder an ordinary user owns, for tests that need file
// modes to bind (root ignores them); `user` runs the driver as that user.
// Skips when no such user can be had.
class OrdinaryUsersPair : public CatalogueFolder {
 protected:
  void SetUp() override;
  std::vector<std::string> user;
};
