// The user guide's pictures, taken of the real window: the program starts as
// a new user's first start does (its own settings from the bundled samples, a
// copy of the samples as the data directory), offscreen, and goes through the
// steps the guide describes, saving each picture with QWidget::grab().
// usage: velmora_guide_pictures OUTDIR BUILD_ROOT
// (BUILD_ROOT holds VELMORA.HLP and bundled-samples/, as the program's build
// folder does.)

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/store.h"
#include "dialogs/modify_frm.h"
#include "dialogs/study_frm.h"
#include "layoutwin/grid_frm.h"
#include "platform/canvas_widget.h"
#include "platform/program_paths.h"
#include "tests/scripted_host.h"

namespace {

class Pictures {
  public:
    Pictures(const QString& outDir, const QString& buildRoot) : out_(outDir)
    {
        ProgramPaths paths;
        paths.dataDir = buildRoot;
        paths.samplesDir = buildRoot + "/bundled-samples";
        paths.libDir = buildRoot;
        paths.configDir = work_.path() + "/config";
        paths.userDataDir = work_.path() + "/data";
        paths.guideDir = buildRoot + "/guide";
        dataDir_ = paths.UserSamplesDir();
        window_ = std::make_unique<Grid_Frm>(store_, host_, host_, paths);
        window_->StartUp();
        window_->setWindowState(Qt::WindowNoState);
        window_->show();
        window_->resize(1000, 720);
        window_->activateWindow();
        (void)QTest::qWaitForWindowActive(window_.get());
    }

    // Saves `widget` as NAME.png; a picture that cannot be written fails the run.
    void Save(QWidget* widget, const char* name)
    {
        QApplication::processEvents();
        const QString file = out_ + "/" + name + ".png";
        if (!widget || !widget->grab().save(file)) {
            std::fprintf(stderr, "velmora_guide_pictures: could not save %s\n", qPrintable(file));
            failed_ = true;
        }
    }
    void SaveWindow(const char* name) { Save(window_.get(), name); }

    template <class T> T* Find(const char* name) const
    {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            std::fprintf(stderr, "velmora_guide_pictures: the window has no %s\n", name);
            std::exit(1);
        }
        return found;
    }
    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

    // Runs `open`, which shows a modal dialog; `answer` fills it in, the
    // dialog is saved as `picture` (unless null) and then closed by `button`.
    void Dialog(const std::function<void()>& open, const char* picture, const std::function<void(QWidget*)>& answer,
                const char* button = "Cmd_OK")
    {
        QTimer::singleShot(0, [this, picture, answer, button] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                std::fprintf(stderr, "velmora_guide_pictures: no dialog for %s\n", picture ? picture : button);
                std::exit(1);
            }
            if (answer)
                answer(modal);
            if (picture)
                Save(modal, picture);
            modal->findChild<QPushButton*>(button)->click();
        });
        open();
        window_->activateWindow();
        (void)QTest::qWaitForWindowActive(window_.get());
    }
    static void Type(QWidget* dialog, const char* field, const QString& text)
    {
        dialog->findChild<QLineEdit*>(field)->setText(text);
    }

    // A press on the grid at the grid position (x, y).
    void Press(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Find<CanvasWidget>("Pic_Grid_Drawing"), button, {}, window_->GridCanvas().ToDevice(x, y));
    }
    void Hover(double x, double y)
    {
        QTest::mouseMove(Find<CanvasWidget>("Pic_Grid_Drawing"), window_->GridCanvas().ToDevice(x, y));
    }

    void Run();
    bool Failed() const { return failed_ || !host_.messages.empty(); }
    const ScriptedHost& Host() const { return host_; }

  private:
    QString out_;
    QTemporaryDir work_;
    QString dataDir_;
    Store store_;
    ScriptedHost host_;
    std::unique_ptr<Grid_Frm> window_;
    bool failed_ = false;
};

