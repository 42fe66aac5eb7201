#pragma once
// qor run --png: the picture of every drawing window of a run, written as PNG files once the run is
// over and before its windows close.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace qor {

class TFenster;

// The file of the picture at that place of the window list (0 for the first): PREFIX.png, then
// PREFIX-2.png, PREFIX-3.png ...
std::string PictureFileName(const std::string& prefix, std::size_t index);

// Paints every window once more and writes what its paint box shows, in list order. A window object
// without a drawing window (one named "FENSTER") has no picture and takes no number. A paint that
// fails (a figure beyond the pixel range) leaves the box with the picture before it, which is written.
// Returns the files that could not be written.
std::vector<std::string> WriteWindowPictures(std::span<TFenster* const> windows, const std::string& prefix);

} // namespace qor
