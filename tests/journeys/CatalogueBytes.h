#pragma once
// The catalogue files and printer output as bytes, for tests that check
// what a user keeps after a run of the built program.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/TmuxSession.h"

// A movie's nine fields: name, type, tape, comment, stars, rating, run time.
using Fields = std::vector<std::string>;

inline constexpr int FieldWidths[9] = {40, 8, 4, 18, 18, 18, 18, 6, 12};
inline constexpr int RecordBytes = 151;
inline constexpr int Slots = 2500;

std::string ReadFile(const std::filesystem::path& path);

// One record of vcr.dat as the program writes a movie typed into blank
// slots: each field a length byte and its characters, the rest zero.
std::string Record(const Fields& fields);
// The fields of a stored record as the program reads them: a length above
// a field's maximum stops at the maximum.
Fields FieldsOf(std::string_view record);
// The 2500 records of vcr.dat: these movies, then blank records.
std::string Catalogue(const std::vector<Fields>& movies);
// The records, then blank records up to 2500.
std::string CatalogueOf(std::string records);
// nmbvcr.dat.
std::string Count(int n);

// A movie's three printed lines in a listing.
std::string PrintedEntry(const Fields& m);
// The sheet of one movie, printed from the look-up by name.
std::string PrintedSheet(const Fields& m);

// A session whose folder holds these catalogue files.
SessionOptions WithFiles(const std::string& records, const std::string& count);
