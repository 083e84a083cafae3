// Open, Done, Sched. Coeff. and Copy in the main window, checked against
// velmora-cli analyze of the same layout.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store.h"
#include "datafiles/layout_file.h"
#include "dialogs/sc_frm.h"
#include "draw/rate_legend.h"
#include "editing/layout_edit.h"
#include "editing/placement.h"
#include "dialogs/dialog_rules.h"
#include "layoutwin/distribution_panel.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/results_view.h"
#include "platform/canvas_widget.h"
#include "platform/printer_choice.h"
#include "test_support.h"
#include "tests/scripted_host.h"
#include "ui/test_window.h"

namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data";

// A settings file of `dataDir` with empty lists; metric when asked.
// With `fullCircle` the full-circle slot lists the sample grid FULL1.DT1, selected.
std::string SettingsText(const std::string& dataDir, bool metric = false, bool fullCircle = false)
{
    std::string text = "[Velmora settings]\r\n" + std::string(metric ? "-1" : "0") + "\r\n\"" + dataDir.substr(0, 2) +
                       "\"\r\n\"" + dataDir + "\"\r\nArial\r\n10\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        text += k == 3 && fullCircle ? "1,0\r\nFULL1.DT1\r\n\"FULL1.DT1\"\r\n0\r\n" : "0,-1\r\n";
    return text + "0,-1,15\r\n";
}

void CopySamples(const std::string& to)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(kSamples))
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

struct CliRun {
    int status = -1;
    std::string out;
};

CliRun RunCli(const std::string& arguments)
{
    CliRun run;
    const std::string command = std::string(VELMORA_CLI) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    return run;
}

// The text of a PDF file, page by page, as pdftotext lays it out.
std::string PdfText(const std::string& pdf)
{
    std::string text;
    FILE* pipe = popen(("/usr/bin/pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
    if (!pipe)
        return text;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), n);
    pclose(pipe);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program directory with its settings naming `dataDir`, and the main
// window started on them.
class Window : public TestWindow {
  public:
    explicit Window(const std::string& dataDir, bool fullCircle = false)
    {
        program.Write("VELMORA.INI", SettingsText(dataDir, false, fullCircle));
        Start(QSize(900, 700));
    }

    std::string Status() const { return Find<QLabel>("Lbl_Xy(4)")->text().toStdString(); }

    // File Open with the dialog answered by `path`.
    void Open(const std::string& path)
    {
        host.fileAnswers.push_back(path);
        window->findChild<QAction*>("Mnu_Open")->trigger();
    }

    // Sched. Coeff. with `area` typed into the dialog.
    void SC(const QString& area)
    {
        QTimer::singleShot(0, [area] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), "SC_Frm");
            QTest::keyClicks(modal->findChild<QLineEdit*>("Txt_Window"), area);
            modal->findChild<QPushButton*>("Cmd_OK")->click();
        });
        Find<QPushButton>("Cmd_SC")->click();
    }
};

bool NothingOn(const QImage& overlay)
{
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            if (qAlpha(overlay.pixel(x, y)) != 0)
                return false;
    return true;
}

// ---- From Open through Done, SC and Copy ------------------------------------------

