#pragma once
// qor run --png: the picture of every drawing window of a run, written as PNG files once the run is
// over and before its windows close.
//
// The run's window list then holds, in the order they joined it: the default window, when the
// program needed one, and the window of every window declaration that ran, global or local, less the
// windows of locals whose method returned (they closed with their variables and are gone). A method
// that the run's end interrupted (an error, the step limit) keeps its windows in the list.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TFenster;

// The file of the picture at that place of the window list (0 for the first): PREFIX.png, then
// PREFIX-2.png, PREFIX-3.png ...
std::string PictureFileName(const std::string& prefix, std::size_t index,
                            std::string_view extension = ".png");

// The German reason why a prefix given to option is none for picture files (empty, or a folder: the
// pictures would be hidden files in it, or files beside it); empty when it is fine.
std::string PicturePrefixError(std::string_view option, const std::string& prefix);

// Paints every window once more and writes what its paint box shows, in list order. A window object
// without a drawing window (one named "FENSTER") has no picture and takes no number. A paint that
// fails (a figure beyond the pixel range) leaves the box with the picture before it, which is written.
// Returns the files that could not be written.
std::vector<std::string> WriteWindowPictures(std::span<TFenster* const> windows, const std::string& prefix);

} // namespace qor
