/*
 * Opens the database a Jet-style connection string names, as a Storage for a server link or a
 * file, and forwards transactions, statements, per-user columns and sharing to it. Functions are
 * kept in FFunctions so each Open defines them on the new storage. Datasets and commands register
 * through the Attach and Detach calls, and Close closes or unprepares each before the storage
 * goes. Calls that reach the storage throw while closed, except ReadOnly and ReadOnlyReason, which
 * answer false and empty.
 */
#include "dbengine/connection.h"

#include <algorithm>

#include "dbengine/command.h"
#include "dbengine/connection_string.h"
#include "dbengine/dataset.h"
#include "dbengine/errors.h"
#include "dbengine/pg_storage.h"
#include "dbengine/server_link.h"
#include "dbengine/sqlite_storage.h"
#include "dbengine/storage.h"
#include "platform/ascii_case.h"

namespace dbengine {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

// A missing key reads as an empty string, so an absent Provider or Data Source fails the checks in
// Open.
std::string Property(const TConnectionProperties& properties, const char* key) {
  const auto it = properties.find(key);
  return it == properties.end() ? std::string() : it->second;
}

// "Mode" asks for read-only access when it names Read without Write ("Read", "Share Deny None").
bool ModeIsReadOnly(const std::string& mode) {
  // Compared in upper case so letter case does not matter: "Read" is read-only, while "ReadWrite"
  // and "Share Deny Write" contain WRITE and open writable.
  const std::string upper = platform::UpperCase(mode);
  return upper.find("READ") != std::string::npos && upper.find("WRITE") == std::string::npos;
}

}  // namespace

TADOConnection::TADOConnection() = default;

TADOConnection::~TADOConnection() {
  Close();
}

void TADOConnection::Open() {
  // Opening an open connection does nothing; a changed ConnectionString takes effect only after
  // Close.
  if (Connected()) return;
  const TConnectionProperties properties = ParseConnectionString(ConnectionString);
  const std::string provider = Property(properties, "Provider");
  // The provider is matched with SameText, so any letter case of the one name passes.
  if (!platform::SameText(provider, kProvider))
    throw EDatabaseError("The provider '" + provider + "' cannot be found; only " + kProvider +
                         " is installed.");
  const std::string path = Property(properties, "Data Source");
  if (path.empty()) throw EDatabaseError("The connection string names no Data Source.");
  const bool readOnly = ModeIsReadOnly(Property(properties, "Mode"));
  std::unique_ptr<Storage> storage = IsServerLink(path)
                                         ? OpenServerStorage(path, readOnly)
                                         : OpenFileStorage(path, readOnly, AccessReader);
  // Functions defined before this Open, or during an earlier one, are defined again on the new
  // storage, in the order they were added.
  for (const auto& definition : FFunctions)
    storage->DefineFunction(definition->Name, definition->ArgumentCount, definition->Function);
  // The storage calls back into ReportProgress; the lambda holds this, and the storage it is given
  // to is owned by this connection.
  storage->WatchProgress([this] { return ReportProgress(); });
  // FStorage is set only once every step above succeeded, so a throw leaves the connection closed.
  FStorage = std::move(storage);
}

void TADOConnection::Close() {
  if (!Connected()) return;
  // Closing a dataset detaches it, so walk a copy.
  const std::vector<TDataSet*> dataSets = FDataSets;
  for (TDataSet* dataSet : dataSets) dataSet->Close();
  FDataSets.clear();
  // Unprepare calls DetachCommand, which erases from FCommands, so this walks a copy too.
  for (TADOCommand* command : std::vector<TADOCommand*>(FCommands)) command->Unprepare();
  FCommands.clear();
  FStorage.reset();  // an open transaction is rolled back
  // Cleared after the storage is gone, so a later Open starts with no transaction and BeginTrans
  // is allowed.
  FInTransaction = false;
}

bool TADOConnection::ReadOnly() const {
  return Connected() && FStorage->ReadOnly();
}

const std::string& TADOConnection::ReadOnlyReason() const {
  // A static empty string lets a reference be returned while no storage exists.
  static const std::string kNone;
  return Connected() ? FStorage->ReadOnlyReason() : kNone;
}

