// orvex text: lookups and edits through the three kinds of text table, with absent IDs and
// changes not kept reported; export and import for translators.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include "cli/cli_process.hpp"

namespace orvex::testing {
namespace {

std::vector<std::string> Text(std::vector<std::string> args) {
  args.insert(args.begin(), "text");
  return args;
}

// One command after another on the demo's tables: what each prints, and what it left behind.
TEST_F(DemoFolder, TextGetsSetsAddsExportsAndImportsTexts) {
  const std::string db = Db(), rows = File("messages.rows"), glossary = File("glossary.xml");
  const std::string po = File("ar.po"), edited = File("edited.po");
  WriteFile(glossary,
            "<Glossaries><Glossary ID='2' English='Receipt' Arabic='إيصال'/></Glossaries>");
  WriteFile(edited,
            "msgid \"\"\nmsgstr \"X-ORVEX-Source-Language: English\\n\"\n\n"
            "msgctxt \"1\"\nmsgid \"File not found\"\nmsgstr \"لم يتم العثور على الملف\"\n\n"
            "msgctxt \"999\"\nmsgid \"Nothing\"\nmsgstr \"لا شيء\"\n");
  // Every text of a table, from the database or from its saved rows; to stdout or a file.
  const std::string all = RunCli(Text({"get", "--db", db, "--table", "Messages", "--all"})).out;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10);
  EXPECT_EQ(all.rfind("1\tFile not found\n2\tAccess denied\n", 0), 0u) << all;
  EXPECT_EQ(RunCli(Text({"get", "--rows", rows, "--all"})).out, all);
  const CliResult exported =
      RunCli(Text({"export", "--rows", rows, "--language", "Arabic", "--format", "po"}));
  EXPECT_NE(
      exported.out.find("msgctxt \"1\"\nmsgid \"File not found\"\nmsgstr \"الملف غير موجود\"\n"),
      std::string::npos)
      << exported.out;
  ASSERT_EQ(RunCli(Text({"export", "--rows", rows, "--language", "Arabic", "--format", "po",
                         "--out", po}))
                .status,
            0);
  EXPECT_EQ(ReadFile(po), exported.out);

  const std::string absent = "error -1879028191 (0x90004E21) in orvex text: no text with ID ";
  const std::string import =
      "1: changed\n999: unknown ID\n0 added, 1 changed, 0 unchanged, 1 refused; ";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err = "";
  } steps[] = {
      {{"get", "--db", db, "--table", "Messages", "--language", "Arabic", "1"},
       0,
       "الملف غير موجود\n"},
      {{"get", "--db", db, "--table", "Messages", "7"},
       0,
       "The amount exceeds the allowed limit\n"},
      {{"get", "--db", db, "--language", "Arabic", "3"}, 0, "إلغاء\n"},  // LanguageStrings directly
      {{"get", "--glossary", glossary, "--language", "Arabic", "2"}, 0, "إيصال\n"},
      // Several IDs: one line each; an absent one is reported after the texts found.
      {{"get", "--db", db, "--table", "Messages", "2", "99", "1"},
       1,
       "2\tAccess denied\n1\tFile not found\n",
       absent + "99 in English\n"},
      {{"get", "--db", db, "--table", "Messages", "--format", "json", "1", "99"},
       1,
       "[\n  {\"id\": 1, \"text\": \"File not found\"},\n  {\"id\": 99, \"text\": null}\n]\n",
       absent},
      {{"get", "--db", db, "--table", "Nowhere", "1"}, 1, "", "ORVEX.CTextTable.LoadStringsRS"},
      {{"set", "--db", db, "--table", "Messages", "--language", "Arabic", "2", "الوصول مرفوض"},
       0,
       ""},
      {{"get", "--db", db, "--table", "Messages", "--language", "Arabic", "2"},
       0,
       "الوصول مرفوض\n"},
      {{"add", "--db", db, "--table", "Messages", "Disk full"}, 0, ""},
      {{"get", "--db", db, "--table", "Messages", "11"}, 0, "Disk full\n"},
      {{"set", "--db", db, "4", "Quit"}, 0, ""},
      {{"get", "--db", db, "4"}, 0, "Quit\n"},
      {{"set", "--rows", rows, "8", "Transaction stored"}, 0, ""},
      {{"get", "--rows", rows, "8"}, 0, "Transaction stored\n"},
      {{"get", "--rows", rows, "--language", "Arabic", "8"},
       0,
       "تم حفظ المعاملة\n"},  // kept by the save
      {{"set", "--db", db, "--table", "Messages", "404", "x"},
       1,
       "",
       "no text with ID 404 in table Messages (English) to change"},
      {{"set", "--db", db, "404", "x"}, 1, "", "no text with ID 404 in LanguageStrings (English)"},
      {{"set", "--rows", rows, "77", "x"},
       1,
       "",
       "no text with ID 77 in " + rows + " (English) to change"},
      {{"set", "--rows", rows, "--language", "French", "8", "x"}, 1, "", "French"},
      // A refused entry leaves the table as it was, unless the others are asked for.
      {{"import", "--rows", rows, "--language", "Arabic", "--format", "po", edited},
       1,
       import + "nothing was written\n",
       "(0x90004E24) in orvex text: entries were refused"},
      {{"import", "--rows", rows, "--language", "Arabic", "--format", "po", "--dry-run",
        "--skip-refused", edited},
       0,
       import + "nothing was written\n"},
      {{"get", "--rows", rows, "--language", "Arabic", "1"}, 0, "الملف غير موجود\n"},
      {{"import", "--rows", rows, "--language", "Arabic", "--format", "po", "--skip-refused",
        edited},
       0,
       import + "the table is written\n"},
      {{"get", "--rows", rows, "--language", "Arabic", "1"}, 0, "لم يتم العثور على الملف\n"},
      {{"import", "--rows", rows, "--language", "Arabic", "--format", "po", "--skip-refused",
        edited},
       0,
       "1: unchanged\n999: unknown ID\n0 added, 0 changed, 1 unchanged, 1 refused; nothing to "
       "write\n"},
  };
  for (const auto& step : steps) {
    const CliResult result = RunCli(Text(step.args));
    SCOPED_TRACE(step.args[0] + " " + step.args[2] + " " + step.args.back());
    EXPECT_EQ(result.status, step.status) << result.err;
    EXPECT_EQ(result.out, step.out);
    EXPECT_NE(result.err.find(step.err), std::string::npos) << result.err;
  }
}

