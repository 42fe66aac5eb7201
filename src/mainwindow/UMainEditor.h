#pragma once
// What the main window needs of its editor: the run control's part plus the widget, the file
// commands, the edit commands and the hooks. One adapter over the editor control implements it.

#include "base/UFehler.h"
#include "editor/UQtPrint.h"
#include "frontend/UTextModel.h"
#include "mainwindow/URunControl.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

class QMenu;
class QWidget;

namespace qor {

class TMainEditor : public TRunEditor, public TPrintEditor {
public:
    struct THooks {
        // A breakpoint was toggled in the margin.
        std::function<void()> BreakpointHook;
        // The text, the undo history or the selection changed (the window updates its actions).
        std::function<void()> Changed;
        // "Soll das aktuelle Programm verworfen werden?": true discards.
        std::function<bool(std::string_view question)> AskDiscard;
    };

    virtual QWidget* Widget() = 0;
    virtual void SetContextMenu(QMenu* menu) = 0;

    // Loads a program file (the discard question comes first when the text was changed).
    virtual TLoadResult LoadFromFile(const std::filesystem::path& file) = 0;
    virtual TSaveResult SaveToFile(const std::filesystem::path& file, std::string_view header) = 0;
    virtual void Clear() = 0;
    virtual bool Modified() const = 0;

    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void SetFontSize(int size) = 0;
};

// The editor of the main window, created in parent over the window's error list.
std::unique_ptr<TMainEditor> CreateMainEditor(QWidget* parent, TFehlerVerwaltung& errorList,
                                              TMainEditor::THooks hooks);

} // namespace qor
