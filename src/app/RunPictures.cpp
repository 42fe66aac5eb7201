#include "app/RunPictures.h"

#include "base/UNumericFault.h"
#include "classes/UFenster.h"

#include <filesystem>

namespace qor {

namespace {

// The final paint. Figures change only in statements that end with a refresh, so a fault here is
// one that the run's last refresh met and reported already.
void FinalPaint(TFenster& window) {
    try {
        window.PaintNow();
    } catch (const TNumericFault&) {
    }
}

// What the window shows: the paint box's own picture, or the back buffer where the box keeps none.
const TBitmap& ShownPicture(const TFZeichnen& form) {
    const TBitmap* kept = form.PaintBox().KeptPicture();
    return kept ? *kept : form.Surface().BackBuffer();
}

} // namespace

std::string PictureFileName(const std::string& prefix, std::size_t index, std::string_view extension) {
    return (index == 0 ? prefix : prefix + "-" + std::to_string(index + 1)) + std::string(extension);
}

std::string PicturePrefixError(std::string_view option, const std::string& prefix) {
    std::error_code ec;
    const std::string name(option);
    if (prefix.empty()) return name + " erwartet einen Präfix für die Bilddateien, keinen leeren Text.";
    if (prefix.back() == '/' || std::filesystem::is_directory(prefix, ec))
        return name + " erwartet einen Präfix für die Bilddateien, keinen Ordner (etwa \"" +
               (prefix.back() == '/' ? prefix : prefix + "/") + "bild\").";
    return {};
}

std::vector<std::string> WriteWindowPictures(std::span<TFenster* const> windows, const std::string& prefix) {
    std::vector<std::string> failed;
    std::size_t index = 0;
    for (TFenster* window : windows) {
        const TFZeichnen* form = window->Form();
        if (!form) continue;
        FinalPaint(*window);
        const std::string file = PictureFileName(prefix, index++);
        if (!ShownPicture(*form).SaveToPngFile(file)) failed.push_back(file);
    }
    return failed;
}

} // namespace qor
