/*
 * Reads one line, converts it to 1252 and prints its hash. Echo is off only while the line is
 * read, since the guard object restores the terminal when it goes out of scope. Prompt and errors
 * go to io.Err, so io.Out carries nothing but the hash.
 */
#include "app/PasswordHashCommand.h"

#include "base/UCp1252.h"
#include "settings/UPasswordHash.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace qor {

namespace {

// Switches the terminal's echo off for its lifetime; does nothing when standard input is no terminal.
class TNoEcho {
public:
    TNoEcho() {
        Active = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &Saved) == 0;
        if (!Active) return;
        termios quiet = Saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Active now means that echo was really switched off; otherwise the destructor leaves the
        // terminal alone.
        Active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~TNoEcho() {
        if (Active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &Saved);
    }
    TNoEcho(const TNoEcho&) = delete;
    TNoEcho& operator=(const TNoEcho&) = delete;

    bool IsActive() const { return Active; }

private:
    termios Saved{};
    bool Active = false;
};

std::string ReadPasswordLine(TCommandLineIo io) {
    std::string line;
    // The guard works on file descriptor 0, so it is used only when the input is std::cin.
    if (&io.In == &std::cin) {
        TNoEcho noEcho;
        if (noEcho.IsActive()) io.Err << "Passwort: " << std::flush;
        std::getline(io.In, line);
        // The user's Enter was not echoed, so the line break is written here.
        if (noEcho.IsActive()) io.Err << '\n';
    } else {
        std::getline(io.In, line);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

int RunPasswordHashCommand(TCommandLineIo io) {
    // The prompt of the program compares 1252 text, so that is what gets hashed.
    const std::string password = Utf8ToCp1252(ReadPasswordLine(io));
    if (password.empty()) {
        io.Err << "qor: kein Passwort gelesen\n";
        return 2;
    }
    const auto hash = HashPassword(password);
    if (!hash) {
        io.Err << "qor: das Passwort konnte nicht gehasht werden\n";
        return 1;
    }
    io.Out << *hash << '\n';
    return 0;
}

} // namespace qor
