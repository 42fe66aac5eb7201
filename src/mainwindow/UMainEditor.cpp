#include "mainwindow/UMainEditor.h"

#include "editor/UFCodeComplete.h"
#include "editor/USHControlWidget.h"
#include "frontend/UScanner.h"
#include "syntaxcheck/UCheckProgram.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace qor {

namespace {

// The check thread's synchronous call on the main thread: the work is queued, the main thread's
// event loop (or ServePending while the main thread waits for the check thread) runs it, and the
// caller waits until it has run. The state is shared so that a call still queued when the editor
// goes finds it alive.
// The queued call's receiver, made on the main thread. The check thread invokes its slot by name, so
// that nothing the check thread allocates is read or freed on the main thread outside Qt's own queue
// (a functor slot object would be, behind a reference count that the thread checker cannot see).
class TMainThreadPoster : public QObject {
    Q_OBJECT
public:
    explicit TMainThreadPoster(std::function<void()> serve) : serve_(std::move(serve)) {}
    Q_INVOKABLE void Serve() { serve_(); }

private:
    std::function<void()> serve_;
};

// The check thread's synchronous call on the main thread: the work is queued, the main thread's
// event loop (or ServePending while the main thread waits for the check thread) runs it, and the
// caller waits until it has run. The state is shared so that a call still queued when the editor
// goes finds it alive.
class TQtMainThreadCalls {
public:
    static TMainThreadDispatcher Dispatcher() {
        auto state = std::make_shared<TQtMainThreadCalls>();
        std::weak_ptr<TQtMainThreadCalls> weak = state;
        state->poster_ = new TMainThreadPoster([weak] {
            if (auto alive = weak.lock()) alive->ServePending();
        });
        TMainThreadDispatcher dispatcher;
        dispatcher.Call = [state](const std::function<void()>& work) { state->Call(work); };
        dispatcher.ServePending = [state] { state->ServePending(); };
        return dispatcher;
    }

    ~TQtMainThreadCalls() {
        if (QThread::currentThread() == poster_->thread())
            delete poster_;
        else
            poster_->deleteLater();
    }

    void Call(const std::function<void()>& work) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            work();
            return;
        }
        auto done = std::make_shared<bool>(false);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_.push_back({&work, done});
        }
        // The dispatcher holds this state (and so the poster) while the call waits.
        QMetaObject::invokeMethod(poster_, "Serve", Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(mutex_);
        served_.wait(lock, [&] { return *done; });
    }

    void ServePending() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!pending_.empty()) {
            TPending call = pending_.front();
            pending_.pop_front();
            lock.unlock();
            (*call.Work)();
            lock.lock();
            *call.Done = true;
            served_.notify_all();
        }
    }

private:
    struct TPending {
        const std::function<void()>* Work;
        std::shared_ptr<bool> Done;
    };
    TMainThreadPoster* poster_ = nullptr; // made once, before the check thread starts
    std::mutex mutex_;
    std::condition_variable served_;
    std::deque<TPending> pending_;
};

class TSHControlPort : public TMainEditor {
public:
    TSHControlPort(QWidget* parent, TFehlerVerwaltung& errorList, THooks hooks)
        : widget_(new TSHControlWidget(parent)), hooks_(std::move(hooks)) {
        widget_->setObjectName("Editor");
        TSHControl& e = Editor();
        e.SetHighlightHook(FormatProgramLine);
        e.SetBreakpointHook([this] {
            if (hooks_.BreakpointHook) hooks_.BreakpointHook();
        });
        e.SetChangeHook([this] {
            if (hooks_.Changed) hooks_.Changed();
        });
        e.SetDiscardHook([this](std::string_view question) {
            return hooks_.AskDiscard ? hooks_.AskDiscard(question) : false;
        });
        e.SetErrorList(&errorList);
        e.CreateSyntaxcheck(errorList, TQtMainThreadCalls::Dispatcher());
        // The completion pop-up is a window of its own, shown under the word being typed.
        completionPopup_ = std::make_unique<TFCodeComplete>();
        completion_ = std::make_unique<TEditorCompletion>(e, *completionPopup_, widget_);
    }
    // The widget belongs to its parent; the logic inside it waits for its check thread.
    ~TSHControlPort() override {
        completion_.reset();
        completionPopup_.reset();
        delete widget_.data();
    }

    TSHControl& Editor() { return widget_->Editor(); }
    const TSHControl& Editor() const { return widget_->Editor(); }

    TTextModel& Lines() override { return Editor().Lines(); }
    void SetEditable(bool editable) override { Editor().SetEditable(editable); }
    void ResetLineColors() override { Editor().ResetLineColors(); }
    void SetCaret(int line, int column) override { Editor().SetCaret(line, column); }
    void ScrollIntoView(int line, int column) override { Editor().ScrollIntoView(line, column); }
    void Repaint() override { Editor().Paint(); }
    void SetFocus() override { widget_->setFocus(); }
    void RequestSyntaxCheck() override { Editor().RequestSyntaxCheck(); }
    // A pass of its own rather than the background check's flag: a run started right after a load or
    // an edit would otherwise take the flag of the text before, and its figures would stay unseen.
    bool NeedsDefaultWindow() const override {
        const TTextModel& lines = Editor().Lines();
        std::vector<std::string> copy;
        copy.reserve(static_cast<std::size_t>(lines.Count()));
        for (int i = 0; i < lines.Count(); ++i)
            copy.push_back(lines.Text(i));
        return qor::NeedsDefaultWindow(copy);
    }

    QWidget* Widget() override { return widget_; }
    void SetContextMenu(QMenu* menu) override {
        widget_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget_, &QWidget::customContextMenuRequested, menu,
                         [this, menu](const QPoint& at) { menu->popup(widget_->mapToGlobal(at)); });
    }

    TLoadResult LoadFromFile(const std::filesystem::path& file) override {
        return Editor().LoadFromFile(file);
    }
    TSaveResult SaveToFile(const std::filesystem::path& file, std::string_view header) override {
        return Editor().SaveToFile(file, header);
    }
    void Clear() override { Editor().Clear(); }
    bool Modified() const override { return Editor().Modified(); }

    bool CanUndo() const override { return Editor().UndoCount() > 0; }
    bool CanRedo() const override { return Editor().RedoCount() > 0; }
    void Copy() override { Editor().CopyToClipboard(); }
    void Cut() override { Editor().CutToClipboard(); }
    void Paste() override { Editor().PasteFromClipboard(); }
    void Undo() override { Editor().UndoEdit(); }
    void Redo() override { Editor().RedoEdit(); }
    void SetFontSize(int size) override { Editor().SetFontSize(size); }
    bool HasSelection() const override { return Editor().HasSelection(); }
    void Print(bool selectionOnly, bool lineNumbers) override { Editor().Print(selectionOnly, lineNumbers); }

private:
    QPointer<TSHControlWidget> widget_;
    THooks hooks_;
    std::unique_ptr<TFCodeComplete> completionPopup_;
    std::unique_ptr<TEditorCompletion> completion_;
};

} // namespace

std::unique_ptr<TMainEditor> CreateMainEditor(QWidget* parent, TFehlerVerwaltung& errorList,
                                              TMainEditor::THooks hooks) {
    return std::make_unique<TSHControlPort>(parent, errorList, std::move(hooks));
}

} // namespace qor

#include "UMainEditor.moc"
