#include "settings/UPasswordHash.h"

#include <sodium.h>

namespace qor {

namespace {

bool SodiumReady() {
    // Idempotent and thread-safe; 1 means an earlier call already did the work.
    return sodium_init() >= 0;
}

} // namespace

std::optional<std::string> HashPassword(std::string_view password) {
    if (!SodiumReady()) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    if (!SodiumReady() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // The library wants a terminated string in a buffer of its own size.
    char str[crypto_pwhash_STRBYTES] = {};
    hash.copy(str, hash.size());
    return crypto_pwhash_str_verify(str, password.data(), password.size()) == 0;
}

bool IsPasswordHash(std::string_view text) {
    return text.starts_with(crypto_pwhash_argon2id_STRPREFIX) ||
           text.starts_with(crypto_pwhash_argon2i_STRPREFIX);
}

} // namespace qor
