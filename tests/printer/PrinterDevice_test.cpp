// The printer device against real files, FIFOs and commands: every report
// lands in the file named now, nothing waits longer than the bound, a stop
// ends a wait at once, and a fault says what happened in a user's words,
// then names the printer and the system's reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "printer/PrinterDevice.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Drives a PrinterDevice through Write and EndReport against real paths, FIFOs and shell commands,
// then checks the returned PrintOutcome and what reached the target. Setting builds the options,
// the Printer fixture supplies the folder, and two parametrised suites run stalls and command
// faults from tables. Relative names such as out.prn are looked up again through the fixture's
// folder, so the tests rely on it being the working directory. The short bound keeps the waits
// brief; the expected messages give these 300 ms as 1 s.
constexpr int BoundMs = 300;

// Fills in only the target and the bound; a test that needs a charset, a wake descriptor or a stop
// callback sets it on the returned copy.
PrinterDevice::Options Setting(std::string setting) {
  PrinterDevice::Options o;
  o.setting = std::move(setting);
  o.boundMs = BoundMs;
  return o;
}

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Printer : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(Printer, OpensForEachReportSoAMovedFileKeepsOnlyItsOwn) {
  PrinterDevice printer(Setting(""));
  ASSERT_EQ(printer.Write("one\r\n").error, 0);
  ASSERT_EQ(printer.EndReport().error, 0);
  // A rename does not disturb an open descriptor, so a device that kept the file open past
  // EndReport would put "two" into report.txt.
  fs::rename(folder.path() / "LPT1", folder.path() / "report.txt");
  ASSERT_EQ(printer.Write("two\r\n").error, 0);
  ASSERT_EQ(printer.EndReport().error, 0);
  EXPECT_EQ(folder.Read("report.txt"), "one\r\n");
  EXPECT_EQ(folder.Read("LPT1"), "two\r\n");
}

TEST_F(Printer, AFaultSaysWhatHappenedThenNamesThePrinterAndTheReason) {
  fs::create_directory("folder");
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent/usb/lp0",
       "there is no such printer: /nonexistent/usb/lp0 (No such file or directory)"},
      {"folder", "the printer is a folder: folder (Is a directory)"},
  };
  for (const auto& [setting, where] : cases) {
    PrinterDevice printer(Setting(setting));
    const PrintOutcome o = printer.Write("x");
    EXPECT_EQ(o.error, 160);
    EXPECT_EQ(o.where, where);
  }
}