void Pictures::Run()
{
    // ---- Getting started: a whole job from New to the printed reports.
    SaveWindow("start-screen");
    Trigger("Mnu_About");
    if (auto* about = window_->findChild<QDialog*>("AboutBox")) {
        Save(about, "about-box");
        about->close();
    }
    Dialog([this] { Find<QPushButton>("Cmd_New")->click(); }, "grid-size",
           [](QWidget* d) {
               Type(d, "Txt_Grid(0)", "90");
               Type(d, "Txt_Grid(1)", "60");
           });
    // A building that is not irrigated.
    for (const auto& [x, y] : {std::pair{35, 20}, {60, 20}, {60, 38}, {35, 38}, {35, 20}})
        Press(x, y);
    SaveWindow("outline");

    QTest::keyClick(window_.get(), Qt::Key_W, Qt::AltModifier); // Draw Sprinklers
    QTest::qWait(250);
    SaveWindow("heads-mode");
    Trigger("Mnu_Edit_Spr");
    SaveWindow("sprinkler-panel");
    Find<QPushButton>("Cmd_Close_Head")->click();

    // Quarter circles in the corners (Auto Rotate turns them into the field),
    // half circles between them along the long sides.
    Trigger("Mnu_Spr(3)");
    for (const auto& [x, y] : {std::pair{0, 0}, {90, 0}, {90, 60}, {0, 60}})
        Press(x, y);
    Trigger("Mnu_Spr(4)");
    for (const auto& [x, y] : {std::pair{45, 0}, {45, 60}, {0, 30}, {90, 30}})
        Press(x, y);
    // A head placed by mistake, and Undo.
    Trigger("Mnu_Spr(6)");
    Press(50, 30);
    Trigger("Mnu_Undo");
    Hover(20, 30);
    SaveWindow("heads-by-hand");

    // Full circles from an anchor at (22, 30), by Fill Across.
    Press(22, 30);
    Dialog([this] { Trigger("Mnu_Across"); }, "fill-across", [](QWidget* d) { Type(d, "Txt_Fill", "23"); });
    SaveWindow("heads-filled");

    host_.fileAnswers.push_back((dataDir_ + "/FIELD.LYT").toStdString());
    Trigger("Mnu_Save(1)");

    Find<QPushButton>("Cmd_Close")->click(); // Done
    SaveWindow("results");
    Dialog([this] { Find<QPushButton>("Cmd_Clear")->click(); }, "print-dialog", nullptr, "Cmd_Cancel");

    // ---- Reading the results: the bundled sample layout.
    host_.fileAnswers.push_back((dataDir_ + "/SAMPLE.LYT").toStdString());
    Trigger("Mnu_Open");
    Find<QPushButton>("Cmd_Close")->click(); // Done
    Dialog([this] { Find<QPushButton>("Cmd_SC")->click(); }, "sc-dialog",
           [](QWidget* d) { QTest::keyClicks(d->findChild<QLineEdit*>("Txt_Window"), "100"); });
    Hover(30, 30);
    SaveWindow("sample-results");
    Find<QPushButton>("Cmd_Distribution")->setChecked(true);
    Save(Find<QWidget>("Frm_Distribution"), "distribution");
    Find<QPushButton>("Cmd_Distribution")->setChecked(false);

    // ---- The spacing study of the full-circle slot's sprinkler.
    Trigger("Mnu_Edit_Layout");
    Trigger("Mnu_Spr(6)");
    Trigger("Mnu_Study");
    if (Study_Frm* study = window_->StudyWindow()) {
        study->resize(900, 640);
        study->findChild<QComboBox*>("Cmb_Pattern")->setCurrentIndex(2); // triangular
        study->findChild<QLineEdit*>("Txt_Spacing(0)")->setText("30");
        study->findChild<QLineEdit*>("Txt_Spacing(1)")->setText("60");
        study->findChild<QLineEdit*>("Txt_Spacing(2)")->setText("5");
        study->findChild<QLineEdit*>("Txt_SC")->setText("100");
        study->findChild<QPushButton*>("Cmd_Run")->click();
        Save(study, "spacing-study");
        study->findChild<QPushButton*>("Cmd_Close")->click();
    } else {
        std::fprintf(stderr, "velmora_guide_pictures: no spacing study window\n");
        failed_ = true;
    }

    // ---- Modify File: the bundled test that stands turned by 45 degrees.
    Trigger("Mnu_Modify(1)");
    if (auto* modify = window_->findChild<Modify_Frm*>()) {
        auto* files = modify->findChild<QListWidget*>("File1");
        const QList<QListWidgetItem*> turned = files->findItems("TURN270.DTA", Qt::MatchExactly);
        if (!turned.isEmpty())
            files->setCurrentItem(turned.front());
        modify->resize(1060, 640);
        modify->findChild<QPushButton*>("Cmd_View")->click();
        Save(modify, "modify-file");
        modify->findChild<QPushButton*>("Cmd_Close")->click();
    } else {
        std::fprintf(stderr, "velmora_guide_pictures: no Modify File window\n");
        failed_ = true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_guide_pictures OUTDIR BUILD_ROOT\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("velmora");
    QApplication::setStyle("Fusion");
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    Pictures pictures(out, QString::fromLocal8Bit(argv[2]));
    pictures.Run();
    for (const ScriptedHost::Message& message : pictures.Host().messages)
        std::fprintf(stderr, "velmora_guide_pictures: the window said \"%s\"\n", message.text.c_str());
    return pictures.Failed() ? 1 : 0;
}
