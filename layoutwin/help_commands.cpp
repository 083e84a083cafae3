/*
 * Routes the help commands to one help viewer and opens the user guide through the desktop. The
 * constructor wires two callbacks into this object: the viewer asks it for its top edge, and the
 * key filter hands it a context number, which ShowHelpContext turns into a topic. The filter sits
 * on the whole application, so it has to come off again when this object goes.
 */
#include "layoutwin/help_commands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>

#include "core/host.h"
#include "draw/qt_text.h"
#include "platform/help_context.h"
#include "platform/help_viewer.h"
#include "platform/program_paths.h"

namespace {

constexpr const char* kHelpFileName = "VELMORA.HLP";

} // namespace

HelpCommands::HelpCommands(Host& host, const ProgramPaths& paths, QMainWindow& window, const QWidget& toolBar)
    : host_(host), paths_(paths), window_(window), toolBar_(toolBar)
{
    helpViewer_ = new HelpViewer(host_, &window_);
    // The help window opens beside the work, clear of the menu and the tool bar.
    helpViewer_->SetTopEdge([this] { return HelpWindowTop(); });
    helpKeys_ = new HelpKeyFilter([this](int context) { ShowHelpContext(context); }, &window_);
    qApp->installEventFilter(helpKeys_);
}

HelpCommands::~HelpCommands()
{
    // The filter's callback holds this object and nothing here deletes the filter; once removed,
    // it gets no more keys to pass on.
    qApp->removeEventFilter(helpKeys_);
}

void HelpCommands::OpenHelpFile()
{
    helpViewer_->OpenHelp(paths_.dataDir + "/" + kHelpFileName);
}

void HelpCommands::QuitHelp()
{
    helpViewer_->QuitHelp();
}

void HelpCommands::Search()
{
    helpViewer_->SearchKeyword(QString());
}

void HelpCommands::ShowHelpContext(int context)
{
    // Tested first, so this number reaches its own topic whatever its sign; a negative context
    // ends at the contents, as 0 does.
    if (context == HelpViewer::kHelpOnHelpContext)
        helpViewer_->HelpOnHelp();
    else if (context > 0)
        helpViewer_->ShowContext(context);
    else
        helpViewer_->ShowContents();
}

void HelpCommands::HelpOnHelp()
{
    helpViewer_->HelpOnHelp();
}

void HelpCommands::UserGuideCommand()
{
    const QString index = paths_.guideDir + "/index.html";
    // False for a missing file and for a directory of that name, so a missing guide gets its own
    // message instead of the browser's.
    if (!QFileInfo(index).isFile()) {
        ReportMessage(host_, "The user guide is not installed: " + ToPathText(index));
        return;
    }
    const std::function<bool(const QUrl&)> open =
        openUrl_ ? openUrl_ : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // fromLocalFile escapes the path, so a folder name with a space or a # still gives a valid
    // address.
    if (!open(QUrl::fromLocalFile(index)))
        ReportMessage(host_, "No web browser could open the user guide: " + ToPathText(index));
}

int HelpCommands::HelpWindowTop() const
{
    // With the tool bar hidden the menu widget sets the edge, so the window must have one then.
    const QWidget* lowest = toolBar_.isVisible() ? &toolBar_ : window_.menuWidget();
    // The height is the first row below the widget: a bar 30 high whose top is at screen row 100
    // gives 130.
    return lowest->mapToGlobal(QPoint(0, lowest->height())).y();
}
