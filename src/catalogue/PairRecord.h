#pragma once
// What tells a later reader that vcr.dat and nmbvcr.dat come from one save:
// each save writes the checksums of both files' contents to a small file
// beside them, "vcr.pair". A sync tool that has carried one file of a new
// pair and not yet the other leaves exactly one of the two unlike what it
// records; such a pair is refused. A record unlike both files belongs to
// a pair put there whole (a copy, a restore by hand) and is renewed by the
// next save; a missing or unreadable record is no record.

#include <optional>
#include <string>

#include "base/RunTimeError.h"
#include "catalogue/Journal.h"

inline constexpr const char* PairRecordFileName = "vcr.pair";

// The words after "reading vcr.dat: " with which a torn pair is refused.
inline constexpr const char* TornPairWords =
    "vcr.dat and nmbvcr.dat come from two different saves (a sync may still be under way); "
    "cassadex-csv check --accept takes them as they are";

struct PairSums {
  std::uint32_t records, count;
  bool operator==(const PairSums&) const = default;
};

PairSums SumsOf(const PairBytes& pair);

// The record in folder ("" for the current one), when there is one of ours.
std::optional<PairSums> ReadPairRecord(const std::string& folder);

// Makes `pair` the recorded one, in one step where the folder takes a new
// file, else over the old record in place; else removes it, so that no
// record is left that the pair would contradict.
void RecordPair(const std::string& folder, const PairBytes& pair);

// For a save that cannot record its pair before it writes it.
void RemovePairRecord(const std::string& folder);

// Whether exactly one file of `pair` differs from the record in folder.
bool PairIsTorn(const std::string& folder, const PairBytes& pair);

// Error 100 at reading vcr.dat when the pair is torn.
void RefuseTornPair(const std::string& folder, const PairBytes& pair);

// Whether a failure is that refusal.
bool IsTornPair(const RunTimeError& e);
