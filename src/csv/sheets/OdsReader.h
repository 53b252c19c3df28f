#pragma once
// The first sheet of an OpenDocument spreadsheet as rows of texts: a cell
// as the sheet shows it, a date or a time in ISO form, a formula by the
// value last worked out for it; notes on cells left out.

#include "csv/CsvReader.h"
#include "csv/TableBuilder.h"
#include "csv/sheets/ZipReader.h"

CsvTable ReadOds(const ZipReader& zip, const TableBounds& bounds);
