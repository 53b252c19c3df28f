#pragma once
// How signals reach the terminal backend. A handler only notes the signal
// and writes a byte to a pipe, so that a wait in poll() wakes up and the
// work is done in the event loop; a fatal signal hands the terminal back
// and then takes its default course.

namespace TerminalSignals {

// Installs the handlers where a signal still has its default action (one
// that someone chose to ignore stays ignored) and ignores SIGPIPE, so that
// a broken printer is an error and not the end. False when no pipe could
// be had.
bool Install();
// Puts the earlier actions back and closes the pipe.
void Uninstall();

// The end of the pipe to wait on; Drain empties it.
int WakeFd();
void Drain();

// SIGINT, SIGTERM or SIGHUP has arrived; it stays so.
bool BreakArrived();
// SIGTERM or SIGHUP among them: the end was not the user's Ctrl-Break.
bool HangUpArrived();
// Each true once for every arrival of SIGTSTP, SIGCONT, SIGWINCH.
bool TakeStop();
bool TakeContinue();
bool TakeResize();
// A continue has arrived that TakeContinue has not yet taken; it undoes any
// stop that came before it.
bool ContinuePending();

}  // namespace TerminalSignals
