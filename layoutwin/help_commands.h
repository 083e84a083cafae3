#pragma once

#include <functional>
#include <utility>

#include <QUrl>

class Host;
class HelpKeyFilter;
class HelpViewer;
class QMainWindow;
class QWidget;
struct ProgramPaths;

// The Help menu and F1: the help window over the program's help file, its
// topics by context number, and the user guide in the desktop's browser. The
// help window belongs to the main window and opens beside the work, below
// the menu bar and the tool bar; F1 anywhere in the program opens the topic
// of the control under the focus (HelpKeyFilter).
class HelpCommands {
  public:
    // `toolBar`: the main window's tool bar, which the help window stays clear of while it shows.
    HelpCommands(Host& host, const ProgramPaths& paths, QMainWindow& window, const QWidget& toolBar);
    ~HelpCommands();
    HelpCommands(const HelpCommands&) = delete;
    HelpCommands& operator=(const HelpCommands&) = delete;

    // Names the help file of the data directory; it is read when a topic is first asked for.
    void OpenHelpFile();
    // Closes the help window (the program's close).
    void QuitHelp();

    // Help ▸ Search: the keyword search over every keyword.
    void Search();
    // A context's topic; the viewer's own topic for HelpViewer::kHelpOnHelpContext,
    // the contents for 0.
    void ShowHelpContext(int context);
    // Help ▸ Using Help.
    void HelpOnHelp();
    // Help ▸ User Guide: the guide's index.html (ProgramPaths::guideDir) in
    // the desktop's web browser.
    void UserGuideCommand();
    // What opens a page in the desktop's browser: QDesktopServices::openUrl,
    // unless a test puts its own here.
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }

  private:
    // The help window's place: below the menu bar and the tool bar.
    int HelpWindowTop() const;

    Host& host_;
    const ProgramPaths& paths_;
    QMainWindow& window_;
    const QWidget& toolBar_;
    std::function<bool(const QUrl&)> openUrl_;
    HelpViewer* helpViewer_ = nullptr;
    HelpKeyFilter* helpKeys_ = nullptr;
};
