// A password given in a connection string never leaves the library: not in the description of
// a failed Open, whatever the driver said, and not in any destination a failure is logged to.
#include <gtest/gtest.h>

#include "orvex/data.hpp"
#include "orvex/log_error.hpp"
#include "orvex/modules.hpp"
#include "reliability/log_files.hpp"
#include "support/automation_matchers.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"

namespace orvex {
namespace {

constexpr const char* kPassword = "Hunter2Secret";

// The password, or the half of it that a split at ";" would leave, in UTF-8 or UTF-16LE.
bool ShowsPassword(const std::string& text) {
  for (std::string piece :
       {std::string(kPassword), std::string("Hunter2"), std::string("Secret")}) {
    if (text.find(piece) != std::string::npos) return true;
    std::string wide;
    for (char c : piece) wide += std::string{c, '\0'};
    if (text.find(wide) != std::string::npos) return true;
  }
  return false;
}

TErrorObject Failure(int32_t number, std::string description, std::string source) {
  TErrorObject failure;
  failure.lNumber = number;
  failure.strDescription = std::move(description);
  failure.strSource = std::move(source);
  return failure;
}

class ErrorSinkCopy : public CLogErrorEvents {
 public:
  void ShowError(const std::string& errSource, int32_t, const std::string& ErrDescription,
                 Date) override {
    seen += errSource + ErrDescription;
  }
  std::string seen;
};

TEST(SecretRedactionTest, NoDescriptionNorDestinationShowsThePassword) {
  MMain::Main();
  testing::HostGuard host;
  (*host).isNT = true;  // the event-log destination writes through the host
  testing::TempDir dir;
  const std::string database = dir.File("log.db");
  reliability::ExecSqlite(database, reliability::kErrorLogTable);

  // Strings that the parser or the driver refuses, each quoting what it refused; and a
  // description that a client composed around its connection string.
  const std::string refused[] = {
      "postgresql://app:Hunter2%zzSecret@localhost/db",
      "postgresql://app:Hunter2Secret@[::1/db",
      "postgresql://app:Hunter2Secret@localhost/db?bogus=1",
      "postgres://app:Hunter2Secret@localhost:notaport/db",
      "Provider=PostgreSQL;Host=" + dir.File("no-server") + ";Port=1;Password=Hunter2Secret",
      "Provider=SQLite;Password=Hunter2;Secret;Data Source=" + database,
      "Provider=PostgreSQL;Password='Hunter2Secret",
  };
  std::vector<TErrorObject> failures;
  for (const std::string& connectionString : refused) {
    SCOPED_TRACE(connectionString);
    auto connection = std::make_shared<data::Connection>();
    AutomationError error =
        testing::CatchAutomationError([&] { connection->Open(connectionString); });
    EXPECT_NE(error.Number, 0);
    EXPECT_FALSE(ShowsPassword(error.Description)) << error.Description;
    failures.push_back(Failure(error.Number, error.Description, error.Source));
  }
  failures.push_back(
      Failure(5, "Could not open Provider=PostgreSQL;Host=db;Pwd = \"Hunter2;Secret\"", "Billing"));
  failures.push_back(
      Failure(5, "Could not reach postgresql://app:Hunter2Secret@db.example/app", ""));

  auto logger = std::make_shared<CLogError>();
  auto sink = std::make_shared<ErrorSinkCopy>();
  logger->Advise(sink);
  logger->pLogFile(dir.File("errors.log"));
  logger->pConnect("Provider=SQLite;Data Source=" + database, "ErrorLog");
  logger->pLogXML(dir.File("errors.xml"));
  for (TErrorObject& failure : failures)
    EXPECT_EQ(logger->LogError("Mod", "Proc", failure,
                               ltRAISEEVENT | ltFILE | ltDB | ltXML | ltEVENTLOG | ltMSGBOX) &
                  (etwelrLOGTOFILE_FAILED | etwelrLOGTODB_FAILED | etwelrLOGTOXML_FAILED |
                   etwelrLOGTONT_FAILED),
              0);
  logger->SaveXMLLog();

  std::string shown = sink->seen + testing::ReadFile(dir.File("errors.log")) +
                      testing::ReadFile(dir.File("errors.xml"));
  for (const auto& text :
       reliability::QuerySqliteTexts(database, "SELECT strDescription || strSource FROM ErrorLog"))
    shown += text;
  for (const auto& event : (*host).events) shown += event.text;
  for (const auto& box : (*host).boxes) shown += box.prompt + box.title;
  EXPECT_EQ((*host).events.size() + (*host).boxes.size(), 2 * failures.size());
  EXPECT_FALSE(ShowsPassword(shown)) << shown;
  EXPECT_NE(shown.find("***"), std::string::npos);
}

}  // namespace
}  // namespace orvex
