#pragma once
// The reversible scrambling of short texts in the settings file. It hides a text from a casual look,
// nothing more: secrets are stored as password hashes, never through this.

#include <array>
#include <cstdint>
#include <string>

namespace qor {

// The cipher's only constant: a fixed permutation of 0..255. Changing it makes old files unreadable.
extern const std::array<std::uint8_t, 256> CipherTable;

// Lower-case hexadecimal text of twice the length of text.
std::string Encipher(const std::string& text);

// The inverse of Encipher. An odd last digit is ignored; a character other than 0-9 and a-f counts as the
// digit its code minus the code of "0" gives.
std::string Decipher(const std::string& hex);

} // namespace qor