TEST(ResultsView, DoneScAndCopyShowWhatTheCommandLineComputes)
{
    TempDir work;
    const std::string data = work.File("data");
    CopySamples(data);
    const std::string layout = data + "/SAMPLE.LYT";
    Window w(work.Path());

    w.Open(layout);
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    EXPECT_EQ(ShownTitle(*w.window), "Velmora - " + layout);
    EXPECT_EQ(w.store.DataDir, data);
    // The analysis is of the layout, and changes nothing of it: not the
    // heads' order, not the area, not the grid.
    const Layout beforeDone = w.store.LayoutValue();

    auto* done = w.Find<QPushButton>("Cmd_Close");
    EXPECT_EQ(done->text(), "&Done");
    done->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    EXPECT_EQ(w.store.LayoutValue(), beforeDone);
    for (const char* progress : {"Filling Grid...", "Calculating Stats...", "Creating Densogram..."})
        EXPECT_NE(std::find(w.host.statusTexts.begin(), w.host.statusTexts.end(), progress), w.host.statusTexts.end())
            << progress;
    EXPECT_EQ(w.Status(), "DU = 64% CU = 79%");
    EXPECT_EQ(w.Find<QPushButton>("Cmd_Close")->text(), "E&xit");
    EXPECT_TRUE(w.Find<QPushButton>("Cmd_Clear")->isEnabled()); // "&Print"
    // The results geometry: (90 + 10) × 6 pixels, the layout's own point size kept.
    EXPECT_EQ(w.window->GridCanvas().Width(), 100 * 6 - 2);
    EXPECT_EQ(w.store.SavedCellPixels, 8);

    // The same figures and the same picture as the command line.
    TempDir out;
    const CliRun plain = RunCli("analyze " + layout + " --densogram-png " + out.File("done.png"));
    ASSERT_EQ(plain.status, 0);
    const std::vector<std::string> lines = Lines(plain.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(w.Status(), lines[0]);
    EXPECT_EQ(w.Find<QLabel>("Lbl_Xy(1)")->text().toStdString(), lines[1]);
    EXPECT_TRUE(w.Find<QLabel>("Lbl_Xy(1)")->isVisible());
    // The picture with its legend beside it, pixel for pixel.
    const QImage donePng = QImage(QString::fromStdString(out.File("done.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(w.window->Results().PictureWithLegend(), donePng);
    const Canvas& picture = w.window->GridCanvas();
    EXPECT_EQ(picture.Image(), donePng.copy(0, 0, picture.Width(), picture.Height()));
    EXPECT_EQ(w.window->Results().Legend().Image(),
              donePng.copy(picture.Width(), 0, donePng.width() - picture.Width(), donePng.height()));
    EXPECT_TRUE(w.Find<QWidget>("Pic_Legend")->isVisible());

    // SC of 100 sq ft: the status and the red box on the temporary layer only.
    w.SC("100");
    const CliRun sc = RunCli("analyze " + layout + " --sc 100 --densogram-png " + out.File("sc.png"));
    ASSERT_EQ(sc.status, 0);
    EXPECT_EQ(w.Status(), Lines(sc.out)[0]);
    EXPECT_NE(w.Status().find(" SC = 2.0"), std::string::npos) << w.Status();
    EXPECT_FALSE(NothingOn(w.window->GridCanvas().Overlay()));
    EXPECT_EQ(w.window->GridCanvas().Image(), donePng.copy(0, 0, picture.Width(), picture.Height()))
        << "the rectangle is not part of the picture yet";

    // Copy: the picture with the rectangle in it, as velmora-cli draws it.
    w.Find<QPushButton>("Cmd_Copy")->click();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, QImage(QString::fromStdString(out.File("sc.png"))).convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(w.Find<QPushButton>("Cmd_SC")->isVisible());

    // Saved from the results view, the layout keeps its editing point size.
    w.host.fileAnswers.push_back(out.File("again.lyt"));
    w.Find<QAction>("Mnu_Save(1)")->trigger();
    EXPECT_EQ(ReadLayoutFile(out.File("again.lyt")).CellPixels, 8);

    // Print: the print dialog, all four reports ticked; without a printer one
    // save dialog names the folder and base name of the four PDF files.
    if (PrinterInstalled())
        return; // the reports go to the printer instead
    const std::vector<std::string> pdfs = {out.File("walk-list.pdf"), out.File("walk-layout.pdf"),
                                           out.File("walk-grid.pdf"), out.File("walk-densogram.pdf")};
    const auto print = [&](bool tick) {
        bool dialogShown = false;
        QTimer::singleShot(0, [&dialogShown, tick] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            ASSERT_EQ(modal->objectName(), "Frm_Print");
            dialogShown = true;
            for (int k = 1; k <= 4; ++k) {
                auto* box = modal->findChild<QCheckBox*>(QString("Chk_Prnt(%1)").arg(k));
                EXPECT_EQ(box->isChecked(), !tick) << "the ticks of the last Print";
                box->setChecked(true);
            }
            modal->findChild<QPushButton*>("Cmd_Print")->click();
        });
        w.Find<QPushButton>("Cmd_Clear")->click();
        EXPECT_TRUE(dialogShown);
    };
    const std::size_t asked = w.host.fileRequests.size();
    w.host.fileAnswers.push_back(out.File("walk"));
    print(true);
    ASSERT_EQ(w.host.fileRequests.size(), asked + 1) << "one question for the four files";
    EXPECT_EQ(w.host.fileRequests.back().initialDir, out.Path()); // the layout's folder and name
    EXPECT_EQ(w.host.fileRequests.back().fileName, "again");
    // The status text says where they went, after the figures.
    EXPECT_NE(w.window->State().StatusText.find("   Reports written to " + out.Path() +
                                                ": walk-list.pdf, walk-layout.pdf, walk-grid.pdf, walk-densogram.pdf"),
              std::string::npos)
        << w.window->State().StatusText;
    EXPECT_EQ(w.window->State().StatusText.rfind(w.window->Results().StatusText(), 0), 0u);
    for (const std::string& pdf : pdfs) {
        std::ifstream in(pdf, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        EXPECT_EQ(head, "%PDF") << pdf;
    }
    EXPECT_EQ(w.store.LayoutValue(), beforeDone) << "printed, all four reports leave the layout as it was";

    // velmora-cli report gives the same pages for the same layout and choices.
    ASSERT_EQ(RunCli("report " + layout + " --sc 100 --out " + out.File("cli")).status, 0);
    for (const char* report : {"list", "layout", "grid", "densogram"}) {
        const std::string fromWindow = PdfText(out.File(std::string("walk-") + report + ".pdf"));
        EXPECT_FALSE(fromWindow.empty()) << report;
        EXPECT_EQ(fromWindow, PdfText(out.File(std::string("cli/SAMPLE-") + report + ".pdf"))) << report;
    }

    // Again: the same four files, one question before they are overwritten;
    // the dialog proposes the folder and name chosen last.
    const std::size_t messages = w.host.messages.size();
    w.host.fileAnswers.push_back(out.File("walk.pdf"));
    w.host.answers.push_back(IdYes);
    print(false);
    EXPECT_EQ(w.host.fileRequests.back().fileName, "walk");
    ASSERT_EQ(w.host.messages.size(), messages + 1);
    EXPECT_EQ(w.host.messages.back().text,
              "File Exists, Overwrite?\n\nwalk-list.pdf\nwalk-layout.pdf\nwalk-grid.pdf\nwalk-densogram.pdf");
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rows of a rate grid written as CSV.
std::vector<std::vector<int>> CsvRows(const std::string& text)
{
    std::vector<std::vector<int>> rows;
    for (const std::string& line : Lines(text)) {
        std::vector<int> row;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');)
            row.push_back(std::stoi(cell));
        rows.push_back(row);
    }
    return rows;
}

// The widget point that shows grid point (i, j)'s division to its lower right
// (the far corner of its square at the zoom).
QPoint PointOver(const Canvas& canvas, int zoom, int i, int j)
{
    const QPoint pixel = canvas.ToDevice(i + 0.5, j + 0.5);
    return QPoint(pixel.x() * zoom + zoom - 1, pixel.y() * zoom + zoom - 1);
}

// The pointer over a grid point names it and its value of --grid-csv, before
// and after zooming in twice; Export writes what velmora-cli writes.
TEST(ResultsView, PointerReadingZoomAndExportMatchTheCommandLine)
{
    TempDir work;
    const std::string data = work.File("data");
    CopySamples(data);
    const std::string layout = data + "/SAMPLE.LYT";
    TempDir out;
    const CliRun cli =
        RunCli("analyze " + layout + " --grid-csv " + out.File("cli.csv") + " --densogram-png " + out.File("cli.png"));
    ASSERT_EQ(cli.status, 0);
    const CliRun json = RunCli("analyze " + layout + " --json");
    ASSERT_EQ(json.status, 0);
    const std::vector<std::vector<int>> grid = CsvRows(FileText(out.File("cli.csv")));
    ASSERT_EQ(grid.size(), 91u);

    Window w(work.Path());
    w.Open(layout);
    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    ASSERT_EQ(w.window->State().Zoom, 1);
    // The legend names the figures of the rate line: Min, Mean and Max.
    {
        const std::string rates = w.Find<QLabel>("Lbl_Xy(1)")->text().toStdString();
        auto figure = [&](const std::string& name) {
            const std::size_t at = rates.find(name + " ") + name.size() + 1;
            return name + " " + rates.substr(at, rates.find_first_of(",", at) - at);
        };
        std::vector<std::string> marks;
        for (const LegendMark& m : RateLegendOf(w.store, w.window->Results().Figures(), std::nullopt).Marks)
            marks.push_back(m.Text);
        EXPECT_EQ(marks, (std::vector<std::string>{figure("Max"), figure("Mean"), figure("Min"), "0.000"})) << rates;
    }
    auto* drawing = w.Find<CanvasWidget>("Pic_Grid_Drawing");
    auto* reading = w.Find<QLabel>("Lbl_Reading");
    const Canvas& canvas = w.window->GridCanvas();

    auto readingAt = [&](int zoom, int i, int j) {
        const QPoint at = PointOver(canvas, zoom, i, j);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(drawing->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(drawing, &move);
        return reading->text().toStdString();
    };
    auto expected = [&](int i, int j) {
        const int v = grid[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
        char text[16];
        std::snprintf(text, sizeof text, "%d.%03d", v / 1000, v % 1000);
        return "(" + std::to_string(i) + ", " + std::to_string(j) + "): " + text + " In/Hr";
    };
    for (auto [i, j] : {std::pair{1, 1}, std::pair{37, 52}, std::pair{90, 90}})
        EXPECT_EQ(readingAt(1, i, j), expected(i, j));
    EXPECT_FALSE(NothingOn(canvas.Overlay())) << "the white box with the rate";
    EXPECT_EQ(readingAt(1, 70, 70), "(70, 70): outside the irrigated area");
    readingAt(1, 0, 12);
    EXPECT_EQ(reading->text(), "") << "column 0 is not read out";

    // Zoom In twice: three times as large, and the pointer still names the point.
    QAction* zoomIn = w.window->findChild<QAction*>("Mnu_Zoom_In");
    ASSERT_TRUE(zoomIn->isEnabled());
    zoomIn->trigger();
    zoomIn->trigger();
    EXPECT_EQ(w.window->State().Zoom, 3);
    EXPECT_EQ(drawing->size(), QSize(canvas.Width() * 3, canvas.Height() * 3));
    const Canvas& legend = w.window->Results().Legend();
    EXPECT_EQ(w.Find<CanvasWidget>("Pic_Legend")->size(), QSize(legend.Width() * 3, legend.Height() * 3));
    for (auto [i, j] : {std::pair{1, 1}, std::pair{37, 52}, std::pair{90, 90}})
        EXPECT_EQ(readingAt(3, i, j), expected(i, j));
    // The legend shown is drawn at the zoom: its ramp is the legend's widened,
    // its texts are drawn anew, not the legend's pixels blown up.
    {
        const QImage shown = w.window->Results().LegendAtZoom(3).Image();
        const QImage widened = legend.Image().scaled(legend.Width() * 3, legend.Height() * 3, Qt::IgnoreAspectRatio,
                                                     Qt::FastTransformation);
        ASSERT_EQ(shown.size(), widened.size());
        const int rampLeft = LegendRampLeft * 3;
        const int rampWidth = (LegendRampRight - LegendRampLeft + 1) * 3;
        // Below the unit's name, which stands over the ramp.
        const int top = 25 * 3;
        EXPECT_EQ(shown.copy(rampLeft, top, rampWidth, shown.height() - top),
                  widened.copy(rampLeft, top, rampWidth, shown.height() - top));
        const int labels = LegendLabelLeft * 3;
        EXPECT_NE(shown.copy(labels, 0, shown.width() - labels, shown.height()),
                  widened.copy(labels, 0, shown.width() - labels, shown.height()));
    }
    // What Copy takes stays the picture at its own size, as velmora-cli draws it.
    EXPECT_EQ(w.window->Results().PictureWithLegend().convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(out.File("cli.png"))).convertToFormat(QImage::Format_RGB32));
    w.window->findChild<QAction*>("Mnu_Actual_Size")->trigger();
    EXPECT_EQ(w.window->State().Zoom, 1);
    EXPECT_EQ(drawing->size(), QSize(canvas.Width(), canvas.Height()));

    // Export: each kind by the name's ending, equal to the command line's.
    auto exportTo = [&](const std::string& path) {
        w.host.fileAnswers.push_back(path);
        w.window->findChild<QAction*>("Mnu_Export")->trigger();
    };
    exportTo(out.File("grid.csv"));
    EXPECT_EQ(FileText(out.File("grid.csv")), FileText(out.File("cli.csv")));
    EXPECT_EQ(w.window->State().StatusText,
              w.window->Results().StatusText() + "   Results written to " + out.File("grid.csv"));
    exportTo(out.File("picture.png"));
    EXPECT_EQ(QImage(QString::fromStdString(out.File("picture.png"))).convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(out.File("cli.png"))).convertToFormat(QImage::Format_RGB32));
    exportTo(out.File("figures.json"));
    EXPECT_EQ(FileText(out.File("figures.json")), json.out);
    // The workbook: its sheets as velmora-cli analyze --xlsx writes them (the
    // workbook's own date of making aside).
    exportTo(out.File("results.xlsx"));
    ASSERT_EQ(RunCli("analyze " + layout + " --xlsx " + out.File("cli.xlsx")).status, 0);
    auto sheets = [](const std::string& book) {
        const std::string command =
            "/usr/bin/python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
            "print(*(z.read(n).decode() for n in sorted(z.namelist()) if \"sheet\" in n or \"Strings\" in n))' " +
            book;
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
                text.append(buf, n);
            pclose(pipe);
        }
        return text;
    };
    const std::string workbook = sheets(out.File("results.xlsx"));
    EXPECT_NE(workbook.find("Distribution uniformity"), std::string::npos);
    EXPECT_EQ(workbook, sheets(out.File("cli.xlsx")));
    // File ▸ Export Layout in the results view: the heads labelled by their
    // kinds, the drawing velmora-cli export writes.
    QAction* exportLayout = w.window->findChild<QAction*>("Mnu_Export_Layout");
    ASSERT_TRUE(exportLayout->isEnabled());
    w.host.fileAnswers.push_back(out.File("layout.dxf"));
    exportLayout->trigger();
    ASSERT_EQ(RunCli("export " + layout + " --dxf " + out.File("cli.dxf")).status, 0);
    EXPECT_EQ(FileText(out.File("layout.dxf")), FileText(out.File("cli.dxf")));
    w.host.fileAnswers.push_back(out.File("layout.svg"));
    exportLayout->trigger();
    EXPECT_NE(FileText(out.File("layout.svg")).find("<g id=\"HEADS\">"), std::string::npos);
    // The scale drawing too, its title the layout's name.
    ASSERT_EQ(RunCli("export " + layout + " --svg " + out.File("cli.svg")).status, 0);
    EXPECT_NE(FileText(out.File("cli.svg")).find("<title>SAMPLE.LYT</title>"), std::string::npos);
    EXPECT_TRUE(FileText(out.File("layout.svg")) == FileText(out.File("cli.svg")))
        << "the window's drawing is velmora-cli's";

    // An existing file is replaced only on Yes; No asks for another name.
    std::ofstream(out.File("old.csv"), std::ios::binary) << "keep me";
    w.host.answers.push_back(IdNo);
    exportTo(out.File("old.csv"));
    EXPECT_EQ(w.host.LastMessage(), "File Exists, Overwrite?");
    EXPECT_EQ(FileText(out.File("old.csv")), "keep me");
    w.host.answers.push_back(IdYes);
    exportTo(out.File("old.csv"));
    EXPECT_EQ(FileText(out.File("old.csv")), FileText(out.File("cli.csv")));
    // A name of another kind is refused with a word on the kinds.
    exportTo(out.File("notes.txt"));
    EXPECT_NE(w.host.LastMessage().find(".csv"), std::string::npos) << w.host.LastMessage();
    EXPECT_FALSE(fs::exists(out.File("notes.txt")));
    // A directory that does not exist: reported, nothing written, nothing said to be.
    const std::size_t before = w.host.messages.size();
    exportTo(out.File("no such directory/grid.csv"));
    EXPECT_GT(w.host.messages.size(), before);
    EXPECT_EQ(w.window->State().StatusText.find("no such directory"), std::string::npos);

    // Distribution: the panel with the figures of --json, shown and hidden by its button.
    auto* distribution = w.Find<QPushButton>("Cmd_Distribution");
    ASSERT_TRUE(distribution->isVisible());
    distribution->click();
    auto* panel = w.Find<QWidget>("Frm_Distribution");
    ASSERT_TRUE(panel->isVisible());
    auto* table = w.Find<QTableWidget>("Grd_Figures");
    std::map<std::string, std::string> figures;
    for (int r = 0; r < table->rowCount(); ++r)
        figures[table->item(r, 0)->text().toStdString()] = table->item(r, 1)->text().toStdString();
    const std::string points = json.out.substr(json.out.find("\"points\": ") + 10);
    EXPECT_EQ(figures["Points"], points.substr(0, points.find(',')));
    EXPECT_EQ(figures["DU low quarter"] + " " + figures["CU"], "64% 79%");
    EXPECT_EQ(figures["DU low half"], "79%");
    EXPECT_EQ(figures["SC"], "not computed");
    // Beside the picture, not over it, in the window's font.
    QCoreApplication::processEvents();
    QWidget* picture = w.Find<QWidget>("Pic_Grid");
    QWidget* client = w.window->centralWidget();
    // The part of the picture in view: the client area clips what is scrolled off.
    const QRect pictureRect = QRect(picture->mapTo(w.window.get(), QPoint(0, 0)), picture->size())
                                  .intersected(QRect(client->mapTo(w.window.get(), QPoint(0, 0)), client->size()));
    EXPECT_FALSE(pictureRect.isEmpty());
    const QRect panelRect(panel->mapTo(w.window.get(), QPoint(0, 0)), panel->size());
    EXPECT_FALSE(panelRect.intersects(pictureRect));
    EXPECT_EQ(qobject_cast<DistributionPanel*>(panel)->Picture().Font().pixelSize(), DialogFont().pixelSize());
    EXPECT_EQ(table->font().pixelSize(), DialogFont().pixelSize());
    w.SC("100");
    const QString scLine = table->item(table->rowCount() - 1, 1)->text();
    EXPECT_EQ(scLine.toStdString().substr(0, 11), "2.0 (window");
    EXPECT_GE(table->columnWidth(1), table->fontMetrics().horizontalAdvance(scLine)) << "the SC line does not wrap";
    distribution->click();
    EXPECT_FALSE(panel->isVisible());
    // Closing the dock itself releases the button.
    distribution->click();
    ASSERT_TRUE(panel->isVisible());
    panel->close();
    EXPECT_FALSE(distribution->isChecked());
}

// A layout whose every 7 × 7 window holds a point outside the irrigated area:
// a 10 × 10 field with the middle divisions 3..7 filled.
std::string FieldWithoutSCWindow(const std::string& dir)
{
    LayoutData layout;
    layout.GridWidth = 10;
    layout.GridHeight = 10;
    layout.Polygons = {Polygon{{PointS{3, 3}, PointS{7, 3}, PointS{7, 7}, PointS{3, 7}}, PointS{3, 3}, 0}};
    PlacedHead head;
    head.X = 5;
    head.Y = 5;
    head.Slot = Slot::FullCircle;
    head.EndAngle = TwoPi;
    head.DataFile = "FULL1.DT1";
    head.Radius = 48;
    head.RunPercent = 100;
    layout.Heads = {head};
    layout.HeadsMode = true;
    const std::string path = dir + "/RING.LYT";
    std::ofstream(path, std::ios::binary) << LayoutFileText(layout);
    return path;
}

TEST(ResultsView, WithoutAWindowInsideTheAreaThereIsNoSC)
{
    TempDir work;
    CopySamples(work.File("data"));
    Window w(work.Path());
    w.Open(FieldWithoutSCWindow(work.File("data")));
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    w.Find<QPushButton>("Cmd_Close")->click();
    const std::string du = w.Status();

    w.SC("49");
    EXPECT_EQ(w.Status(), du + " SC = n/a: no window of 7 x 7 points inside the area");
    EXPECT_TRUE(NothingOn(w.window->GridCanvas().Overlay()));
    EXPECT_EQ(w.store.SchedCoeff, -1);
    EXPECT_EQ(w.store.SCWindowHeight, 0) << "Print and the reports find no window";
    const QImage before = w.window->GridCanvas().Image();
    w.Find<QPushButton>("Cmd_Copy")->click();
    EXPECT_EQ(w.window->GridCanvas().Image(), before);
}

// Zoom to Fit: the largest factor at which the picture and its legend fit the
// window, again when the window changes; a chosen factor ends it.
TEST(ResultsView, ZoomToFitFollowsTheWindow)
{
    TempDir work;
    CopySamples(work.File("data"));
    Window w(work.Path());
    w.Open(FieldWithoutSCWindow(work.File("data")));
    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    auto* frame = w.Find<QWidget>("Pic_Grid");
    auto* client = w.Find<QWidget>("Grid_Frm_Client");
    auto fits = [&] {
        return frame->x() + frame->width() <= client->width() && frame->y() + frame->height() <= client->height();
    };

    QAction* fit = w.window->findChild<QAction*>("Mnu_Zoom_Fit");
    fit->trigger();
    const int large = w.window->State().Zoom;
    EXPECT_GT(large, 1) << "a 10 x 10 field is small in a 900 x 700 window";
    EXPECT_TRUE(fit->isChecked());
    EXPECT_TRUE(fits());
    EXPECT_FALSE(w.Find<QWidget>("HScroll1")->isVisible());
    w.window->findChild<QAction*>("Mnu_Zoom_In")->trigger();
    EXPECT_FALSE(fits()) << "one factor more does not fit";
    fit->trigger();
    EXPECT_EQ(w.window->State().Zoom, large);

    w.window->resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(w.window->State().Zoom, large);
    EXPECT_TRUE(fits());

    w.window->findChild<QAction*>("Mnu_Zoom_In")->trigger();
    EXPECT_FALSE(fit->isChecked());
    const int chosen = w.window->State().Zoom;
    w.window->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.window->State().Zoom, chosen) << "a chosen factor stays";
}

// The results view opens at Zoom to Fit whatever the screen (a small field
// in a window of 900 x 700 is shown several times as large); Edit Layout gives
// the editing view its own zoom back.
TEST(ResultsView, OpensAtZoomToFitAndEditLayoutKeepsTheEditingZoom)
{
    TempDir work;
    CopySamples(work.File("data"));
    Window w(work.Path());
    w.Open(FieldWithoutSCWindow(work.File("data")));
    QAction* fit = w.window->findChild<QAction*>("Mnu_Zoom_Fit");
    w.window->findChild<QAction*>("Mnu_Actual_Size")->trigger();
    ASSERT_EQ(w.window->State().Zoom, 1);
    ASSERT_FALSE(fit->isChecked());

    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    EXPECT_TRUE(fit->isChecked());
    EXPECT_GT(w.window->State().Zoom, 1);
    auto* frame = w.Find<QWidget>("Pic_Grid");
    auto* client = w.Find<QWidget>("Grid_Frm_Client");
    EXPECT_LE(frame->x() + frame->width(), client->width());
    EXPECT_LE(frame->y() + frame->height(), client->height());

    w.Find<QPushButton>("Cmd_Edit_Layout")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_EQ(w.window->State().Zoom, 1);
    EXPECT_FALSE(fit->isChecked());
}

// The sprinkler panel gives the results view its room: Done puts it away,
// Edit Layout brings it back.
TEST(ResultsView, DonePutsTheSprinklerPanelAwayAndEditLayoutBringsItBack)
{
    TempDir work;
    CopySamples(work.File("data"));
    Window w(work.Path());
    w.Open(FieldWithoutSCWindow(work.File("data")));
    auto* client = w.Find<QWidget>("Grid_Frm_Client");
    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    QCoreApplication::processEvents();
    const int alone = w.window->State().Zoom;
    const int clientWidth = client->width();
    w.Find<QPushButton>("Cmd_Edit_Layout")->click();

    w.window->findChild<QAction*>("Mnu_Edit_Spr")->trigger();
    auto* dock = w.Find<QWidget>("Dock_Sprs");
    ASSERT_TRUE(dock->isVisible());
    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(client->width(), clientWidth);
    EXPECT_EQ(w.window->State().Zoom, alone) << "the results picture fits the whole client area";

    w.Find<QPushButton>("Cmd_Edit_Layout")->click();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(w.Find<QWidget>("Frm_Sprs")->isVisible());
}

TEST(ResultsView, AFailedFillLeavesOnlyTheFileCommands)
{
    TempDir work;
    const std::string data = work.File("data");
    CopySamples(data);
    const std::string layout = FieldWithoutSCWindow(data);
    fs::remove(data + "/FULL1.DT1");
    Window w(work.Path());
    w.Open(layout);
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads);
    w.Find<QPushButton>("Cmd_Close")->click();
    EXPECT_NE(w.host.LastMessage().find("Invalid data in Sprinkler"), std::string::npos) << w.host.LastMessage();
    EXPECT_FALSE(w.Find<QWidget>("Pic_Grid")->isVisible());
    for (const char* name : {"Cmd_Close", "Cmd_Clear", "Cmd_Edit_Layout", "Cmd_Copy", "Cmd_SC", "Lbl_Xy(1)"})
        EXPECT_FALSE(w.Find<QWidget>(name)->isVisible()) << name;
    EXPECT_TRUE(w.window->findChild<QAction*>("Mnu_Open")->isEnabled());
    EXPECT_TRUE(w.window->findChild<QAction*>("Mnu_Save(1)")->isEnabled());

    // File ▸ Edit Layout leads back to the heads.
    w.window->findChild<QAction*>("Mnu_Edit_Layout")->trigger();
    EXPECT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_TRUE(w.Find<QWidget>("Pic_Grid")->isVisible());
    EXPECT_TRUE(w.Find<QWidget>("Cmd_Close")->isVisible());
}

// The scroll bars measure the picture in the view it is drawn in: the results
// picture's 5-point margin after Done, the layout's own again after Edit
// Layout. The layout's point size stays as it was throughout.
TEST(ResultsView, TheScrollBarsFollowThePictureShownAndThePointSizeStays)
{
    TempDir work;
    const std::string data = work.File("data");
    CopySamples(data);
    Window w(work.Path());
    w.Open(data + "/SAMPLE.LYT");
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    ASSERT_EQ(w.store.CellPixels, 8);
    auto* vBar = w.Find<QScrollBar>("VScroll1");
    const int editingMinimum = vBar->minimum();
    EXPECT_EQ(editingMinimum, -5); // a margin of 30 / 8 divisions and one more

    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    EXPECT_EQ(vBar->minimum(), -6);
    EXPECT_EQ(w.store.CellPixels, 8);

    w.Find<QPushButton>("Cmd_Edit_Layout")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_EQ(vBar->minimum(), editingMinimum);
    EXPECT_EQ(w.store.CellPixels, 8);
}

// Edit Layout: from the results back to heads mode with the layout and its
// history as Done found them; one more head and Done again give the figures
// velmora-cli computes from the saved file.
TEST(ResultsView, EditLayoutLeadsBackToTheLayoutAndDoneRunsAgain)
{
    TempDir work;
    const std::string data = work.File("data");
    CopySamples(data);
    Window w(work.Path());
    w.Open(data + "/SAMPLE.LYT");
    ASSERT_EQ(w.window->State().Mode, WindowMode::Heads) << w.host.LastMessage();
    const auto heads = std::ssize(w.store.Heads);

    // A head where the area is irrigated and none stands.
    auto placeHead = [&w] {
        for (int y = 1; y < w.store.GridHeight; ++y)
            for (int x = 1; x < w.store.GridWidth; ++x)
                if (w.store.AppRate(x, y) == 0 && HeadNear(w.store, static_cast<float>(x), static_cast<float>(y)) < 0) {
                    QTest::mouseClick(w.Find<CanvasWidget>("Pic_Grid_Drawing"), Qt::LeftButton, {},
                                      w.window->GridCanvas().ToDevice(x, y));
                    return;
                }
    };
    placeHead();
    ASSERT_EQ(std::ssize(w.store.Heads), heads + 1);
    const LayoutState beforeDone = CaptureLayout(w.store);
    const QSize editingPicture = w.Find<QWidget>("Pic_Grid")->size();

    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    const std::string first = w.Status();
    auto* editLayout = w.Find<QPushButton>("Cmd_Edit_Layout");
    ASSERT_TRUE(editLayout->isVisible());
    QTest::keyClick(w.window.get(), Qt::Key_E, Qt::AltModifier); // the button's access key
    QTest::qWait(250);

    EXPECT_EQ(w.window->State().Mode, WindowMode::Heads);
    EXPECT_EQ(CaptureLayout(w.store), beforeDone) << "the area, the heads in their order, the editing geometry";
    EXPECT_EQ(w.Find<QWidget>("Pic_Grid")->size(), editingPicture);
    EXPECT_FALSE(w.Find<QWidget>("Pic_Legend")->isVisible()) << "the legend belongs to the results view";
    EXPECT_EQ(w.store.SchedCoeff, -1);
    EXPECT_EQ(w.Find<QPushButton>("Cmd_Close")->text(), "&Done");
    QAction* undo = w.window->findChild<QAction*>("Mnu_Undo");
    EXPECT_EQ(undo->text(), "&Undo Place Head");
    EXPECT_TRUE(undo->isEnabled());

    placeHead();
    ASSERT_EQ(std::ssize(w.store.Heads), heads + 2);
    w.Find<QPushButton>("Cmd_Close")->click();
    ASSERT_EQ(w.window->State().Mode, WindowMode::Results);
    EXPECT_NE(w.Status(), first) << "the figures follow the new head";

    const std::string saved = data + "/AGAIN.LYT"; // beside its data files
    w.host.fileAnswers.push_back(saved);
    w.window->findChild<QAction*>("Mnu_Save(1)")->trigger();
    EXPECT_EQ(ReadLayoutFile(saved).Heads.size(), static_cast<std::size_t>(heads + 2));
    const CliRun cli = RunCli("analyze " + saved);
    ASSERT_EQ(cli.status, 0);
    const std::vector<std::string> lines = Lines(cli.out);
    ASSERT_EQ(lines.size(), 3u); // the status text, the rate line, the low-half DU
    EXPECT_EQ(w.Status(), lines[0]);
    EXPECT_EQ(w.Find<QLabel>("Lbl_Xy(1)")->text().toStdString(), lines[1]);
}

// ---- The window-size dialog ---------------------------------------------------------

TEST(SCDialog, TakesFourDigitsUpToTheFieldArea)
{
    ScriptedHost host;
    struct Case {
        int width, height;
        QString typed;
        bool accepted;
        std::int16_t area;
    };
    const Case cases[] = {
        {200, 200, "9999", true, 9999},  // the bound 40000 does not fit 16 bits
        {200, 200, "12345", true, 1234}, // a fifth digit is refused
        {10, 10, "100", true, 100},      {10, 10, "101", false, 0},  {10, 10, "", false, 0},
        {10, 10, "0", false, 0},         {10, 10, "1.5x", true, 15}, // only digits reach the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Store store;
        store.GridWidth = static_cast<std::int16_t>(c.width);
        store.GridHeight = static_cast<std::int16_t>(c.height);
        host.messages.clear();
        SC_Frm dialog(store, host);
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>("Txt_Window");
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(dialog.WindowArea(), c.accepted ? std::optional(c.area) : std::nullopt);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(host.LastMessage(), "Invalid window size");
            EXPECT_EQ(field->text(), "");
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST(SCDialog, CancelGivesNoAreaAndMetricAsksForSquareMetres)
{
    ScriptedHost host;
    Store store;
    store.MetricMode = true;
    SC_Frm dialog(store, host);
    EXPECT_EQ(dialog.findChild<QLabel*>("Lbl_Window")->text(), "&Window Size (sq M):");
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit*>("Txt_Window"), "4");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.WindowArea());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// ---- Open ---------------------------------------------------------------------------

struct OpenRow {
    std::string name;
    // Where the layout lies: "same" (the data directory), "other" (with
    // settings), "bare" (without settings).
    std::string where;
    bool damaged = false;
    bool headsMode = false;
    bool opened = true;
    WindowMode mode = WindowMode::Area;
    std::string message; // part of the last message, or empty
};

class OpenCases : public testing::TestWithParam<OpenRow> {};

TEST_P(OpenCases, OpenReadsTheLayoutInItsOwnDirectory)
{
    const OpenRow& row = GetParam();
    TempDir work;
    const std::string home = work.File("home");
    const std::string other = work.File("other");
    fs::create_directories(home);
    fs::create_directories(other);
    // The home directory's full-circle slot holds a sprinkler; the other has none.
    std::ofstream(home + "/VELMORA.INI", std::ios::binary) << SettingsText(home, false, true);
    fs::copy_file(fs::path(kSamples) / "FULL1.DT1", fs::path(home) / "FULL1.DT1");
    if (row.where == "other")
        std::ofstream(other + "/VELMORA.INI", std::ios::binary) << SettingsText(other, true);
    const std::string dir = row.where == "same" ? home : other;

    LayoutData layout;
    layout.GridWidth = 20;
    layout.GridHeight = 15;
    layout.Polygons = {Polygon{{PointS{2, 2}, PointS{8, 2}, PointS{8, 8}, PointS{2, 8}}, PointS{2, 2}, 0}};
    layout.HeadsMode = row.headsMode;
    std::string text = LayoutFileText(layout);
    if (row.damaged)
        text = text.substr(0, text.size() / 2);
    const std::string path = dir + "/FIELD.LYT";
    std::ofstream(path, std::ios::binary) << text;

    Window w(home, true);
    if (row.where == "bare")
        w.host.answers.push_back(IdNo);
    w.Open(path);

    EXPECT_EQ(w.window->State().Mode, row.mode);
    if (!row.message.empty()) {
        EXPECT_NE(w.host.LastMessage().find(row.message), std::string::npos) << w.host.LastMessage();
    }
    if (!row.opened) {
        EXPECT_EQ(w.store.DataDir, home) << "nothing changes";
        EXPECT_EQ(ShownTitle(*w.window), "Velmora");
        return;
    }
    EXPECT_EQ(w.store.DataDir, dir);
    EXPECT_EQ(w.store.GridWidth, 20);
    EXPECT_TRUE(w.store.LayoutSaved);
    EXPECT_EQ(ShownTitle(*w.window), "Velmora - " + path);
    EXPECT_EQ(w.store.MetricMode, row.where == "other") << "the units of the layout's directory";
    // The old data directory's settings are written before it is left.
    EXPECT_EQ(w.host.fileRequests.back().initialDir, home);
    EXPECT_EQ(w.host.fileRequests.back().helpContext, 1100);
    if (row.headsMode && row.mode == WindowMode::Heads) {
        EXPECT_EQ(w.store.AppRate(5, 5), -1) << "inside the filled outline";
        EXPECT_EQ(w.store.AppRate(12, 12), 0);
    }
    if (row.headsMode && row.mode == WindowMode::Area) {
        // Without a sprinkler to start heads mode with, the layout keeps its
        // flag and the window its area tools.
        EXPECT_TRUE(w.store.HeadsMode);
        const std::size_t messages = w.host.messages.size();
        w.window->Editing().ToolClick(1);
        EXPECT_EQ(w.window->State().CurrentTool, 1);
        EXPECT_EQ(w.host.messages.size(), messages);
    }
}

std::vector<OpenRow> OpenRows()
{
    return {
        {"SameDirectory", "same", false, false, true, WindowMode::Area, ""},
        {"OtherDirectoryWithSettings", "other", false, false, true, WindowMode::Area, ""},
        {"OtherDirectoryWithoutSettingsAnsweredNo", "bare", false, false, true, WindowMode::Area,
         "No sprinklers have been selected"},
        {"DamagedLayout", "same", true, false, false, WindowMode::StartScreen, "Input past end of file"},
        {"HeadsModeLayout", "same", false, true, true, WindowMode::Heads, ""},
        {"HeadsModeWithoutSprinklers", "other", false, true, true, WindowMode::Area, "No sprinklers available"},
    };
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The settings of a data directory are written back only from lists read from
// it: a layout opened from a directory whose file cannot be read switches the
// directory but never writes over that file; one whose lists were kept (No to
// a directory without settings) gets no file; a stored selection outside its
// list clears only that slot, and the exit writes every other line back as it
// was (but for a drive made up from the path by older versions).
TEST(OpenSettings, ADirectoryGetsOnlyItsOwnListsBack)
{
    struct Row {
        const char* name;
        std::string settings; // empty: none
        int answer;           // to a directory without settings
        int changedLine;      // the one line the exit writes otherwise; -1 when the file stays as it was
    };
    TempDir work;
    const std::string other = work.File("other");
    const std::string good = SettingsText(other, false, true);
    std::string badSelection = good;
    badSelection.replace(badSelection.find("1,0\r\nFULL1"), 3, "1,4");
    const Row rows[] = {
        {"Unreadable", good.substr(0, good.size() / 2), IdYes, -1},
        {"NoneAndAnsweredNo", "", IdNo, -1},
        {"SelectionOutsideItsList", badSelection, IdYes, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string home = work.File(std::string("home-") + row.name);
        const std::string dir = other + "-" + row.name;
        fs::create_directories(home);
        fs::create_directories(dir);
        std::string settings = row.settings;
        for (std::size_t at; (at = settings.find(other + "\"")) != std::string::npos;)
            settings.replace(at, other.size(), dir);
        if (!settings.empty())
            std::ofstream(dir + "/VELMORA.INI", std::ios::binary) << settings;
        fs::copy_file(fs::path(kSamples) / "FULL1.DT1", fs::path(home) / "FULL1.DT1");
        std::ofstream(home + "/VELMORA.INI", std::ios::binary) << SettingsText(home, false, true);
        LayoutData layout;
        layout.GridWidth = 20;
        layout.GridHeight = 15;
        const std::string path = dir + "/FIELD.LYT";
        std::ofstream(path, std::ios::binary) << LayoutFileText(layout);

        Window w(home, true);
        w.host.messages.clear();
        w.host.answers.push_back(row.answer);
        w.Open(path);
        EXPECT_EQ(w.store.DataDir, dir) << "the layout's directory is the data directory";
        if (row.name == std::string("Unreadable")) {
            // (Then the palette's sprinkler, kept from the old directory, is not found in this one.)
            ASSERT_GE(w.host.messages.size(), 1u);
            EXPECT_EQ(w.host.messages[0].text, dir + "/VELMORA.INI: Input past end of file\nVELMORA.INI in " + dir +
                                                   " could not be read and will not be changed");
        }
        if (row.changedLine > 0) {
            ASSERT_EQ(w.host.messages.size(), 1u);
            EXPECT_EQ(w.host.messages[0].text, dir + "/VELMORA.INI: Invalid property value");
            EXPECT_EQ(w.store.SprinklerLists[3].Items.size(), 1u) << "the rest of the file applies";
            EXPECT_EQ(w.store.SprinklerLists[3].Selected, -1);
        }
        EXPECT_TRUE(w.window->close());

        const std::string after = fs::exists(dir + "/VELMORA.INI") ? ReadBytes(dir + "/VELMORA.INI") : "";
        if (row.changedLine < 0) {
            EXPECT_EQ(after, settings) << "the directory's file is as it was";
            continue;
        }
        const std::vector<std::string> before = LinesOf(settings), written = LinesOf(after);
        ASSERT_EQ(written.size(), before.size());
        for (std::size_t n = 0; n < before.size(); ++n) {
            if (static_cast<int>(n) == row.changedLine)
                EXPECT_EQ(written[n], "1,-1");
            else if (n == 2)
                EXPECT_EQ(written[n], "\"\"") << "a path without a drive letter makes up no drive";
            else
                EXPECT_EQ(written[n], before[n]) << "line " << n + 1;
        }
    }
}

// A stored selection outside its list at start-up: the message names the
// program's settings file, the other slots and options hold, and the exit
// writes every other line of the file back as it was.
TEST(OpenSettings, ASelectionOutsideItsListAtStartUpClearsOnlyThatSlot)
{
    TempDir data;
    fs::copy_file(fs::path(kSamples) / "FULL1.DT1", fs::path(data.Path()) / "FULL1.DT1");
    std::string text = SettingsText(data.Path(), false, true);
    text.replace(text.find("1,0\r\nFULL1"), 3, "1,3");
    TestWindow w;
    w.program.Write("VELMORA.INI", text);
    w.Start(QSize(900, 700));
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, w.program.File("VELMORA.INI") + ": Invalid property value");
    EXPECT_EQ(w.store.DataDir, data.Path());
    EXPECT_EQ(w.store.SprinklerLists[3].Items.size(), 1u);
    EXPECT_EQ(w.store.SprinklerLists[3].Selected, -1);
    EXPECT_TRUE(w.window->close());
    for (const std::string& file : {w.program.File("VELMORA.INI"), data.File("VELMORA.INI")}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> before = LinesOf(text), written = LinesOf(ReadBytes(file));
        ASSERT_EQ(written.size(), before.size());
        for (std::size_t n = 0; n < before.size(); ++n)
            EXPECT_EQ(written[n], n == 10 ? "1,-1" : before[n]) << "line " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Open, OpenCases, testing::ValuesIn(OpenRows()),
                         [](const testing::TestParamInfo<OpenRow>& info) { return info.param.name; });

} // namespace

namespace {

// ---- The program's command line ---------------------------------------------------

TEST(CommandLine, HelpVersionAndUsageErrorsNeedNoWindowSystem)
{
    struct Case {
        std::string program, arguments, starts;
        int status;
    };
    const std::string velmora = std::string(VELMORA_BUILD_ROOT) + "/velmora";
    for (const Case& c : {Case{velmora, "--version", "velmora ", 0}, Case{velmora, "--help", "usage: velmora", 0},
                          Case{velmora, "-platform offscreen --help", "usage: velmora", 0},
                          Case{velmora, "a b", "velmora: only one layout can be opened\nusage: velmora", 2},
                          Case{velmora, "--bogus", "velmora: unknown option \"--bogus\"\nusage: velmora", 2},
                          Case{velmora, "-style Fusion -x A.LYT", "velmora: unknown option \"-x\"", 2},
                          Case{VELMORA_CLI, "--version", "velmora-cli ", 0},
                          Case{VELMORA_CLI, "--version extra", "velmora-cli: --version takes no arguments", 2}}) {
        SCOPED_TRACE(c.program + " " + c.arguments);
        const std::string command =
            "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY " + c.program + " " + c.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 1024> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            out.append(buffer.data(), n);
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
        EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    }
}

} // namespace
