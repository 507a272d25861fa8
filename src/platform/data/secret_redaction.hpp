// Passwords kept out of every text that leaves the library: error descriptions, log records of
// every destination, syslog and the tool's output show "***" in their place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::data::internal {

class ConnectionString;

inline constexpr const char* kRedacted = "***";

// True when the text holds something RedactSecrets would change; a scan with no copy, for the
// loggers' every record.
bool HoldsSecrets(std::string_view text);

// The text with the value of every "Password=" and "Pwd=" piece (any case, quoted or not, up to
// the next ";" or the end of the line) and the password of every URI's user-info
// ("scheme://user:password@...") written as ***. Errs towards hiding more.
std::string RedactSecrets(std::string_view text);

// The passwords that a connection string carries: the Password / Pwd value and the password of
// its URI, as written and percent-decoded.
std::vector<std::string> SecretsOf(const ConnectionString& settings);

// RedactSecrets, after every occurrence of each of the secrets is written as *** (a driver's
// message may quote a password in a form no pattern recognises).
std::string RedactSecrets(std::string_view text, const std::vector<std::string>& secrets);

}  // namespace orvex::data::internal
