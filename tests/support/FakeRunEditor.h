#pragma once
// The editor as the run control sees it, over a plain text model: the caret only moves while the
// model is editable, scrolling and syntax-check requests are recorded.

#include "mainwindow/URunControl.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qor::test {

class TFakeEditor : public TRunEditor {
public:
    explicit TFakeEditor(const std::string& program) {
        std::istringstream in(program);
        for (std::string line; std::getline(in, line);)
            model.Add(line);
    }
    TTextModel& Lines() override { return model; }
    void SetEditable(bool editable) override { model.SetEditable(editable); }
    void ResetLineColors() override {
        for (int i = 0; i < model.Count(); ++i)
            if (TZeilenInformation* info = model.ExistingLineInfo(i)) info->LineColor = NoLineColor;
    }
    void SetCaret(int line, int column) override {
        if (model.Editable()) caret = {line, column};
    }
    void ScrollIntoView(int line, int) override { scrolledTo = line; }
    void Repaint() override {}
    void SetFocus() override {}
    void RequestSyntaxCheck() override { ++checkRequests; }
    bool NeedsDefaultWindow() const override { return needsDefaultWindow; }

    // The lines that have this colour.
    std::vector<int> LinesColored(std::uint32_t color) const {
        std::vector<int> result;
        for (int i = 0; i < model.Count(); ++i)
            if (const TZeilenInformation* info = model.ExistingLineInfo(i); info && info->LineColor == color)
                result.push_back(i);
        return result;
    }

    TTextModel model;
    std::pair<int, int> caret{0, 0};
    int scrolledTo = -1;
    int checkRequests = 0;
    bool needsDefaultWindow = false;
};

} // namespace qor::test
