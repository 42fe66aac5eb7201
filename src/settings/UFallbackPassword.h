#pragma once
// The installation's fallback password for the settings lock. It lives outside the user's files, in a
// system configuration file that holds its hash (qor --passwort-hash makes one), never the password:
//
//     # /etc/qor/qor.conf
//     FallbackPassword = $argon2id$v=19$m=65536,t=2,p=1$...
//
// Lines are "key = value"; blank lines and lines starting with "#" are ignored.

#include <optional>
#include <string>
#include <string_view>

namespace qor {

inline constexpr std::string_view kSystemConfigFile = "/etc/qor/qor.conf";
inline constexpr char kConfigEnvironmentVariable[] = "QOR_CONFIG";

// The configuration file in force: the one QOR_CONFIG names, otherwise the system file.
std::string ConfigFilePath();

// The hash of the first "FallbackPassword" line of configText; nullopt when there is none or its value is
// not a password hash (a password written there in plain text is not accepted).
std::optional<std::string> ParseFallbackPassword(std::string_view configText);

// The fallback password hash of the installation; nullopt when no file or no entry configures one.
std::optional<std::string> ReadFallbackPassword();

} // namespace qor
