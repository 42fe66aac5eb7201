#pragma once
// A printer that records what the print layout does and renders its pages as rows of characters:
// every character is 10 pixels wide and every row 20 high, so a text drawn at (x, y) lands in column
// (x - 50) / 10 of row (y - 50) / 20.

#include "editor/UPrint.h"

#include <string>
#include <vector>

namespace qor::testing {

struct TPrintedText {
    int Page = 0;
    int X = 0;
    int Y = 0;
    std::string Text;
    bool Bold = false;
    bool Italic = false;
    TColor Color = 0;
    std::string FontName;
    int FontSize = 0;
};

class TRecordingPrinter : public TPrinter {
public:
    static constexpr int CharWidth = 10;
    static constexpr int RowHeight = 20;

    // A page with room for the given rows and columns inside the 50-pixel margins.
    TRecordingPrinter(int rows, int columns) : width_(100 + columns * CharWidth), height_(100 + rows * RowHeight) {}

    std::int32_t PageWidth() override { return width_; }
    std::int32_t PageHeight() override { return height_; }
    void SetFont(std::string_view name, std::int32_t pointSize, bool bold, bool italic, TColor color) override {
        font_ = {0, 0, 0, {}, bold, italic, color, std::string(name), pointSize};
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        TPrintedText out = font_;
        out.Page = pages_;
        out.X = x;
        out.Y = y;
        out.Text = std::string(text);
        Texts.push_back(out);
        if (!InJob) ++TextsOutsideJob;
    }
    std::int32_t TextWidth(std::string_view text) override {
        return static_cast<std::int32_t>(text.size()) * CharWidth;
    }
    std::int32_t TextHeight(std::string_view text) override { return text.empty() ? 0 : RowHeight; }
    void BeginDoc() override {
        ++Jobs;
        InJob = true;
        pages_ = 1;
    }
    void NewPage() override { ++pages_; }
    void EndDoc() override { InJob = false; }

    int Pages() const { return pages_; }

    // The pages as text rows; a page's rows end with its last printed one.
    std::vector<std::vector<std::string>> RenderedPages() const {
        std::vector<std::vector<std::string>> pages(pages_);
        for (const TPrintedText& t : Texts) {
            auto& rows = pages.at(t.Page - 1);
            const auto row = static_cast<std::size_t>((t.Y - 50) / RowHeight);
            const auto col = static_cast<std::size_t>((t.X - 50) / CharWidth);
            if (rows.size() <= row) rows.resize(row + 1);
            std::string& line = rows[row];
            if (line.size() < col + t.Text.size()) line.resize(col + t.Text.size(), ' ');
            line.replace(col, t.Text.size(), t.Text);
        }
        return pages;
    }

    std::vector<TPrintedText> Texts;
    int Jobs = 0;
    bool InJob = false;
    int TextsOutsideJob = 0;

private:
    int width_;
    int height_;
    int pages_ = 0;
    TPrintedText font_;
};

} // namespace qor::testing
