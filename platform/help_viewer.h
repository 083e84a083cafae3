#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "platform/help_file.h"

class Host;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The help window: the topics of the program's help file, a keyword search
// that starts from the first letters of a word, the topic text with its links,
// and a topic of its own on using the help window. Problems with the help file
// are reported through the Host.
class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    // The context of the viewer's own "Using Help" topic.
    static constexpr int kHelpOnHelpContext = -1;

    explicit HelpViewer(Host& host, QWidget* parent = nullptr);

    // Names the help file; it is read when a topic is first asked for.
    void OpenHelp(const QString& helpFile);
    const QString& HelpFilePath() const { return path_; }
    bool ShowContents();
    // Shows the topic of a context number; false (and a message) when the file has none.
    bool ShowContext(int context);
    // Opens the keyword search with the partial key typed in (empty: every keyword).
    bool SearchKeyword(const QString& partialKey);
    void HelpOnHelp();
    // Closes the help window; the next request opens it again.
    void QuitHelp();
    // Where the window opens: at the right of the screen, its top below the
    // screen position `topEdge` gives (the bottom of the main window's menu
    // and tool bar), so that it stands beside the work, not over its commands.
    void SetTopEdge(std::function<int()> topEdge);

    // The topic shown (kHelpOnHelpContext for the viewer's own topic), 0 before any.
    int CurrentContext() const { return current_; }
    // The loaded file, nullptr until it has been read.
    const HelpFile* File() const { return file_ ? &*file_ : nullptr; }

  protected:
    // Esc closes the help window.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool EnsureLoaded();
    void FillTopicList();
    void FillKeywordList(const QString& partialKey);
    void FillFoundList();
    void ShowTopic(int context, bool remember);
    void GoToFound();
    void UpdateBackButton();
    void Present();
    void PlaceBesideTheWork();

    Host& host_;
    QString path_;
    std::optional<HelpFile> file_;
    std::vector<KeywordEntry> keywords_;
    std::vector<int> history_;
    int current_ = 0;
    std::function<int()> topEdge_;
    bool placed_ = false;

    QPushButton* contentsButton_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* usingHelpButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QListWidget* topicList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListWidget* keywordList_ = nullptr;
    QListWidget* foundList_ = nullptr;
    QPushButton* goToButton_ = nullptr;
    QTextBrowser* text_ = nullptr;
};

// A topic's text as the viewer shows it (HTML), links as "topic:<context>".
QString TopicHtml(const HelpTopic& topic);
