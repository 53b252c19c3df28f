/*
 * Sends a report to the printer and throws for the first step that fails.
 */
#include "csv/ToolPrinter.h"

#include "base/RunTimeError.h"
#include "printer/PrinterDevice.h"

void PrintReport(std::string_view bytes, const Settings& settings) {
  PrinterDevice printer({.setting = settings.printer, .charset = settings.printerCharset});
  PrintOutcome outcome = printer.Write(bytes);
  // Runs only after a Write without error, so an earlier fault is kept.
  if (outcome.error == 0) outcome = printer.EndReport();
  if (outcome.error != 0)
    throw RunTimeError(outcome.error, "writing to the printer: " + outcome.where);
}