void TADOConnection::RequireOpen() const {
  if (!Connected()) throw EDatabaseError("The connection is closed.");
}

bool TADOConnection::IsFile() const {
  return Data().IsFile();
}

bool TADOConnection::HasTable(const std::string& name) const {
  return Data().HasTable(name);
}

Storage& TADOConnection::Data() const {
  RequireOpen();
  return *FStorage;
}

void TADOConnection::BeginTrans() {
  RequireOpen();
  // One transaction at a time: a nested BeginTrans is refused before the storage sees it.
  if (FInTransaction) throw EDatabaseError("A transaction is already in progress.");
  FStorage->Begin();
  FInTransaction = true;
}

void TADOConnection::CommitTrans() {
  RequireOpen();
  if (!FInTransaction) throw EDatabaseError("No transaction is in progress.");
  // The flag is cleared only after Commit returns, so a commit that throws still leaves the
  // transaction in progress.
  FStorage->Commit();
  FInTransaction = false;
}

void TADOConnection::RollbackTrans() {
  RequireOpen();
  if (!FInTransaction) throw EDatabaseError("No transaction is in progress.");
  // The flag is cleared before the storage rolls back, so even a rollback that throws leaves no
  // transaction counted as open.
  FInTransaction = false;
  FStorage->Rollback();
}

void TADOConnection::Execute(const std::string& jetSql, TCommandType) {
  RequireOpen();
  // A null parameter list tells the storage the statement has no values to bind.
  FStorage->Execute(jetSql, nullptr);
}

void TADOConnection::Execute(const std::string& jetSql, const TParameters& parameters) {
  RequireOpen();
  FStorage->Execute(jetSql, &parameters);
}

bool TADOConnection::ReportProgress() {
  // With no callback the work goes on. The count is raised before it is passed as done, so the
  // first report says 1; total is always 0.
  return !OnProgress || OnProgress(++FProgressReports, 0);
}

TProgressScope::TProgressScope(TADOConnection& connection, platform::ProgressCallback progress)
    : FConnection(connection), FPrevious(std::move(connection.OnProgress)) {
  FConnection.OnProgress = std::move(progress);
}

TProgressScope::~TProgressScope() {
  FConnection.OnProgress = std::move(FPrevious);
}

void TADOConnection::MakeColumnPerUser(const std::string& table, const std::string& column) {
  RequireOpen();
  FStorage->MakeColumnPerUser(table, column);
}

void TADOConnection::ShareTable(const std::string& table, const std::string& role) {
  RequireOpen();
  FStorage->Share(table, role);
}

void TADOConnection::DefineFunction(const std::string& name, int argumentCount,
                                    TSqlFunction function) {
  // Kept so every later Open defines it too; defining a name again appends a second entry rather
  // than replacing the first, and both are defined in order.
  FFunctions.push_back(std::make_unique<TFunctionDefinition>(
      TFunctionDefinition{name, argumentCount, std::move(function)}));
  if (Connected()) FStorage->DefineFunction(name, argumentCount, FFunctions.back()->Function);
}

void TADOConnection::AttachCommand(TADOCommand* command) {
  // A command already registered is not added twice.
  if (std::find(FCommands.begin(), FCommands.end(), command) == FCommands.end())
    FCommands.push_back(command);
}

void TADOConnection::DetachCommand(TADOCommand* command) {
  // Removes every occurrence; a command not registered leaves the list as it was.
  FCommands.erase(std::remove(FCommands.begin(), FCommands.end(), command), FCommands.end());
}

void TADOConnection::AttachDataSet(TDataSet* dataSet) {
  // A dataset already registered is not added twice.
  if (std::find(FDataSets.begin(), FDataSets.end(), dataSet) == FDataSets.end())
    FDataSets.push_back(dataSet);
}

void TADOConnection::DetachDataSet(TDataSet* dataSet) {
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), dataSet), FDataSets.end());
}

TADOConnection::TChangeStamp TADOConnection::ChangeStamp() const {
  RequireOpen();
  return FStorage->ChangeStamp();
}

}  // namespace dbengine
