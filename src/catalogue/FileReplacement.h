#pragma once
// New contents for an existing file, written whole beside it under a fixed
// temporary name and put in its place by one rename: whatever stops the
// program, the file is either the old one or the new one. A file that is a
// symbolic link stays one; the file it points to is replaced.

#include <string>
#include <string_view>

class FileReplacement {
 public:
  explicit FileReplacement(std::string name);

  // True when a temporary of this file is present, left by a save that was
  // stopped.
  bool Pending() const;
  // Fails as opening the file would when it can no longer be written. The
  // temporary gets the old file's owner and mode and, after contents, the
  // old file's bytes beyond their length.
  void Write(std::string_view contents) const;
  // Puts the temporary in the file's place.
  void Commit() const;
  // Removes the temporary, if any.
  void Discard() const;

 private:
  std::string name_;       // as the report names it
  std::string target_;     // the file that is replaced
  std::string temporary_;  // beside the target
  std::string folder_;     // holding both
};
