#pragma once
// Text crosses between the core (code page 1252 bytes) and Qt (QString) only through these two.

#include <QString>
#include <string>
#include <string_view>

namespace qor {

QString ToQString(std::string_view cp1252);
// A character that 1252 cannot hold becomes "?".
std::string FromQString(const QString& text);

} // namespace qor
