#pragma once
// The window "Struktogramm": the program's structograms one below the other, the main program
// first. It shows the text it was last given, marks the boxes of the line that runs next, puts the
// editor's caret on the line of a clicked box, and its pop-up menu copies the picture (SVG and
// bitmap) and saves it as PNG or SVG.

#include "structogram/UStructogramLayout.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QTimer;

namespace qor {

class TStructogramView;

class TFStruktogramm : public QWidget {
    Q_OBJECT
public:
    explicit TFStruktogramm(QWidget* parent = nullptr);

    // Builds and lays the structograms out anew from the program's lines.
    void SetProgram(const std::vector<std::string>& lines);
    // The line that runs next (0-based editor line), none outside a run.
    void SetMarkedLine(std::optional<int> line);
    std::optional<int> MarkedLine() const;

    // Following the editor: Source gives the program's lines, RunningLine the line that runs next
    // (none outside a run); ProgramChanged, called after each finished syntax check, rebuilds from
    // Source once the events at hand are done, while the window is shown. The running line is
    // looked at ten times a second while the window is shown.
    std::function<std::vector<std::string>()> Source;
    std::function<std::optional<int>()> RunningLine;
    void ProgramChanged();
    // Shows the window with the current program.
    void ShowProgram();

    // A click on a box: its program line.
    std::function<void(int line)> LineClicked;
    // The file to save to ("" cancels); the filter names the format. Tests answer it.
    std::function<QString(const QString& filter)> SaveFileName;

    // The whole picture as the pop-up menu copies and saves it.
    QImage Picture() const;
    QByteArray SvgPicture() const;
    void CopyToClipboard() const;
    bool SaveAs(const QString& file) const; // PNG or SVG after the file's extension
    const TStructogram& Structogram() const;
    QWidget* View() const;

private:
    TStructogramView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* rebuild_ = nullptr;
    QTimer* follow_ = nullptr;
    bool placed_ = false;
};

} // namespace qor
