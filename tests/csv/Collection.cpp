/*
 * Supplies the sample movies and loads a CSV text into the test's folder by way of the import
 * command.
 */
#include "csv/Collection.h"

#include <gtest/gtest.h>

const char* const SmallCollectionCsv =
    "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\n"
    "Alien,Horror,1,,Sigourney Weaver,Tom Skerritt,,R,117\n"
    "Aliens,horror,1,,Sigourney Weaver,Michael Biehn,,R,2h17\n"
    "Casablanca,Drama,10,classic,Humphrey Bogart,Ingrid Bergman,,PG,1:42\n"
    "Brazil,Comedy,2,,Jonathan Pryce,,,R,about 2h\n"
    "Metropolis,Drama,,silent,,,,,\n"
    "Heat,Crime,a2,,Al Pacino,Robert De Niro,al pacino,R,170 min\n";

// Since the import replaces the pair, a test may call this again to swap the sample for its own
// movies.
void Collection::Put(const std::string& csv) const {
  folder.Write("movies.csv", csv);
  const ToolRun made = Tool({"import", "--replace", "movies.csv"});
  // A fatal assertion leaves only this function, so a caller other than SetUp runs on after a
  // failure.
  ASSERT_EQ(made.status, 0) << made.err;
}
