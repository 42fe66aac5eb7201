#pragma once
// Salted, deliberately slow password hashes (Argon2id through libsodium). The rest of the program sees
// only these functions, never the library.

#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The self-describing hash text of password (algorithm, limits, salt and digest; printable ASCII without
// brackets or backslashes), made with at least libsodium's interactive limits. Takes a noticeable fraction
// of a second. nullopt when the library cannot work (no memory for the hash).
std::optional<std::string> HashPassword(std::string_view password);

// Whether password is the one hash was made from. As slow as hashing; false for a malformed hash.
bool VerifyPassword(std::string_view hash, std::string_view password);

// Whether text has the form of a hash made by HashPassword (cheap, checks the prefix only).
bool IsPasswordHash(std::string_view text);

} // namespace qor