TEST_F(DemoFolder, TextSetReportsAChangeTheDatabaseDidNotKeep) {
  // Another process holds the write lock: the table's write fails quietly, the read back does not.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File("orvex.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const CliResult held = RunCli(
      Text({"set", "--db", Db() + ";Busy Timeout=50", "--table", "Messages", "2", "Changed"}));
  sqlite3_close(holder);
  EXPECT_EQ(held.status, 1);
  EXPECT_NE(held.err.find("the change of ID 2 in table Messages (English) was not kept"),
            std::string::npos)
      << held.err;
}

// The connection string may come from a variable or a file, so that a password need not stand
// on the command line; the password given is never printed.
class ConnectionSourceTest : public DemoFolder {};

TEST_F(ConnectionSourceTest, TheStringComesFromAVariableOrAFileAndItsPasswordIsNeverPrinted) {
  WriteFile(File("connection"), Db() + "\n");
  setenv("ORVEX_TEST_TEXTS_DB", Db().c_str(), 1);
  setenv("ORVEX_TEST_BAD_DB", "postgresql://app:Hunter2Secret@[::1/db", 1);
  unsetenv("ORVEX_TEST_UNSET_DB");
  const struct {
    std::vector<std::string> source;
    int status;
    std::string out, err = "";
  } cases[] = {
      {{"--db-file", File("connection")}, 0, "File not found\n"},
      {{"--db-env", "ORVEX_TEST_TEXTS_DB"}, 0, "File not found\n"},
      {{"--db-env=ORVEX_TEST_UNSET_DB"}, 2, "", "ORVEX_TEST_UNSET_DB' is not set"},
      {{"--db-file", File("absent")}, 2, "", "cannot read a line from"},
      {{"--db-env", "ORVEX_TEST_BAD_DB"}, 1, "", "***"},
      {{"--db", "postgresql://app:Hunter2Secret@localhost/db?bogus=1"}, 1, "", "bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source[0]);
    std::vector<std::string> args = {"get", "--table", "Messages", "1"};
    args.insert(args.end(), c.source.begin(), c.source.end());
    const CliResult result = RunCli(Text(args));
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ((result.out + result.err).find("Hunter2"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace orvex::testing
