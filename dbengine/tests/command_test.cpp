#include "dbengine/command.h"

#include <gtest/gtest.h>

#include "dbengine/errors.h"
#include "dbengine/query.h"
#include "dbengine/sql_function.h"
#include "dbengine/tests/test_database.h"

namespace dbengine {
namespace {

// The rows of t as "n|s" lines, in rowid order.
std::string Rows(testing::DatabaseFixture& db) {
  return db.Scalar(
      "SELECT group_concat(ifnull(n, 'null') || '|' || ifnull(s, 'null'), ';') "
      "FROM (SELECT n, s FROM t ORDER BY rowid)");
}

// A compiled statement run again takes the values given since, every kind of them, and a run
// that fails leaves it ready for the next.
TEST(Command, APreparedCommandRunsWithTheValuesOfEachRun) {
  testing::DatabaseFixture db({"CREATE TABLE t (n LONG UNIQUE, s TEXT(20))"});
  TADOCommand insert;
  insert.Connection = &db.conn;
  insert.SetCommandText("INSERT INTO t (s, n) VALUES (:s, :n)");
  insert.Prepared = true;
  const std::pair<TParamValue, TParamValue> runs[] = {
      {1, "it's"}, {2, nullptr}, {nullptr, "100%_"}, {3, "논현로"}};
  for (const auto& [n, s] : runs) {
    insert.Parameters.ParamByName("n").Value = n;
    insert.Parameters.ParamByName("s").Value = s;
    insert.Execute();
  }
  insert.Parameters.ParamByName("n").Value = 1;  // taken: the run fails
  EXPECT_THROW(insert.Execute(), EDatabaseError);
  insert.Parameters.ParamByName("n").Value = 4;
  insert.Execute();
  EXPECT_EQ(Rows(db), "1|it's;2|null;null|100%_;3|논현로;4|논현로");
}

// Closing the connection drops the compiled statement; the command compiles it again on the
// connection as it is then, and a new text is compiled afresh with its own parameters.
TEST(Command, ACommandOutlivesItsConnectionsCloseAndATextChange) {
  testing::DatabaseFixture db({"CREATE TABLE t (n LONG, s TEXT(20))"});
  TADOCommand command;
  command.Connection = &db.conn;
  command.Prepared = true;
  command.SetCommandText("INSERT INTO t (n) VALUES (:n)");
  command.Parameters[0].Value = 1;
  command.Execute();
  db.conn.Close();
  EXPECT_THROW(command.Execute(), EDatabaseError);
  db.Connect();
  command.Parameters[0].Value = 2;
  command.Execute();
  command.SetCommandText("UPDATE t SET s = :s WHERE n = :n");
  ASSERT_EQ(command.Parameters.Count(), 2);
  command.Parameters[0].Value = "two";
  command.Parameters[1].Value = 2;
  command.Execute();
  EXPECT_EQ(Rows(db), "1|null;2|two");
}

TEST(Command, AMissingPlaceholderValueOrConnectionIsAnError) {
  testing::DatabaseFixture db({"CREATE TABLE t (n LONG, s TEXT(20))"});
  for (bool prepared : {false, true}) {
    TADOCommand command;
    command.Prepared = prepared;
    command.SetCommandText("INSERT INTO t (n) VALUES (:n)");
    EXPECT_THROW(command.Execute(), EDatabaseError) << "no connection";
    command.Connection = &db.conn;
    command.Parameters = TParameters{{"other", 1}};
    try {
      command.Execute();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& error) {
      EXPECT_STREQ(error.what(), "Parameter 'n' has no value");
    }
  }
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM t"), "0");
}

// A function the program computes, callable in statements before and after the connection is
// opened again, with its arguments as the statement gives them.
TEST(Command, AFunctionDefinedOnAConnectionServesEveryStatementOnIt) {
  testing::DatabaseFixture db({});
  db.conn.Close();
  db.conn.DefineFunction("describe", 2, [](const TFunctionArguments& arguments) -> TParamValue {
    if (arguments.IsNull(0)) return nullptr;
    return std::string(arguments.Text(0)) + "/" + std::to_string(arguments.Integer(1) * 2);
  });
  db.Connect();
  db.conn.DefineFunction("fails", 0, [](const TFunctionArguments&) -> TParamValue {
    throw EDatabaseError("no such thing");
  });
  auto value = [&](const std::string& sql) {
    TADOQuery query;
    query.Connection = &db.conn;
    query.SQL.Add(sql);
    query.Open();
    return query.Fields(0).IsNull() ? std::string("null") : query.Fields(0).AsString();
  };
  EXPECT_EQ(value("SELECT describe('논현로', 254)"), "논현로/508");
  EXPECT_EQ(value("SELECT describe(12, '3')"), "12/6");
  EXPECT_EQ(value("SELECT describe(NULL, 1)"), "null");
  db.Connect();
  EXPECT_EQ(value("SELECT describe('again', 1)"), "again/2");
  try {
    value("SELECT fails()");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("no such thing"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace dbengine
