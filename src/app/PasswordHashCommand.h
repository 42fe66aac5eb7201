#pragma once
// qor --passwort-hash: the administrator's way to make the hash of a fallback password.

#include "app/CommandLine.h"

namespace qor {

// Reads one password line from io.In (without echo when that is a terminal), prints its hash on io.Out.
// Exit status 0, 2 when no password was given, 1 when hashing failed.
int RunPasswordHashCommand(TCommandLineIo io);

} // namespace qor
