// The tool takes a connection string from the environment or a file, so that a password need
// not stand on its command line, and never prints the password it was given.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "cli/cli_process.hpp"
#include "orvex/data.hpp"
#include "support/temp_dir.hpp"

namespace orvex::testing {
namespace {

TEST(ConnectionSourceTest, TheStringComesFromAVariableOrAFileAndItsPasswordIsNeverPrinted) {
  TempDir temp;
  const std::string database = SqliteConnection(temp.File("texts.db"));
  {
    data::Connection connection;
    connection.Open(database);
    connection.Execute("CREATE TABLE Messages (ID INTEGER PRIMARY KEY, English TEXT)");
    connection.Execute("INSERT INTO Messages VALUES (1, 'File not found')");
    connection.Close();
  }
  const std::string file = temp.File("connection");
  std::ofstream(file) << database << "\n";
  ::setenv("ORVEX_TEST_TEXTS_DB", database.c_str(), 1);
  ::setenv("ORVEX_TEST_BAD_DB", "postgresql://app:Hunter2Secret@[::1/db", 1);
  ::unsetenv("ORVEX_TEST_UNSET_DB");

  struct Case {
    std::vector<std::string> source;
    int status;
    std::string out;
    std::string errPart;
  };
  const Case cases[] = {
      {{"--db-file", file}, 0, "File not found\n", ""},
      {{"--db-env", "ORVEX_TEST_TEXTS_DB"}, 0, "File not found\n", ""},
      {{"--db-env=ORVEX_TEST_UNSET_DB"}, 2, "", "ORVEX_TEST_UNSET_DB' is not set"},
      {{"--db-file", temp.File("absent")}, 2, "", "cannot read a line from"},
      {{"--db-env", "ORVEX_TEST_BAD_DB"}, 1, "", "***"},
      {{"--db", "postgresql://app:Hunter2Secret@localhost/db?bogus=1"}, 1, "", "bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source[0]);
    std::vector<std::string> args = {"text", "get"};
    args.insert(args.end(), c.source.begin(), c.source.end());
    args.insert(args.end(), {"--table", "Messages", "1"});
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
    EXPECT_EQ((result.out + result.err).find("Hunter2"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace orvex::testing
