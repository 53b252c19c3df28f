#pragma once
// What git runs on the catalogue's files in a repository that sync made:
// the files as text for git diff and git log -p, and a merge driver that
// stops a plain git merge of a catalogue changed on both sides.

#include <ostream>
#include <string>

// The movies of a vcr.dat, one line each, or the count of a nmbvcr.dat;
// any other file as it is.
int GitTextCommand(const std::string& file, std::ostream& out, std::ostream& err);

// Leaves ours as it is and fails, saying to run sync: git merges file by
// file, and a catalogue is a pair.
int GitMergeCommand(const std::string& path, std::ostream& err);
