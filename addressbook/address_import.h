#pragma once

#include <istream>
#include <string>

#include "addressbook/column_mapping.h"
#include "addressbook/import_source.h"
#include "addressbook/text_encoding.h"
#include "platform/progress.h"

namespace addressbook {

class Tdm;

// Appends the rows of `source`, each placed in the address table's columns by `mapping`, to the
// address table of the database `dm` has open, and answers how many. A new record gets SDATE
// `today` ("YYYY-MM-DD") and is ticked unless its 선택 says False (a row without one is ticked).
// The rows are read and stored one at a time, all in one transaction, so a file of any length
// takes the memory of a short one; the first row that fails (EImportError naming its line or
// card: a value longer than its column, a tick that is not one, text the file's reader refuses)
// rolls every one back, and so does a cancel: `progress` hears the rows stored so far (the total
// is not known: 0) and stops the import with platform::ECancelled when it answers false. dm's own
// table is not used; the caller reads it again afterwards.
int ImportRecords(Tdm& dm, ImportSource& source, const ColumnMapping& mapping,
                  const std::string& today, const platform::ProgressCallback& progress = {});

// The mapping a file is imported with from the command line, where nobody looks at a preview:
// the default one, and a column it does not place is refused rather than left out (EImportError
// naming the header line and the unknown columns).
ColumnMapping CommandLineMapping(const ImportSource& source);

struct ImportOptions {
  TextEncoding Encoding = TextEncoding::Detect;
  std::string Today;  // SDATE of every new record, "YYYY-MM-DD"
};

// A spreadsheet CSV file as the command line imports it: the header names columns of the
// program's own spreadsheet layout (or their common other names) in any order, with or without
// the export's trailing comma, and is checked before any record is read; then ImportRecords.
int ImportSpreadsheetCsv(Tdm& dm, std::istream& csv, const ImportOptions& options);

}  // namespace addressbook
