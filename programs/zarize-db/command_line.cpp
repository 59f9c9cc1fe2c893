/*
 * Reads the tool's arguments into a TCommandLine, checks them against the command and option
 * tables, and runs the command on a new data module. Parse keeps the options it finds and applies
 * them only once the command is known and its operand count is right, so options may come before
 * or after the command. RunZarizeDb gives exit code 0 for work done, 2 for a command line that is
 * wrong and 1 for any other failure, writing the reason to standard error.
 */
#include "programs/zarize-db/command_line.h"

#include <optional>
#include <sstream>

#include "addressbook/address_file.h"
#include "addressbook/address_import.h"
#include "addressbook/address_renewal.h"
#include "addressbook/data_module.h"
#include "addressbook/import_file.h"
#include "addressbook/record_history.h"
#include "addressbook/server_list.h"
#include "platform/atomic_file.h"
#include "platform/today.h"

namespace zarizedb {

namespace {

using addressbook::AddressList;
using addressbook::ColumnMapping;
using addressbook::EAddressFileError;
using addressbook::EImportError;
using addressbook::ExportLayout;
using addressbook::ImportFile;
using addressbook::RecordCounts;
using addressbook::TextEncoding;

// A command line that does not say what to do; answered with exit code 2.
class EUsageError : public platform::Exception {
 public:
  using Exception::Exception;
};

// One parsed command line. Command is the first argument that is not an option, and Operands are
// the words after it. The remaining fields are set only by the Apply functions of kOptions.
struct TCommandLine {
  bool Help = false;
  std::string Command;
  std::vector<std::string> Operands;
  bool Force = false;
  bool Ticked = false;
  bool Label = false;
  bool Apply = false;
  std::optional<std::string> Output;
  TextEncoding Encoding = TextEncoding::Detect;
  std::optional<std::string> Server;
  addressbook::ServerListOptions ServerList;
};

struct TCommandInfo {
  const char* Name;
  // The exact number of operands the command takes. Any other count is answered with the command's
  // Usage.
  std::size_t Operands;
  const char* Usage;
};

constexpr TCommandInfo kCommands[] = {
    {"create", 1,
     "create PATH [--force], or create --server CONNINFO LINKFILE [--schema NAME] "
     "[--share-with ROLE] [--force]"},
    {"import", 2, "import PATH FILE [--encoding=utf-8|cp949]"},
    {"export", 1, "export PATH [--ticked] [--label] [--output FILE]"},
    {"count", 1, "count PATH"},
    {"renew", 2, "renew PATH POSTCODE-DB [--apply]"},
};

const TCommandInfo* FindCommand(const std::string& name) {
  for (const TCommandInfo& info : kCommands)
    if (name == info.Name) return &info;
  return nullptr;
}

// Only these spellings are accepted. Any other name is a usage error, raised from the option's
// Apply once the command is known.
TextEncoding EncodingNamed(const std::string& name) {
  if (name == "utf-8" || name == "utf8" || name == "UTF-8") return TextEncoding::Utf8;
  if (name == "cp949" || name == "CP949") return TextEncoding::Cp949;
  throw EUsageError("unknown encoding '" + name + "' (utf-8 or cp949)");
}

// An option, the command it belongs to, and what it sets; a value-taking one reads its value
// from "--name=value" or the next argument.
struct TOptionInfo {
  const char* Long;
  const char* Short;
  // The one command that may take the option. Using it with any other command is a usage error.
  const char* Command;
  bool TakesValue;
  // A lambda with no capture turns into this function pointer, which lets kOptions be constexpr.
  void (*Apply)(TCommandLine& line, const std::string& value);
};

constexpr TOptionInfo kOptions[] = {
    {"--force", nullptr, "create", false,
     [](TCommandLine& l, const std::string&) { l.Force = true; }},
    {"--server", nullptr, "create", true,
     [](TCommandLine& l, const std::string& v) { l.Server = v; }},
    {"--schema", nullptr, "create", true,
     [](TCommandLine& l, const std::string& v) { l.ServerList.Schema = v; }},
    {"--share-with", nullptr, "create", true,
     [](TCommandLine& l, const std::string& v) { l.ServerList.ShareWith = v; }},
    {"--encoding", nullptr, "import", true,
     [](TCommandLine& l, const std::string& v) { l.Encoding = EncodingNamed(v); }},
    {"--ticked", nullptr, "export", false,
     [](TCommandLine& l, const std::string&) { l.Ticked = true; }},
    {"--label", nullptr, "export", false,
     [](TCommandLine& l, const std::string&) { l.Label = true; }},
    {"--output", "-o", "export", true, [](TCommandLine& l, const std::string& v) { l.Output = v; }},
    {"--apply", nullptr, "renew", false,
     [](TCommandLine& l, const std::string&) { l.Apply = true; }},
};

const TOptionInfo* FindOption(const std::string& name) {
  for (const TOptionInfo& option : kOptions)
    if (name == option.Long || (option.Short && name == option.Short)) return &option;
  return nullptr;
}

TCommandLine Parse(const std::vector<std::string>& args) {
  TCommandLine line;
  std::vector<std::pair<const TOptionInfo*, std::string>> options;
  bool operandsOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" and any word not starting with '-' count as operands, and so does everything after "--".
    // The first of these names the command.
    if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
      if (line.Command.empty())
        line.Command = arg;
      else
        line.Operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      line.Help = true;
    } else {
      // For example, "--encoding=cp949" gives the name "--encoding" and the value "cp949".
      // "--output out.csv" takes its value from the next argument and moves i past it. "--force=1"
      // is refused because --force takes no value.
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const TOptionInfo* option = FindOption(name);
      if (!option) throw EUsageError("unknown option '" + name + "'");
      std::string value;
      if (option->TakesValue && equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (option->TakesValue) {
        if (++i == args.size()) throw EUsageError(std::string(option->Long) + " needs a value");
        value = args[i];
      } else if (equals != std::string::npos) {
        throw EUsageError(std::string(option->Long) + " takes no value");
      }
      // The option is only stored here, because the command it must belong to may not have been
      // read yet.
      options.emplace_back(option, value);
    }
  }
  // Help skips every check below, so "--help" together with a wrong command still prints help. An
  // unknown option has already been refused above.
  if (line.Help) return line;

