#pragma once
// The first sheet of an XLSX workbook as rows of texts: a text cell as it
// stands, a number as the General format shows it, a date or a time in ISO
// form, a formula by the value last worked out for it.

#include "csv/CsvReader.h"
#include "csv/TableBuilder.h"
#include "csv/sheets/ZipReader.h"

CsvTable ReadXlsx(const ZipReader& zip, const TableBounds& bounds);