struct Stall {
  const char* name;
  bool reader;  // a reader that never reads, else none at all
  const char* where;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Stall; failures then show the case name instead of raw bytes.
void PrintTo(const Stall& c, std::ostream* os) { *os << c.name; }

class PrinterFifo : public Printer, public ::testing::WithParamInterface<Stall> {};

TEST_P(PrinterFifo, WaitsNoLongerThanTheBound) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Opening the read end without O_NONBLOCK would block here for a writer that only appears later
  // on this same thread. The descriptor must stay open during Write, or the case turns into the
  // one without a reader.
  const int reader = GetParam().reader ? open("fifo", O_RDONLY | O_NONBLOCK) : -1;
  PrinterDevice printer(Setting("fifo"));
  const auto start = Clock::now();
  // 1 << 20 is 1,048,576 bytes, far beyond a FIFO's default capacity on Linux, so with a stalled
  // reader Write fills the buffer and then has to wait.
  const PrintOutcome o = printer.Write(std::string(1 << 20, 'x'));
  EXPECT_EQ(o.error, 160);
  EXPECT_EQ(o.where, GetParam().where);
  EXPECT_GE(MsSince(start), BoundMs / 2);  // it waited, and did not give up at once
  EXPECT_LT(MsSince(start), BoundMs + 1000);
  if (reader >= 0) close(reader);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, PrinterFifo,
    ::testing::Values(Stall{"WithoutAReader", false,
                            "nobody is reading from the printer FIFO: fifo (No such device or "
                            "address)"},
                      Stall{"WithAStalledReader", true,
                            "the printer took nothing for 1 s: fifo (Connection timed out)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Printer, AStopEndsAWaitingPrintAtOnce) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  int wake[2];
  ASSERT_EQ(pipe(wake), 0);
  std::atomic<bool> stop = false;
  PrinterDevice::Options o = Setting("fifo");
  // Far above the 1000 ms checked below, so a quick return can only come from the stop and not
  // from the bound.
  o.boundMs = 10000;
  o.wakeFd = wake[0];
  o.stopAsked = [&] { return stop.load(); };
  PrinterDevice printer(o);
  std::thread signal([&] {
    // The pause gives Write time to be waiting on the FIFO. The flag is set before the byte is
    // sent, so that a device woken by the byte already finds stopAsked true.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    ASSERT_EQ(write(wake[1], "", 1), 1);
  });
  const auto start = Clock::now();
  const PrintOutcome outcome = printer.Write("x");
  // The thread uses stop and wake by reference, so it must finish before the pipe is closed and
  // the locals go out of scope.
  signal.join();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_LT(MsSince(start), 1000);
  close(wake[0]);
  close(wake[1]);
}

TEST_F(Printer, ACommandGetsEachReportOnItsInputExactly) {
  std::string report;
  for (int b = 0; b < 256; ++b) report += static_cast<char>(b);
  PrinterDevice printer(Setting("|cat > printed.bin"));
  // The shell's > empties printed.bin whenever the command starts, so the second round matches one
  // report only if EndReport ended the first command; a single command for both would leave 512
  // bytes. Reading straight after EndReport also needs the command to have finished by then.
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(printer.Write(report).error, 0);
    ASSERT_EQ(printer.EndReport().error, 0);
    EXPECT_EQ(folder.Read("printed.bin"), report);
  }
}

struct CommandFault {
  const char* name;
  const char* setting;
  // Decides where the fault can surface: 10 bytes fit in the pipe, so Write may succeed and leave
  // the fault to EndReport, while 1 << 20 bytes need a command that reads.
  std::size_t bytes;  // of the report
  const char* where;
};
void PrintTo(const CommandFault& c, std::ostream* os) { *os << c.name; }

class PrinterCommand : public Printer, public ::testing::WithParamInterface<CommandFault> {};

TEST_P(PrinterCommand, ThatFailsOrHangsIsAPrinterFaultWithinTheBound) {
  PrinterDevice printer(Setting(GetParam().setting));
  const auto start = Clock::now();
  PrintOutcome o = printer.Write(std::string(GetParam().bytes, 'x'));
  // EndReport runs only after a successful Write, so the first fault is the one compared,
  // whichever call returned it.
  if (o.error == 0) o = printer.EndReport();
  EXPECT_EQ(o.error, 160);
  EXPECT_EQ(o.where, GetParam().where);
  EXPECT_LT(MsSince(start), BoundMs + 1000);
}

// The shell gives 127 for a command it cannot find and 126 for one it cannot execute. The last two
// cases differ in the state of the input: plain sleep keeps it open but unread, so the pipe fills
// and the wait times out, while exec 0<&- closes it, so writing fails with a broken pipe.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterCommand,
    ::testing::Values(
        CommandFault{"EndsWithAStatus", "|cat >/dev/null; exit 3", 1 << 20,
                     "the printer command failed (status 3): |cat >/dev/null; exit 3"},
        // Whether the report fits in the pipe or not, the status names the cause.
        CommandFault{"NotFoundShortReport", "|no-such-printer-command", 10,
                     "the printer command was not found (status 127): |no-such-printer-command"},
        CommandFault{"NotFoundLongReport", "|no-such-printer-command", 1 << 20,
                     "the printer command was not found (status 127): |no-such-printer-command"},
        CommandFault{"CannotBeRun", "|/dev/null", 10,
                     "the printer command could not be run (status 126): |/dev/null"},
        CommandFault{"Killed", "|kill -9 $$", 1 << 20,
                     "the printer command was ended by signal 9: |kill -9 $$"},
        CommandFault{"NeverEnds", "|sleep 30", 10,
                     "the printer command did not end within 1 s: |sleep 30"},
        CommandFault{"NeverReads", "|sleep 30", 1 << 20,
                     "the printer took nothing for 1 s: |sleep 30 (Connection timed out)"},
        CommandFault{"StopsReading", "|exec 0<&-; sleep 30", 1 << 20,
                     "the printer command stopped reading: |exec 0<&-; sleep 30 (Broken pipe)"}),
    [](const auto& p) { return std::string(p.param.name); });

// A report of code page 437 bytes as the printer's character set has it:
// exact without one, each character converted with one, '?' for what the
// set lacks, the control bytes as they are.
TEST_F(Printer, ACharsetConvertsEachReportFromCodePage437) {
  const std::string report = "Caf\x82 \xC9\xCD\xBB \xE1\r\n\x0C";
  // In latin1 the byte 82 (é) becomes E9 and E1 (ß) becomes DF, while the three box-drawing bytes
  // become one question mark apiece; ASCII lacks all five.
  const struct {
    const char* charset;
    std::string printed;
  } cases[] = {
      {"", report},
      {"UTF-8", "Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xC3\x9F\r\n\x0C"},
      {"latin1", "Caf\xE9 ??? \xDF\r\n\x0C"},
      {"ASCII", "Caf? ??? ?\r\n\x0C"},
  };
  for (const auto& c : cases) {
    PrinterDevice::Options o = Setting("out.prn");
    o.charset = c.charset;
    PrinterDevice printer(o);
    ASSERT_EQ(printer.Write(report).error, 0) << c.charset;
    ASSERT_EQ(printer.EndReport().error, 0);
    EXPECT_EQ(folder.Read("out.prn"), c.printed) << c.charset;
    // Without this the last case's output would still be there, and the final check that an
    // unknown charset creates no file would fail.
    fs::remove(folder.path() / "out.prn");
  }
  PrinterDevice::Options o = Setting("out.prn");
  o.charset = "klingon";
  const PrintOutcome unknown = PrinterDevice(o).Write(report);
  EXPECT_EQ(unknown.error, 160);
  EXPECT_EQ(unknown.where, "CASSADEX_PRINTER_CHARSET=klingon: iconv knows no such character set");
  EXPECT_FALSE(fs::exists(folder.path() / "out.prn"));
}

}  // namespace
