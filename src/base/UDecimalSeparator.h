#pragma once
// The process-wide decimal separator used when a real becomes text. It starts as the system's and
// becomes "." for good once the scanner has converted a real literal.

namespace qor {

char DecimalSeparator();
void SetDecimalSeparator(char separator);
// Takes the separator of the user's locale (LC_NUMERIC from the environment); called once at start.
void UseSystemDecimalSeparator();

} // namespace qor
