// A seeded random run of the whole program as a careless user drives it: keys
// (menu letters, Ctrl shortcuts, Enter, Esc, Tab, arrows, text) and the mouse
// (clicks, double clicks, drags) go to whatever window is in front, menus,
// dialogs, message boxes and file dialogs included, through the window
// system's input path, as real input does. The window ends and starts again
// when the stream closes it.
//
// What it writes for tests/ui/random_run.sh, which checks every file around:
//   RUN/actions.log  every action, flushed as it goes;
//   RUN/allowed.txt  the files a visible Save chose (shell patterns), which the
//                    run may change.
// A hang (no input handled for 10 s) prints the last actions and aborts, so
// that the sanitizers print where it hangs.
//
// usage: velmora_random_run --run RUN --build BUILD_DIR [--seconds N] [--seed S]
//   RUN holds install/samples (the bundled samples) and home/ (HOME).

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/store.h"
#include "files/atomic_file.h"
#include "layoutwin/grid_frm.h"
#include "platform/command_guard.h"
#include "platform/program_paths.h"
#include "platform/qt_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kHangLimit = std::chrono::seconds(10);
// Deeper than this, the stream only closes what is open: every nested level
// is a modal dialog or a long operation that lets input in.
constexpr int kMaxDepth = 8;
// The event loop's status when the window has ended and starts again.
constexpr int kRestart = 75;

struct Options {
    std::string run;
    std::string build;
    int seconds = 60;
    unsigned seed = 1;
};

// The last actions, for the hang report (read by the watchdog thread).
class ActionLog {
  public:
    explicit ActionLog(const std::string& path) : file_(path, std::ios::trunc) {}
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        file_ << line << '\n';
        file_.flush();
        recent_.push_back(line);
        if (recent_.size() > 40)
            recent_.pop_front();
    }
    std::string Recent()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        for (const std::string& line : recent_)
            text += "  " + line + "\n";
        return text;
    }

  private:
    std::mutex mutex_;
    std::ofstream file_;
    std::deque<std::string> recent_;
};

// Aborts the main thread when it has handled no input for kHangLimit.
class Watchdog {
  public:
    Watchdog(ActionLog& log) : log_(log), main_(pthread_self())
    {
        Beat();
        thread_ = std::thread([this] { Watch(); });
    }
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    void Beat() { last_ = Clock::now().time_since_epoch().count(); }

  private:
    void Watch()
    {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const Clock::time_point last{Clock::duration(last_.load())};
            if (Clock::now() - last > kHangLimit) {
                std::fprintf(stderr, "random run: HANG, no input handled for %lld s; the last actions:\n%s",
                             static_cast<long long>(kHangLimit.count()), log_.Recent().c_str());
                std::fflush(stderr);
                // The sanitizers print the main thread's stack on its abort.
                pthread_kill(main_, SIGABRT);
                std::this_thread::sleep_for(std::chrono::seconds(5));
                std::_Exit(3);
            }
        }
    }
    ActionLog& log_;
    pthread_t main_;
    std::atomic<Clock::rep> last_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

QString KeyName(int key, Qt::KeyboardModifiers mods)
{
    return QKeySequence(static_cast<int>(mods) | key).toString();
}

class RandomRun : public QObject {
  public:
    RandomRun(const Options& options, ProgramPaths paths)
        : options_(options), paths_(std::move(paths)), random_(options.seed), log_(options.run + "/actions.log"),
          allowed_(options.run + "/allowed.txt", std::ios::trunc), watchdog_(log_)
    {
        qApp->installEventFilter(this);
        end_ = Clock::now() + std::chrono::seconds(options.seconds);
        StartWindow();
        ScheduleTick();
    }
    ~RandomRun() override
    {
        window_.reset();
        retired_.clear();
    }

    // After the window ended and the event loops returned: the next session.
    void Restart()
    {
        ended_ = false;
        retired_.push_back(std::move(store_));
        window_.reset();
        StartWindow();
    }