  if (line.Command.empty()) throw EUsageError("no command given");
  const TCommandInfo* info = FindCommand(line.Command);
  if (!info) throw EUsageError("unknown command '" + line.Command + "'");
  // For example, "export a.mdb b" has two operands where export takes one, so export's usage line
  // is shown.
  if (line.Operands.size() != info->Operands)
    throw EUsageError(std::string("usage: ") + kProgramName + " " + info->Usage);
  // Options are applied in the order they were given, so a repeated option keeps its last value.
  for (const auto& [option, value] : options) {
    if (line.Command != option->Command)
      throw EUsageError(std::string(option->Long) + " is not an option of " + line.Command);
    option->Apply(line, value);
  }
  // This runs after every option has been applied, since --server may come after --schema or
  // --share-with.
  if (!line.Server && (!line.ServerList.Schema.empty() || !line.ServerList.ShareWith.empty()))
    throw EUsageError("--schema and --share-with go with --server");
  return line;
}

void RunImport(addressbook::Tdm& dm, const TCommandLine& line, std::ostream& out) {
  const std::string& path = line.Operands[0];
  const std::string& filePath = line.Operands[1];
  int imported = 0;
  try {
    // Read as it is imported, never whole: a file of any length, or a pipe, costs the same
    // memory. Its first line is checked before the database is opened.
    ImportFile file(filePath, line.Encoding);
    // The file and its first line are read before the database is opened. A header that cannot be
    // placed therefore fails without touching the database.
    const ColumnMapping mapping = CommandLineMapping(file.Source());
    OpenAddressDatabase(dm, path, AddressList::CheckOnly);
    if (dm.conn.ReadOnly()) throw EAddressFileError(path + " is read-only; nothing was imported");
    imported = ImportRecords(dm, file.Source(), mapping, platform::TodayText());
  } catch (const EImportError& e) {
    // Only import errors get the file's path put in front. Other exceptions pass through unchanged
    // and lead to exit code 1.
    throw EAddressFileError(filePath + ": " + e.what() + "; nothing was imported");
  }
  // "record" is used only for exactly 1; 0 gives "imported 0 records".
  out << "imported " << imported << (imported == 1 ? " record" : " records") << " into " << path
      << '\n';
}

void RunExport(addressbook::Tdm& dm, const TCommandLine& line, std::ostream& out) {
  OpenAddressDatabase(dm, line.Operands[0]);
  const ExportLayout layout = line.Label ? ExportLayout::Label : ExportLayout::Spreadsheet;
  if (line.Output) {
    platform::AtomicFileWriter file(*line.Output);
    // Commit comes only after ExportRecords has returned, so an exception from the export skips
    // it.
    ExportRecords(dm, layout, line.Ticked, file.Stream());
    file.Commit();
    return;
  }
  // Whole or not at all on standard output too: a failure half-way prints nothing.
  std::ostringstream text;
  ExportRecords(dm, layout, line.Ticked, text);
  out << text.str() << std::flush;
  // The stream is checked after the flush, so a failed write becomes exit code 1 instead of being
  // lost.
  if (!out) throw EAddressFileError("standard output cannot be written");
}

// ID, name and the address as the record holds it, tab-separated.
std::string RecordColumns(const addressbook::RenewalAddress& a) {
  return std::to_string(a.Id) + '\t' + a.Name + '\t' + a.Postcode + '\t' + a.Address + '\t' +
         a.Detail;
}

const char* Records(std::size_t count) {
  return count == 1 ? " record" : " records";
}

void RunRenew(addressbook::Tdm& dm, const TCommandLine& line, std::ostream& out) {
  const std::string& path = line.Operands[0];
  // The postcode database is opened first and the address list after it. Read-only only matters
  // when --apply is given.
  addressbook::AddressRenewer renewer(line.Operands[1]);
  OpenAddressDatabase(dm, path, AddressList::CheckOnly);
  if (line.Apply && dm.conn.ReadOnly())
    throw EAddressFileError(path + " is read-only; nothing was renewed");
  const addressbook::RenewalPlan plan = PlanRenewal(dm.conn, renewer);
  // The report is kept in memory and written only after ApplyRenewal, so a failed renewal prints
  // no record lines.
  std::ostringstream report;
  for (const addressbook::RenewalProposal& p : plan.Proposals)
    report << "renew\t" << RecordColumns(p.Old) << '\t' << p.Postcode << '\t' << p.Address << '\t'
           << p.Detail << '\n';
  std::size_t ambiguous = 0;
  for (const addressbook::UnsettledAddress& u : plan.Unsettled) {
    const bool several = u.Why == addressbook::RenewalFailure::Ambiguous;
    // Adding the bool counts the ambiguous addresses; every other unsettled one is unknown. For
    // example, 5 unsettled with 2 ambiguous gives unknown 3.
    ambiguous += several;
    report << (several ? "ambiguous\t" : "unknown\t") << RecordColumns(u.Old) << '\n';
  }
  const std::size_t unknown = plan.Unsettled.size() - ambiguous;
  // With no proposals, nothing is written, even with --apply.
  if (line.Apply && !plan.Proposals.empty()) {
    addressbook::RecordHistory history(dm);
    ApplyRenewal(history, dm.conn, plan.Proposals);
  }
  // Without --apply the count line reads, for example, "to renew: 3 records; ambiguous: 2;
  // unknown: 3; nothing was changed (--apply renews)".
  report << (line.Apply ? "renewed " : "to renew: ") << plan.Proposals.size()
         << Records(plan.Proposals.size()) << "; ambiguous: " << ambiguous
         << "; unknown: " << unknown
         << (line.Apply ? "\n" : "; nothing was changed (--apply renews)\n");
  out << report.str() << std::flush;
}

void Run(const TCommandLine& line, std::ostream& out) {
  addressbook::Tdm dm;
  // Every command takes at least one operand, and Parse has checked the count, so Operands[0]
  // exists here.
  const std::string& path = line.Operands[0];
  // --server alone decides which of the two create forms runs.
  if (line.Command == "create" && line.Server) {
    CreateServerAddressList(dm, *line.Server, path, line.ServerList, line.Force);
    out << "created the list on the server and its link file " << path << '\n';
  } else if (line.Command == "create") {
    CreateAddressDatabase(dm, path, line.Force);
    out << "created " << path << '\n';
  } else if (line.Command == "import") {
    RunImport(dm, line, out);
  } else if (line.Command == "export") {
    RunExport(dm, line, out);
  } else if (line.Command == "renew") {
    RunRenew(dm, line, out);
  } else if (line.Command == "count") {
    OpenAddressDatabase(dm, path);
    const RecordCounts count = CountRecords(dm);
    out << "records: " << count.Records << "\nticked: " << count.Ticked << '\n';
  }
}

}  // namespace

