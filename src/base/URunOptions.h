#pragma once
// Settings that the core reads while a program runs or is checked. The settings layer writes them when
// it loads "qor.set"; the command line sets them from its options. Off until then.

namespace qor {

// The rule that forbids assignments to attributes of objects.
bool KeineZuweisungZuAttributen();
void SetKeineZuweisungZuAttributen(bool on);

} // namespace qor
