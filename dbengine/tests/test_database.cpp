/*
 * Gives each test its own database: a fresh file in a scratch directory, or a schema on the shared
 * test server. DatabaseFixture chooses the storage, runs the setup statements and then opens conn.
 * Scalar reads through a separate connection. ChangeFromAnotherProcess runs statements in a
 * separate program and waits for it to finish.
 */
#include "dbengine/tests/test_database.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "dbengine/database_creation.h"
#include "dbengine/query.h"

namespace dbengine::testing {

std::string ConnectionStringFor(const std::string& path) {
  std::string quoted;
  // A double quote inside the path is doubled, so a"b becomes Data Source="a""b".
  for (char c : path) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=\"" + quoted +
         "\";Mode=ReadWrite;Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=5";
}

// The connection closes when it leaves scope, after all statements have run.
void CreateDatabase(const std::string& path, std::initializer_list<const char*> statements) {
  CreateEmptyDatabase(path);
  TADOConnection conn;
  conn.ConnectionString = ConnectionStringFor(path);
  conn.Open();
  for (const char* statement : statements) conn.Execute(statement);
}

void ChangeFromAnotherProcess(const std::string& path, const std::vector<std::string>& statements) {
  std::vector<std::string> args = {ZARIZE_OTHER_WRITER, path};
  args.insert(args.end(), statements.begin(), statements.end());
  std::vector<char*> argv;
  // argv points into args, which must stay alive until the spawn; the list is closed by nullptr.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // An ASSERT failure here returns from the helper without waiting.
  ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A nonzero exit status, or an exit by signal, fails the calling test.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed";
}

const char* StorageName(TStorage storage) {
  return storage == TStorage::File ? "File" : "Server";
}

DatabaseFixture::DatabaseFixture(std::initializer_list<const char*> statements, TStorage storage) {
  if (storage == TStorage::File) {
    FPath = scratch.Path("test.mdb");
    CreateDatabase(FPath, statements);
  } else {
    FServer = std::make_unique<ServerSchema>(*TestServer::Shared(), scratch);
    // For the server, FPath holds the admin link rather than a file path; Connect and Scalar use
    // it just the same.
    FPath = FServer->AdminLink();
    for (const char* statement : statements) FServer->Run({statement});
  }
  Connect();
}

DatabaseFixture::~DatabaseFixture() {
  // Before the schema goes: nothing of this connection may hold it.
  conn.Close();
}

void DatabaseFixture::Connect() {
  // Closing first lets Connect run again on an open connection.
  conn.Close();
  conn.ConnectionString = ConnectionStringFor(FPath);
  conn.Open();
}

std::string DatabaseFixture::Scalar(const std::string& jetSql) const {
  TADOConnection other;
  other.ConnectionString = ConnectionStringFor(FPath);
  TADOQuery query;
  query.Connection = &other;
  query.SQL.Add(jetSql);
  query.Open();
  // A result with no row reads as "<no row>", not as an empty string.
  return query.IsEmpty() ? "<no row>" : query.Fields(0).AsString();
}

}  // namespace dbengine::testing
