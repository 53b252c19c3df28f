/*
 * Prepares an empty catalogue on a cleared blue screen and runs flows on scripted keys, turning
 * the Break of a used-up script into a false result.
 */
#include "support/FlowTest.h"

#include "base/RunTimeError.h"
#include "catalogue/MovieFields.h"
#include "screen/Colours.h"

FlowTest::FlowTest() {
  folder.AddHelpFile();
  AllocateCatalogue(s);
  p.console.SetTextBackground(Blue);
  p.console.SetTextColor(LightCyan);
  p.console.ClearScreen();
}

MovieRec& FlowTest::AddMovie(std::initializer_list<std::string_view> fields) {
  // Slots count from 1: the first movie goes to Movies[1].
  MovieRec& m = s.Movies[++s.MovieCount];
  int field = 0;
  for (std::string_view text : fields) WithField(m, field++, [&](auto& t) { t.assign(text); });
  return m;
}

bool FlowTest::Run(void (*flow)(Program&), std::string_view keys) {
  backend.Type(keys);
  try {
    flow(p);
    return true;
  } catch (const RunTimeError& e) {
    if (e.number() != RunTimeError::CtrlBreak) throw;
    return false;
  }
}
