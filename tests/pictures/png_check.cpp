// png_check PREFIX EXPECTATIONS: reads the pictures that "qor run --png PREFIX" wrote and checks them
// against the expectations file, one expectation a line ("#" starts a comment):
//
//   picture N WIDTH HEIGHT        the N-th picture (PREFIX.png for 1, PREFIX-N.png after) has that
//                                 size; the lines below it check that picture
//   absent N                      there is no N-th picture
//   X Y COLOUR                    the pixel at (X, Y) has that colour
//   any LEFT TOP RIGHT BOTTOM COLOUR    some pixel of the box has it (right and bottom excluded)
//   none LEFT TOP RIGHT BOTTOM COLOUR   no pixel of the box has it
//
// Colours are written as the program's colour values, red in the lowest byte: 0x808081 is red 129,
// green 128, blue 128. Prints every expectation that does not hold; exit status 0 when all hold,
// 1 when one does not, 2 when the expectations cannot be read.
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using TColour = std::uint32_t;

std::string Hex(TColour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

TColour ColourAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return static_cast<TColour>(qRed(rgb)) | static_cast<TColour>(qGreen(rgb)) << 8 |
           static_cast<TColour>(qBlue(rgb)) << 16;
}

std::optional<TColour> ParseColour(const std::string& text) {
    if (text.size() != 8 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    try {
        return static_cast<TColour>(std::stoul(text.substr(2), nullptr, 16));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PictureFile(const std::string& prefix, int number) {
    return number == 1 ? prefix + ".png" : prefix + "-" + std::to_string(number) + ".png";
}

class TChecker {
public:
    explicit TChecker(std::string prefix) : prefix_(std::move(prefix)) {}

    // False when the line cannot be understood.
    bool Check(const std::string& line, int lineNumber) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word.starts_with("#")) return true;
        where_ = "line " + std::to_string(lineNumber) + ": ";
        if (word == "picture") return Picture(in);
        if (word == "absent") return Absent(in);
        if (word == "any" || word == "none") return Box(in, word == "any");
        return Pixel(word, in);
    }

    int Failures() const { return failures_; }

private:
    void Fail(const std::string& message) {
        std::cout << where_ << message << '\n';
        ++failures_;
    }

    bool Picture(std::istringstream& in) {
        int number = 0, width = 0, height = 0;
        if (!(in >> number >> width >> height) || number < 1) return false;
        const std::string file = PictureFile(prefix_, number);
        image_ = QImage(QString::fromStdString(file));
        if (image_.isNull()) {
            Fail(file + " cannot be read");
            return true;
        }
        if (image_.width() != width || image_.height() != height)
            Fail(file + " is " + std::to_string(image_.width()) + " x " + std::to_string(image_.height()) +
                 ", expected " + std::to_string(width) + " x " + std::to_string(height));
        return true;
    }

    bool Absent(std::istringstream& in) {
        int number = 0;
        if (!(in >> number) || number < 1) return false;
        const std::string file = PictureFile(prefix_, number);
        if (QFileInfo::exists(QString::fromStdString(file))) Fail(file + " exists");
        return true;
    }

    bool Pixel(const std::string& first, std::istringstream& in) {
        int x = 0, y = 0;
        std::string colourText;
        try {
            x = std::stoi(first);
        } catch (const std::exception&) {
            return false;
        }
        if (!(in >> y >> colourText)) return false;
        const auto colour = ParseColour(colourText);
        if (!colour) return false;
        if (image_.isNull()) return true; // already reported with its picture line
        if (!image_.valid(x, y)) {
            Fail("(" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the picture");
            return true;
        }
        const TColour found = ColourAt(image_, x, y);
        if (found != *colour)
            Fail("(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(found) + ", expected " +
                 Hex(*colour));
        return true;
    }

    bool Box(std::istringstream& in, bool wanted) {
        int left = 0, top = 0, right = 0, bottom = 0;
        std::string colourText;
        if (!(in >> left >> top >> right >> bottom >> colourText)) return false;
        const auto colour = ParseColour(colourText);
        if (!colour || left >= right || top >= bottom) return false;
        if (image_.isNull()) return true;
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, image_.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, image_.width()); ++x)
                count += ColourAt(image_, x, y) == *colour;
        const std::string box = "(" + std::to_string(left) + ", " + std::to_string(top) + ") - (" +
                                std::to_string(right) + ", " + std::to_string(bottom) + ")";
        if (wanted && count == 0) Fail("no pixel of " + box + " is " + Hex(*colour));
        if (!wanted && count > 0) Fail(std::to_string(count) + " pixels of " + box + " are " + Hex(*colour));
        return true;
    }

    std::string prefix_;
    std::string where_;
    QImage image_;
    int failures_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: png_check PREFIX EXPECTATIONS\n";
        return 2;
    }
    std::ifstream expectations(argv[2]);
    if (!expectations) {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 2;
    }
    TChecker checker(argv[1]);
    std::string line;
    int checked = 0;
    for (int number = 1; std::getline(expectations, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!checker.Check(line, number)) {
            std::cerr << argv[2] << ":" << number << ": cannot read \"" << line << "\"\n";
            return 2;
        }
        checked += !line.empty() && line[0] != '#';
    }
    if (checked == 0) {
        std::cerr << argv[2] << " holds no expectation\n";
        return 2;
    }
    return checker.Failures() == 0 ? 0 : 1;
}