std::string HelpText() {
  // Nothing ties this text to kCommands or kOptions; it must be changed along with them.
  return std::string("Usage: ") + kProgramName + R"( COMMAND ARGUMENTS...
Keeps Zeravu's address databases (.mdb) from the command line.

  create PATH [--force]
      Makes a new, empty address database at PATH the way Zeravu's new-database button makes
      it: the tables GROUP_ID and addr_rec, and the data source ZAZAVOROR registered in the
      ODBC data-source file ($ODBCINI, else ~/.odbc.ini). An existing file is left alone
      unless --force is given, which replaces it once the new one is whole: if any step
      fails, the old file is left as it was.

  create --server CONNINFO LINKFILE [--schema NAME] [--share-with ROLE] [--force]
      Makes a new, empty address list on the PostgreSQL server that CONNINFO names (a libpq
      connection string or URI, without a password: libpq finds it in ~/.pgpass or the
      service file) and writes LINKFILE, a small text file that Zeravu and this program open
      as they open an address database. Records and groups are shared; each person, connected
      as a role of their own, keeps their own ticks. --schema keeps the list in that schema
      (made when missing); --share-with lets a role (a person, or a group role of the office's
      people) read and change it. LINKFILE is left alone unless --force is given, and appears
      only once the list is made.

  In the commands below PATH may be a link file as well as an address database.

  import PATH FILE [--encoding=utf-8|cp949]
      Appends the records of a spreadsheet list or a vCard file to the database at PATH, the
      same way Zeravu's "가져오기" button does. A file whose text begins with BEGIN:VCARD is
      read as vCards (2.1, 3.0 or 4.0, as phones and mail programs export them: N or FN,
      ORG, ADR, TEL ...); any other as a spreadsheet list, whose first line names the
      columns: any of those Zeravu's spreadsheet export writes (선택, 이름, 존칭, 우편번호,
      주소, ... 발송) or their common other names (성명, 핸드폰, Zip Code ...), in any
      order; a column it cannot place is refused. Zeravu's own export (every line ending in a
      comma, LF) and RFC 4180 files from spreadsheet programs (quoted values, CRLF) both
      read. The text is UTF-8 (with or without a byte-order mark) or code page 949, found out
      from the first line that is not plain ASCII (the header, as a rule) unless --encoding
      names it; in a vCard file it is how a value without a CHARSET is read when it is not
      UTF-8. Each new record gets today's date and is ticked unless its 선택 says False or 0
      (True, False, 1, 0 and empty are read; empty leaves it ticked).
      A bad line or card (more fields than the header line, a value longer than its column,
      text that is not in the encoding) stops the import with its number: nothing is added.
      The first line is checked first and the file is read as it is imported, so a long
      file, or a pipe (/dev/stdin), takes no more memory than a short one.

  export PATH [--ticked] [--label] [--output FILE]
      Writes the records as Zeravu's spreadsheet export writes them (code page 949, every
      line ending in a comma, the tick as True, False or empty), or with --label in the
      layout of the label hand-off file (우편번호,주소,상세주소,회사,이름,존칭). Every record
      is written; with --ticked only the ticked ones, as Zeravu's buttons do. The text goes
      to standard output, or with --output (-o) to FILE, which is replaced only once the
      export is whole.

  count PATH
      Prints the number of records and of ticked records.

  renew PATH POSTCODE-DB [--apply]
      Looks up, in the current postcode database POSTCODE-DB (road-name addresses, five-digit
      postcodes), every record whose postcode has six digits or whose address is a lot
      address (a 동, 리 or 가 and its lot number, in 주소 or at the start of 상세주소), as
      Zeravu's "주소 정비" does. Where the database gives exactly one answer for the road and
      building number or the lot, the record is to take its five-digit postcode and road
      address, and 상세주소 loses the lot number it held. One line per record, tab-separated:
        renew     ID 이름 우편번호 주소 상세주소  then the new 우편번호 주소 상세주소
        ambiguous ID 이름 우편번호 주소 상세주소  (more than one answer)
        unknown   ID 이름 우편번호 주소 상세주소  (no answer)
      then a line of counts. Nothing is changed unless --apply is given, which changes every
      record of a renew line in one transaction (all of them or none); the lines keep the old
      values.

  -h, --help
      Prints this text.

Exit status: 0 when the command did its work, 1 when it failed (the reason is on standard
error), 2 when the command line is wrong.
)";
}

int RunZarizeDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const TCommandLine line = Parse(args);
    if (line.Help) {
      out << HelpText();
      return 0;
    }
    Run(line, out);
    return 0;
  } catch (const EUsageError& e) {
    err << kProgramName << ": " << e.what() << "\nTry '" << kProgramName << " --help'.\n";
    return 2;
  } catch (const std::exception& e) {
    err << kProgramName << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace zarizedb