    long Actions() const { return actions_; }
    int Sessions() const { return sessions_; }
    bool Failed() const { return failed_; }

  protected:
    // Every file dialog the run sees: what an accepted save dialog chose may
    // be written, under that name or (reports) the names made from it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // "… save it now?" answered Yes saves the open layout.
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && !box->property("watched").toBool()) {
                box->setProperty("watched", true);
                connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
                    if (box->standardButton(button) == QMessageBox::Yes && box->text().contains("save"))
                        AllowOpenLayout();
                });
            }
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->property("watched").toBool()) {
                dialog->setProperty("watched", true);
                connect(dialog, &QFileDialog::filesSelected, this, [this, dialog](const QStringList& files) {
                    if (dialog->acceptMode() != QFileDialog::AcceptSave)
                        return;
                    for (const QString& file : files)
                        AllowSaved(file, dialog->defaultSuffix());
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void StartWindow()
    {
        ++sessions_;
        store_ = std::make_unique<Store>();
        window_ = std::make_unique<Grid_Frm>(*store_, host_, paths_);
        // As the program does: the end of the window ends the event loops
        // (nested ones too, once the code below them has returned); then
        // main starts the next session, or the run is over.
        connect(
            window_.get(), &Grid_Frm::programEnded, this,
            [this] {
                ended_ = true;
                Log("the window has ended");
                qApp->exit(winding_ ? 0 : kRestart);
            },
            Qt::QueuedConnection);
        // Save and Save As write the open layout (Save As under the name its
        // dialog chose); this runs after the window's own handler.
        for (const char* name : {"Mnu_Save(0)", "Mnu_Save(1)"})
            if (auto* save = window_->findChild<QAction*>(name))
                connect(save, &QAction::triggered, this, [this] { AllowOpenLayout(); });
        window_->StartUp();
        window_->show();
        // Every other start opens the sample layout, as the program does with
        // a layout named on its command line.
        if (sessions_ % 2 == 0) {
            const std::string layout = paths_.userDataDir.toStdString() + "/samples/SAMPLE.LYT";
            Log("open " + layout);
            RunGuarded(host_, [&] { window_->OpenLayoutFile(layout); });
        }
        Log("start session " + std::to_string(sessions_));
    }

    void Log(const std::string& what)
    {
        const double t = std::chrono::duration<double>(Clock::now() - begin_).count();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.3f d%d ", t, depth_);
        log_.Add(stamp + what);
        lastLogged_ = Clock::now();
    }

    void Allow(const QString& pattern)
    {
        allowed_ << pattern.toStdString() << '\n';
        allowed_.flush();
        Log("allowed " + pattern.toStdString());
    }

    // A layout or export under the chosen name (with the default extension
    // when it has none), reports as NAME-<report>.pdf beside it.
    void AllowSaved(const QString& file, const QString& suffix)
    {
        QFileInfo info(file);
        Allow(info.absoluteFilePath());
        if (!suffix.isEmpty())
            Allow(info.absoluteFilePath() + "." + suffix);
        Allow(info.absolutePath() + "/" + info.completeBaseName() + "-*.pdf");
        const QString base = info.completeBaseName();
        if (base.contains('-'))
            Allow(info.absolutePath() + "/" + base.left(base.lastIndexOf('-')) + "-*.pdf");
    }

    void AllowOpenLayout()
    {
        if (store_ && !store_->LayoutFile.empty())
            Allow(QString::fromStdString(store_->LayoutFile));
    }

    // The Modify File window's save, which says what it saved.
    void NoteVisibleSaves()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != "Modify_Frm" || !top->isVisible())
                continue;
            if (auto* status = top->findChild<QLabel*>("Lbl_Status")) {
                const QString text = status->text();
                if (text.startsWith("Saved as ") && text != lastModifySave_) {
                    lastModifySave_ = text;
                    Allow("*/" + text.mid(9));
                }
            }
        }
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    // The window in front: an open menu, a modal dialog, the active window,
    // or now and then another visible window (the user clicks it).
    QWidget* Front()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        if (Chance(0.05)) {
            std::vector<QWidget*> shown;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowHandle() && !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                    shown.push_back(top);
            if (!shown.empty()) {
                QWidget* other = shown[static_cast<std::size_t>(Pick(static_cast<int>(shown.size())))];
                other->activateWindow();
                return other;
            }
        }
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return active;
        return window_.get();
    }

    QPoint SomewhereIn(QWindow* w)
    {
        const int width = std::max(1, w->width());
        const int height = std::max(1, w->height());
        // The menu bar and the tool bar get a good share of the clicks.
        const int top = Chance(0.25) ? std::min(height, 70) : height;
        return QPoint(Pick(width), Pick(top));
    }

    // Keys go where the keyboard's go: to an open menu, else to the focus
    // widget of the modal dialog or of the active window. (They are sent to
    // the widget, shortcuts first, as QTest does: sent to a window, a key
    // whose shortcut closes that window would still be delivered to it.)
    QWidget* KeyWidget(QWidget* front)
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (!modal->isActiveWindow())
                modal->activateWindow();
            QWidget* focus = modal->focusWidget();
            return focus ? focus : modal;
        }
        // A window just closed may keep its focus widget for a moment; the
        // user cannot type into it.
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible() && focus->window()->isVisible())
            return focus;
        return front && front->isVisible() ? front : nullptr;
    }

    void Key(QWidget* front, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = KeyWidget(front);
        if (!target)
            return;
        Log("key " + KeyName(key, mods).toStdString() + " to " + Name(target));
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    }

    std::string Name(QWidget* w) const
    {
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className());
        if (QWidget* top = w->window(); top != w)
            name = (top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className())
                                                : top->objectName()) +
                   "/" + name;
        return name.left(60).toStdString();
    }

    std::string Name(QWindow* w) const
    {
        QString name = w->objectName();
        if (name.isEmpty())
            name = w->title();
        return name.left(40).toStdString();
    }

    // One random action on the window in front.
    void Act(QWidget* front)
    {
        QPointer<QWindow> w = front->windowHandle();
        if (!w || !front->isVisible())
            return;
        static const int kSpecial[] = {Qt::Key_Return,  Qt::Key_Enter,    Qt::Key_Escape,    Qt::Key_Tab,
                                       Qt::Key_Backtab, Qt::Key_Space,    Qt::Key_Up,        Qt::Key_Down,
                                       Qt::Key_Left,    Qt::Key_Right,    Qt::Key_Home,      Qt::Key_End,
                                       Qt::Key_PageUp,  Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete,
                                       Qt::Key_F1,      Qt::Key_F2,       Qt::Key_F4,        Qt::Key_F10};
        static const char kText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/*?~_";
        const int roll = Pick(100);
        if (roll < 12) { // a menu letter, or a recent layout (Alt+1 ..)
            Key(front, Chance(0.1) ? Qt::Key_1 + Pick(4) : Qt::Key_A + Pick(26), Qt::AltModifier);
        } else if (roll < 22) { // a Ctrl shortcut, Ctrl+D among the most frequent
            const int key = Chance(0.2)    ? Qt::Key_D
                            : Chance(0.15) ? Qt::Key_F1 + Pick(12)
                            : Chance(0.1)  ? Qt::Key_0 + Pick(10)
                                           : Qt::Key_A + Pick(26);
            Key(front, key, Chance(0.15) ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        } else if (roll < 30) {
            Key(front, Qt::Key_Return);
        } else if (roll < 37) {
            Key(front, Qt::Key_Escape);
        } else if (roll < 43) {
            Key(front, Chance(0.8) ? Qt::Key_Tab : Qt::Key_Backtab);
        } else if (roll < 51) {
            Key(front, Qt::Key_Up + Pick(4), Chance(0.1) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (roll < 57) {
            Key(front, kSpecial[Pick(static_cast<int>(std::size(kSpecial)))]);
        } else if (roll < 67) { // typing
            const int count = 1 + Pick(6);
            std::string typed;
            for (int i = 0; i < count; ++i) {
                QWidget* target = KeyWidget(front);
                if (!target)
                    break;
                const char c = kText[Pick(static_cast<int>(sizeof kText) - 1)];
                typed += c;
                QTest::keyClick(target, c);
            }
            Log("typed \"" + typed + "\"");
        } else if (roll < 87) { // a click
            const QPoint at = SomewhereIn(w);
            const Qt::MouseButton button = Chance(0.8) ? Qt::LeftButton : Qt::RightButton;
            const bool twice = Chance(0.12);
            Log(std::string(twice ? "double click " : "click ") + (button == Qt::LeftButton ? "left" : "right") +
                " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " in " + Name(front));
            if (twice)
                QTest::mouseDClick(w, button, Qt::NoModifier, at);
            else
                QTest::mouseClick(w, button, Chance(0.1) ? Qt::ShiftModifier : Qt::NoModifier, at);
        } else if (roll < 97) { // a drag
            QPoint at = SomewhereIn(w);
            const Qt::MouseButton button = Chance(0.85) ? Qt::LeftButton : Qt::RightButton;
            Log("drag from " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " in " + Name(front));
            QTest::mousePress(w, button, Qt::NoModifier, at);
            const int steps = 2 + Pick(8);
            for (int i = 0; i < steps && w; ++i) {
                at += QPoint(Pick(81) - 40, Pick(81) - 40);
                at.setX(std::clamp(at.x(), 0, std::max(0, w->width() - 1)));
                at.setY(std::clamp(at.y(), 0, std::max(0, w->height() - 1)));
                QTest::mouseMove(w, at);
            }
            if (w)
                QTest::mouseRelease(w, button, Qt::NoModifier, at);
        } else if (roll < 99) { // a pause: the event loop runs on its own
            Log("pause");
            QTest::qWait(50);
        } else if (front == window_.get() && Chance(0.02)) { // the window's close button
            Log("close the main window");
            window_->close();
        }
    }

    // At the end: everything open is closed, a question about saving is
    // answered No, and the main window closes.
    void Wind(QWidget* front)
    {
        ++windTicks_;
        if (auto* box = qobject_cast<QMessageBox*>(front)) {
            for (auto which : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
                if (QAbstractButton* button = box->button(which)) {
                    Log("end: answer " + button->text().toStdString());
                    button->click();
                    return;
                }
            }
        }
        if (front != window_.get() || QApplication::activePopupWidget()) {
            if (windTicks_ % 20 == 19) {
                if (auto* dialog = qobject_cast<QDialog*>(front)) {
                    Log("end: reject " + front->objectName().toStdString());
                    dialog->reject();
                    return;
                }
            }
            Key(front, Qt::Key_Escape);
            return;
        }
        Log("end: close the main window");
        window_->close();
    }

    // The next action, as a timer of its own: a timer does not fire again
    // while its own handler runs, and the handler's action may open a modal
    // dialog whose loop the next actions must reach.
    void ScheduleTick()
    {
        if (!stopped_)
            QTimer::singleShot(2, this, [this] { Tick(); });
    }

    void Stop(int status)
    {
        stopped_ = true;
        qApp->exit(status);
    }

    // A run whose actions stop (nothing open that they could reach, while
    // the event loop still runs) is a failure of its own.
    bool Progressing()
    {
        if (Clock::now() - lastLogged_ < kHangLimit * 3)
            return true;
        std::fprintf(stderr, "random run: FAILED, no action for %lld s; the last actions:\n%s",
                     static_cast<long long>(kHangLimit.count() * 3), log_.Recent().c_str());
        failed_ = true;
        Stop(1);
        return false;
    }

    void Tick()
    {
        watchdog_.Beat();
        ScheduleTick();
        // The test's input functions deliver an event and then let pending
        // events through; a user's next input waits until the one before has
        // been handled, unless that one opened a dialog or a menu, whose own
        // loop takes it.
        if (!inputs_.empty() && QApplication::activeModalWidget() == inputs_.back().modal &&
            QApplication::activePopupWidget() == inputs_.back().popup)
            return;
        ++depth_;
        struct Leave {
            RandomRun* run;
            ~Leave()
            {
                --run->depth_;
                run->watchdog_.Beat();
            }
        } leave{this};

        // Once the window has ended, the event loops are ending: what the code
        // still opens on its way out is closed, nothing else is done.
        if (ended_) {
            if (QWidget* open = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                  : QApplication::activeModalWidget())
                Wind(open);
            return;
        }
        if (!Progressing())
            return;
        NoteVisibleSaves();
        if (!winding_ && Clock::now() >= end_) {
            winding_ = true;
            Log("the run's time is up");
        }
        QWidget* front = Front();
        if (!front)
            return;
        if (winding_) {
            if (windTicks_ > 3000) {
                Log("end: the window does not close");
                std::fprintf(stderr, "random run: FAILED, the open windows could not be closed\n%s",
                             log_.Recent().c_str());
                failed_ = true;
                Stop(1);
                return;
            }
            Wind(front);
            return;
        }
        if (depth_ > kMaxDepth) {
            Key(front, Qt::Key_Escape);
            return;
        }
        ++actions_;
        inputs_.push_back({QApplication::activeModalWidget(), QApplication::activePopupWidget()});
        struct Delivered {
            std::vector<PendingInput>& inputs;
            ~Delivered() { inputs.pop_back(); }
        } delivered{inputs_};
        Act(front);
    }

    Options options_;
    ProgramPaths paths_;
    std::mt19937 random_;
    ActionLog log_;
    std::ofstream allowed_;
    Watchdog watchdog_;
    QtHost host_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Grid_Frm> window_;
    // The stores of ended sessions, kept until every window of theirs is gone.
    std::vector<std::unique_ptr<Store>> retired_;
    bool stopped_ = false;
    Clock::time_point begin_ = Clock::now();
    Clock::time_point end_;
    Clock::time_point lastLogged_ = Clock::now();
    int depth_ = 0;
    // The inputs being delivered, innermost last, with the dialog and menu in
    // front when each began.
    struct PendingInput {
        QWidget* modal;
        QWidget* popup;
    };
    std::vector<PendingInput> inputs_;
    bool ended_ = false;
    bool winding_ = false;
    bool failed_ = false;
    long windTicks_ = 0;
    long actions_ = 0;
    int sessions_ = 0;
    QString lastModifySave_;
};

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--run")
            options.run = value;
        else if (name == "--build")
            options.build = value;
        else if (name == "--seconds")
            options.seconds = std::atoi(value.c_str());
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else
            return false;
    }
    return (argc % 2) == 1 && !options.run.empty() && !options.build.empty() && options.seconds > 0;
}

} // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: velmora_random_run --run RUN --build BUILD_DIR [--seconds N] [--seed S]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("velmora");
    QApplication::setStyle("Fusion");
    // The window ends and starts again within the run.
    QApplication::setQuitOnLastWindowClosed(false);

    // As the program finds them, but for the bundled samples, which are a copy
    // in the run's folder, and the user's folders, which are in its HOME.
    const QString build = QString::fromStdString(options.build);
    const QString run = QString::fromStdString(options.run);
    ProgramPaths paths;
    paths.dataDir = build;
    paths.samplesDir = run + "/install/samples";
    paths.libDir = build;
    paths.configDir = run + "/home/.config/velmora";
    paths.userDataDir = run + "/home/.local/share/velmora";

    std::fprintf(stderr, "random run: seed %u, %d s\n", options.seed, options.seconds);
    int status = 0;
    long actions = 0;
    int sessions = 0;
    {
        RandomRun random(options, paths);
        while ((status = app.exec()) == kRestart)
            random.Restart();
        actions = random.Actions();
        sessions = random.Sessions();
        if (random.Failed())
            status = 1;
    }
    std::fprintf(stderr, "random run: %ld actions in %d sessions, exit %d\n", actions, sessions, status);
    return status;
}
