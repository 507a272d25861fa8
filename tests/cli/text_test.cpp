// orvex text: lookups and edits through the three kinds of text table, with absent IDs and
// changes not kept reported; export and import for translators.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include "cli/cli_process.hpp"

namespace orvex::testing {
namespace {

// One command after another on the demo's tables: what each prints, and what it left behind.
TEST_F(DemoFolder, TextGetsSetsAddsExportsAndImportsTexts) {
  WriteFile(File("glossary.xml"),
            "<Glossaries><Glossary ID='2' English='Receipt' Arabic='إيصال'/></Glossaries>");
  WriteFile(File("edited.po"),
            "msgid \"\"\nmsgstr \"X-ORVEX-Source-Language: English\\n\"\n\n"
            "msgctxt \"1\"\nmsgid \"File not found\"\nmsgstr \"لم يتم العثور على الملف\"\n\n"
            "msgctxt \"999\"\nmsgid \"Nothing\"\nmsgstr \"لا شيء\"\n");
  // Every text of a table, from the database or from its saved rows; to stdout or a file.
  const std::string all = Run("text get --db DB --table Messages --all").out;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10);
  EXPECT_EQ(all.rfind("1\tFile not found\n2\tAccess denied\n", 0), 0u) << all;
  EXPECT_EQ(Run("text get --rows @messages.rows --all").out, all);
  const std::string po = Run("text export --rows @messages.rows --language Arabic --format po").out;
  EXPECT_NE(po.find("msgstr \"الملف غير موجود\"\n"), std::string::npos) << po;
  Run("text export --rows @messages.rows --language Arabic --format po --out @ar.po");
  EXPECT_EQ(ReadFile(File("ar.po")), po);

  const std::string absent = "error -1879028191 (0x90004E21) in orvex text: no text with ID ";
  const std::string arabic = "--rows @messages.rows --language Arabic ";
  const std::string import = "text import " + arabic + "--format po @edited.po";
  const std::string report = "1: changed\n999: unknown ID\n0 added, 1 changed, 0 unchanged, 1 ";
  const CliCase steps[] = {
      // the whole output, and a part of the error output
      {"text get --db DB --table Messages --language Arabic 1", 0, "الملف غير موجود\n"},
      {"text get --db DB --language Arabic 3", 0, "إلغاء\n"},  // LanguageStrings directly
      {"text get --glossary @glossary.xml --language Arabic 2", 0, "إيصال\n"},
      // Several IDs: one line each; an absent one is reported after the texts found.
      {"text get --db DB --table Messages 2 99 1", 1, "2\tAccess denied\n1\tFile not found\n",
       absent + "99 in English\n"},
      {"text get --db DB --table Messages --format json 1 99", 1,
       "[\n  {\"id\": 1, \"text\": \"File not found\"},\n  {\"id\": 99, \"text\": null}\n]\n",
       absent},
      {"text set --db DB --table Messages --language Arabic 2 مرفوض", 0},
      {"text get --db DB --table Messages --language Arabic 2", 0, "مرفوض\n"},
      {"text add --db DB --table Messages Disk-full", 0},
      {"text get --db DB --table Messages 11", 0, "Disk-full\n"},
      {"text set --db DB 4 Quit", 0},
      {"text get --db DB 4", 0, "Quit\n"},
      {"text set --rows @messages.rows 8 Stored", 0},
      {"text get --rows @messages.rows 8", 0, "Stored\n"},
      {"text set --db DB --table Messages 404 x", 1, "",
       "no text with ID 404 in table Messages (English) to change"},
      {"text set --db DB 404 x", 1, "", "no text with ID 404 in LanguageStrings (English)"},
      {"text set --rows @messages.rows 77 x", 1, "", "messages.rows (English) to change"},
      // A refused entry leaves the table as it was, unless the others are asked for.
      {import, 1, report + "refused; nothing was written\n", "(0x90004E24) in orvex text: entries"},
      {import + " --dry-run --skip-refused", 0, report + "refused; nothing was written\n"},
      {"text get " + arabic + "1", 0, "الملف غير موجود\n"},
      {import + " --skip-refused", 0, report + "refused; the table is written\n"},
      {"text get " + arabic + "1", 0, "لم يتم العثور على الملف\n"},
      {import + " --skip-refused", 0,
       "1: unchanged\n999: unknown ID\n0 added, 0 changed, 1 unchanged, 1 refused; nothing to "
       "write\n"},
  };
  for (const CliCase& step : steps) ExpectResult(step, Run(step.line));
}

TEST_F(DemoFolder, TextSetReportsAChangeTheDatabaseDidNotKeep) {
  // Another process holds the write lock: the table's write fails quietly, the read back does not.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File("orvex.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const CliResult held = RunCli(
      {"text", "set", "--db", Db() + ";Busy Timeout=50", "--table", "Messages", "2", "Changed"});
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
  const std::string db = Db();
  WriteFile(File("connection"), db + "\n");
  setenv("ORVEX_TEST_TEXTS_DB", db.c_str(), 1);
  setenv("ORVEX_TEST_BAD_DB", "postgresql://app:Hunter2Secret@[::1/db", 1);
  unsetenv("ORVEX_TEST_UNSET_DB");
  const CliCase cases[] = {
      {"--db-file @connection", 0, "File not found\n"},
      {"--db-env ORVEX_TEST_TEXTS_DB", 0, "File not found\n"},
      {"--db-env=ORVEX_TEST_UNSET_DB", 2, "", "ORVEX_TEST_UNSET_DB' is not set"},
      {"--db-file @absent", 2, "", "cannot read a line from"},
      {"--db-env ORVEX_TEST_BAD_DB", 1, "", "***"},
      {"--db postgresql://app:Hunter2Secret@localhost/db?bogus=1", 1, "", "bogus"},
  };
  for (const CliCase& c : cases) {
    const CliResult result = Run("text get --table Messages 1 " + c.line);
    ExpectResult(c, result);
    EXPECT_EQ((result.out + result.err).find("Hunter2"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace orvex::testing
