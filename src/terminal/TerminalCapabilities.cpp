/*
 * Copies the terminfo entry that is current into a plain struct of strings ready to send.
 * CurrentCapabilities reads whatever entry cur_term points to, so SetUpTerminfo has to succeed
 * before it; CapabilitiesOf puts another entry in place for one read and then restores the first.
 * Fixed strings lose their padding when they are fetched, and parameterised ones are stripped
 * again after tiparm has filled them in.
 */
#include "terminal/TerminalCapabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace {

// Padding ("$<5>") is for terminals on real lines at low speeds, which
// also have flow control; it is never sent.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      // "a$<5>b" comes out as "ab"; a "$<" that is never closed stays in the text as it is.
      const char* end = p + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        // Left on the '>', which the loop's own step then passes.
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// tigetflag gives -1 for a name that is no flag, so only a positive answer counts.
bool Flag(const char* name) { return tigetflag(name) > 0; }

// Negative where the entry has no such number, and passed on so: rows and cols may be below 0.
int Number(const char* name) { return tigetnum(name); }

TerminalCapabilities::Parameterised WithOne(const char* name) {
  const std::string form = Capability(name);
  // A type without the string still gets a function that can be called, unlike position, which
  // stays unset without cup.
  if (form.empty()) return [](int) { return std::string(); };
  return [form](int n) { return WithoutPadding(tiparm(form.c_str(), n)); };
}

}  // namespace

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr has two failures: null for a string the entry lacks, and -1 as a pointer for a name
  // that is no string capability.
  return value != nullptr && value != reinterpret_cast<char*>(-1) ? WithoutPadding(value) : "";
}

TerminalCapabilities WithoutColours(TerminalCapabilities caps) {
  caps.colours = TerminalCapabilities::Colours::Attributes;
  caps.foreground = {};
  caps.background = {};
  return caps;
}

TerminalCapabilities CurrentCapabilities() {
  TerminalCapabilities c;
  c.autoMargins = Flag("am");
  c.lateWrap = Flag("xenl");
  c.backgroundErase = Flag("bce");
  c.moveInAttributes = Flag("msgr");

  if (const std::string cup = Capability("cup"); !cup.empty())
    c.position = [cup](ZeroBasedSpot to) {
      return WithoutPadding(tiparm(cup.c_str(), to.row, to.col));
    };
  c.up = Capability("cuu1");
  c.down = Capability("cud1");
  c.left = Capability("cub1");
  c.right = Capability("cuf1");
  c.carriageReturn = Capability("cr");
  c.home = Capability("home");
  c.upBy = WithOne("cuu");
  c.downBy = WithOne("cud");
  c.leftBy = WithOne("cub");
  c.rightBy = WithOne("cuf");
  c.toColumn = WithOne("hpa");
  c.toRow = WithOne("vpa");

  c.clear = Capability("clear");
  c.eraseLineEnd = Capability("el");
  c.eraseChars = WithOne("ech");
  c.insertOne = Capability("ich1");
  // Types with only the counted form get it expanded for one character; with neither, insertOne
  // stays empty.
  if (c.insertOne.empty()) c.insertOne = WithOne("ich")(1);
  c.insertOn = Capability("smir");
  c.insertOff = Capability("rmir");

  c.normal = Capability("sgr0");
  c.bold = Capability("bold");
  c.reverse = Capability("rev");
  c.underline = Capability("smul");
  const std::string setaf = Capability("setaf"), setab = Capability("setab");
  const int colours = Number("colors"), pairs = Number("pairs");
  // Eight foregrounds on eight backgrounds need 64 pairs, sixteen need 128: 256 colours with only
  // 64 pairs still gives EightAndBold.
  if (!setaf.empty() && !setab.empty() && colours >= 8 && pairs >= 64)
    c.colours = colours >= 16 && pairs >= 128 ? TerminalCapabilities::Colours::Sixteen
                                              : TerminalCapabilities::Colours::EightAndBold;
  if (c.colours != TerminalCapabilities::Colours::None) {
    // With EightAndBold, foreground 8 to 15 stay empty.
    const int shown = c.colours == TerminalCapabilities::Colours::Sixteen ? 16 : 8;
    for (int n = 0; n < shown; ++n) c.foreground[n] = WithoutPadding(tiparm(setaf.c_str(), n));
    for (int n = 0; n < 8; ++n) c.background[n] = WithoutPadding(tiparm(setab.c_str(), n));
  }

  c.acsOn = Capability("smacs");
  c.acsOff = Capability("rmacs");
  // Without smacs the table stays empty, so TerminalLooks finds no line-drawing character and
  // takes its ASCII ones.
  if (!c.acsOn.empty()) c.lineDrawing = Capability("acsc");
  c.acsEnable = Capability("enacs");

  c.cursorHidden = Capability("civis");
  c.cursorNormal = Capability("cnorm");
  c.cursorVisible = Capability("cvvis");
  if (const std::string shape = Capability("Ss"); !shape.empty()) {
    constexpr int SteadyUnderline = 4, SteadyBlock = 2;
    c.underlineShape = WithoutPadding(tiparm(shape.c_str(), SteadyUnderline));
    c.blockShape = WithoutPadding(tiparm(shape.c_str(), SteadyBlock));
    c.shapeReset = Capability("Se");
    if (c.shapeReset.empty()) c.shapeReset = WithoutPadding(tiparm(shape.c_str(), 0));
  }

  c.enterScreen = Capability("smcup");
  c.leaveScreen = Capability("rmcup");
  c.beep = Capability("bel");
  c.rows = Number("lines");
  c.cols = Number("cols");
  return c;
}

bool SetUpTerminfo(int fd) {
  int error = 0;
  // Given a place for the error, setupterm returns a failure instead of printing a message and
  // ending the program.
  return setupterm(nullptr, fd, &error) == OK;
}

void ReleaseTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

bool CapabilitiesOf(const char* type, TerminalCapabilities& caps) {
  TERMINAL* const before = cur_term;
  int error = 0;
  // The descriptor only serves to read the size, which is not asked for.
  if (setupterm(type, STDERR_FILENO, &error) != OK) {
    set_curterm(before);
    return false;
  }
  caps = CurrentCapabilities();
  // set_curterm returns the entry it replaces, so this frees the one just read, after its strings
  // were copied, and makes the earlier one current again.
  del_curterm(set_curterm(before));
  return true;
}
