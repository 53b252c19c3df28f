#pragma once
// The catalogue as one self-contained HTML page: the movies as a table to
// sort and search, with their loans, a block a movie on a phone, the shelf
// list by tape and the statistics as charts, readable with scripts off and
// printable. Its policy lets it fetch nothing, not even by mistake.

#include <string>
#include <vector>

#include "csv/Command.h"
#include "csv/Loans.h"
#include "csv/OutputFile.h"

// The page, UTF-8. Every text of the catalogue and the loans is escaped;
// loans due before today (YYYY-MM-DD) are marked overdue.
std::string CataloguePage(const Catalogue& s, const std::vector<Loan>& loans,
                          const std::string& today);

// cassadex-csv html: the page on standard output.
int HtmlCommand(const Invocation& in, const OutputTarget& target);

// How many of the most listed stars the page charts, and how many bars a
// chart has at most: the largest, in their order.
inline constexpr std::size_t ChartedStars = 10;
inline constexpr std::size_t ChartedBars = 40;
