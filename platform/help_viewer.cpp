/*
 * Shows help topics in a window of its own, turning their light markup into HTML and reading the
 * help file only when a request first needs it. Contents, context and keyword requests pass
 * through EnsureLoaded, which also fills the lists; a change of topic ends in ShowTopic, which
 * updates the text, title and history and then brings the window up through Present. Searching is
 * a chain: the typed key fills the keyword list, its current row fills the found list, and
 * GoToFound opens the topic chosen there. The viewer's own topic is built in and needs no file.
 */
#include "platform/help_viewer.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/host.h"
#include "draw/qt_text.h"
#include "platform/help_context.h"

namespace {

// The viewer's own topic, the same in every help file.
const HelpTopic& UsingHelpTopic()
{
    // Built on the first call and kept until the program ends, so ShowTopic can hold a pointer to
    // it just as it does to a topic of the file.
    static const HelpTopic topic{
        HelpViewer::kHelpOnHelpContext,
        "Using Help",
        {"help", "using help"},
        "The help window explains the program's windows and commands. It stays open beside your work, so you "
        "can read a topic while you try it out.\n"
        "\n"
        "**Finding a topic**\n"
        "- **Contents** shows the list of all topics; click a title to read it.\n"
        "- **Search** finds topics by keyword: type a word, or only its first letters, and the list shows the "
        "keywords that begin with them. Choose a keyword to see the topics that carry it, then press "
        "**Go To** (or Enter, or double-click) to read one.\n"
        "- Underlined words in a topic lead to another topic; **Back** returns to the one you came from.\n"
        "\n"
        "**Help on the spot**\n"
        "Press F1 in any window of the program to read the topic of the control, menu or window you are "
        "working in. The Help menu opens the contents, the keyword search, the keyboard and command lists, "
        "and this topic.\n"
        "\n"
        "**Closing**\n"
        "Close the help window whenever you like; it also closes when the program ends."};
    return topic;
}

QString Inline(const QString& text)
{
    // Escaping has to come first: done later, it would also escape the tags inserted below. The
    // link and bold marks contain no character that escaping changes, so the patterns still match.
    QString html = text.toHtmlEscaped();
    static const QRegularExpression link(R"(\[\[(-?\d+)\|([^\]]*)\]\])");
    // For example, [[12|Open]] becomes a link to topic:12 with the text Open; the click handler in
    // the constructor takes the number back out of that address.
    html.replace(link, R"(<a href="topic:\1">\2</a>)");
    static const QRegularExpression bold(R"(\*\*([^*]+)\*\*)");
    html.replace(bold, R"(<b>\1</b>)");
    return html;
}

} // namespace

// Works line by line with two pieces of state: the paragraph text gathered so far and whether a
// list is open. The lines "a", "b", an empty one, "- c" and "  d" give a paragraph "a b" and a
// list with the single item "c d".
QString TopicHtml(const HelpTopic& topic)
{
    QString html = "<h2>" + QString::fromStdString(topic.title).toHtmlEscaped() + "</h2>\n";
    const QStringList lines = QString::fromStdString(topic.text).split('\n');
    QString paragraph;
    bool inList = false;
    auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            html += "<p>" + Inline(paragraph) + "</p>\n";
        paragraph.clear();
    };
    auto endList = [&] {
        if (inList)
            html += "</ul>\n";
        inList = false;
    };
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            endParagraph();
            endList();
        } else if (line.startsWith("- ")) {
            // An item may follow text with no empty line between, so the waiting paragraph is
            // written out before the list opens.
            endParagraph();
            if (!inList)
                html += "<ul>\n";
            inList = true;
            html += "<li>" + Inline(line.mid(2).trimmed()) + "</li>\n";
        } else if (inList && line.startsWith("  ")) {
            // A continued list item: appended to the item before it.
            html.insert(html.lastIndexOf("</li>"), " " + Inline(line.trimmed()));
        } else {
            // A line that is neither an item nor indented by two spaces ends the list and starts
            // or continues a paragraph.
            endList();
            paragraph += (paragraph.isEmpty() ? "" : " ") + line.trimmed();
        }
    }
    // The text may end without an empty line, so whatever is still open is closed here.
    endParagraph();
    endList();
    return html;
}

HelpViewer::HelpViewer(Host& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host)
{
    setObjectName("Help_Frm");
    setWindowTitle("Velmora Help");
    // Closing the main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // F1 inside the help window explains the help window.
    SetHelpContext(this, kHelpOnHelpContext);

    contentsButton_ = new QPushButton("&Contents", this);
    contentsButton_->setObjectName("Cmd_HelpContents");
    searchButton_ = new QPushButton("&Search", this);
    searchButton_->setObjectName("Cmd_HelpSearch");
    backButton_ = new QPushButton("&Back", this);
    backButton_->setObjectName("Cmd_HelpBack");
    usingHelpButton_ = new QPushButton("&Using Help", this);
    usingHelpButton_->setObjectName("Cmd_HelpOnHelp");
    closeButton_ = new QPushButton("C&lose", this);
    closeButton_->setObjectName("Cmd_HelpClose");
    for (QPushButton* button : {contentsButton_, searchButton_, backButton_, usingHelpButton_, closeButton_}) {
        button->setAutoDefault(false);
        // Tab reaches these buttons, but a mouse click on one leaves the keyboard focus where it
        // was.
        button->setFocusPolicy(Qt::TabFocus);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(contentsButton_);
    buttons->addWidget(searchButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(usingHelpButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);

    topicList_ = new QListWidget(this);
    topicList_->setObjectName("Lst_HelpTopics");

    auto* searchPage = new QWidget(this);
    auto* searchLabel = new QLabel("Type a &word, or its first letters:", searchPage);
    searchField_ = new QLineEdit(searchPage);
    searchField_->setObjectName("Txt_HelpSearch");
    searchField_->setClearButtonEnabled(true);
    searchLabel->setBuddy(searchField_);
    keywordList_ = new QListWidget(searchPage);
    keywordList_->setObjectName("Lst_HelpKeywords");
    auto* foundLabel = new QLabel("&Topics found:", searchPage);
    foundList_ = new QListWidget(searchPage);
    foundList_->setObjectName("Lst_HelpFound");
    foundList_->setMaximumHeight(110);
    foundLabel->setBuddy(foundList_);
    goToButton_ = new QPushButton("&Go To", searchPage);
    goToButton_->setObjectName("Cmd_HelpGoTo");
    goToButton_->setAutoDefault(false);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(6, 6, 6, 6);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchField_);
    searchLayout->addWidget(keywordList_, 1);
    searchLayout->addWidget(foundLabel);
    searchLayout->addWidget(foundList_);
    auto* goToRow = new QHBoxLayout;
    goToRow->addStretch();
    goToRow->addWidget(goToButton_);
    searchLayout->addLayout(goToRow);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Tab_Help");
    tabs_->addTab(topicList_, "Contents");
    tabs_->addTab(searchPage, "Search");

    text_ = new QTextBrowser(this);
    text_->setObjectName("Txt_HelpText");
    // The browser would otherwise try to load a topic address as a document by itself; the
    // anchorClicked handler below opens the topic instead.
    text_->setOpenLinks(false);
    text_->document()->setDocumentMargin(14);
    text_->document()->setDefaultStyleSheet("h2 { color: #1d4f7a; margin-bottom: 8px; }"
                                            "p { margin-top: 0px; margin-bottom: 8px; }"
                                            "li { margin-bottom: 3px; }"
                                            "a { color: #0b5cad; }");

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(text_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 490});
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(760, 540);

    connect(contentsButton_, &QPushButton::clicked, this, [this] { ShowContents(); });
    connect(searchButton_, &QPushButton::clicked, this, [this] { SearchKeyword(searchField_->text()); });
    connect(backButton_, &QPushButton::clicked, this, [this] {
        if (history_.empty())
            return;
        const int previous = history_.back();
        // The number is taken off before the topic is shown, and the topic being left is not
        // remembered. Otherwise Back would swing between two topics and the history would never
        // run out.
        history_.pop_back();
        ShowTopic(previous, false);
    });
    connect(usingHelpButton_, &QPushButton::clicked, this, [this] { HelpOnHelp(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { QuitHelp(); });
    connect(topicList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    // Where the platform activates items on a single click, both signals arrive for one click. The
    // second call does no harm to the history, since ShowTopic does not remember a topic that is
    // already current.
    connect(topicList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& key) { FillKeywordList(key); });
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { GoToFound(); });
    connect(keywordList_, &QListWidget::currentRowChanged, this, [this] { FillFoundList(); });
    connect(keywordList_, &QListWidget::itemActivated, this, [this] { GoToFound(); });
    connect(foundList_, &QListWidget::itemActivated, this, [this] { GoToFound(); });
    connect(goToButton_, &QPushButton::clicked, this, [this] { GoToFound(); });
    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links with another scheme are ignored. The path of topic:-1 is -1, so a topic can also
        // link to the viewer's own topic.
        if (url.scheme() == "topic")
            ShowContext(url.path().toInt());
    });
    UpdateBackButton();
}

// A new path only drops the loaded file; the next request that needs it reads the new one. Naming
// the same path again keeps the loaded file and the history.
void HelpViewer::OpenHelp(const QString& helpFile)
{
    if (helpFile == path_)
        return;
    path_ = helpFile;
    file_.reset();
}

// Returns at once when the file is loaded. A failed read leaves file_ empty, so the user gets a
// message and the next request tries again.
bool HelpViewer::EnsureLoaded()
{
    if (file_)
        return true;
    try {
        file_ = ReadHelpFile(ToPathText(path_));
    } catch (const VelmoraError& e) {
        const std::string path = path_.toStdString();
        if (e.Code() == ErrFileNotFound || e.Code() == ErrPathNotFound)
            ReportMessage(host_, "Cannot find the help file " + path + ".");
        else
            ReportMessage(host_, "The help file " + path + " cannot be read: " + e.what() +
                                     (e.Detail().empty() || e.Detail() == path ? "" : " (" + e.Detail() + ")"));
        return false;
    }
    // Earlier numbers belong to the file that was loaded before, so Back must not lead to them.
    // This also forgets the viewer's own topic if it was shown before the file was read.
    history_.clear();
    current_ = 0;
    FillTopicList();
    // The search field may hold text typed before there was a file to search.
    FillKeywordList(searchField_->text());
    return true;
}

void HelpViewer::FillTopicList()
{
    topicList_->clear();
    for (const HelpTopic& topic : file_->topics) {
        auto* item = new QListWidgetItem(QString::fromStdString(topic.title), topicList_);
        item->setData(Qt::UserRole, topic.context);
        if (topic.context == file_->contents) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    // The viewer's own topic goes last, after those of the file, and carries its number like them,
    // so a click on it takes the same path.
    auto* item = new QListWidgetItem(QString::fromStdString(UsingHelpTopic().title), topicList_);
    item->setData(Qt::UserRole, kHelpOnHelpContext);
}

// Row i of the list shows keywords_[i], and FillFoundList relies on that match. Without a loaded
// file both are empty.
void HelpViewer::FillKeywordList(const QString& partialKey)
{
    keywords_ = file_ ? FindKeywords(*file_, partialKey.toStdString()) : std::vector<KeywordEntry>{};
    // Clearing and refilling the list changes its current row, and each change would run
    // FillFoundList while the rows and keywords_ do not yet agree. With the signals blocked, the
    // one call at the end does that work, also when no keyword matches.
    const QSignalBlocker block(keywordList_);
    keywordList_->clear();
    for (const KeywordEntry& entry : keywords_)
        keywordList_->addItem(QString::fromStdString(entry.keyword));
    if (!keywords_.empty())
        keywordList_->setCurrentRow(0);
    FillFoundList();
}

void HelpViewer::FillFoundList()
{
    foundList_->clear();
    const int row = keywordList_->currentRow();
    // The current row is -1 when the keyword list is empty; the found list then stays cleared.
    if (!file_ || row < 0 || row >= static_cast<int>(keywords_.size()))
        return;
    for (const int context : keywords_[static_cast<std::size_t>(row)].contexts) {
        const HelpTopic* topic = file_->Find(context);
        auto* item = new QListWidgetItem(QString::fromStdString(topic ? topic->title : ""), foundList_);
        item->setData(Qt::UserRole, context);
    }
    foundList_->setCurrentRow(0);
}

void HelpViewer::GoToFound()
{
    QListWidgetItem* item = foundList_->currentItem();
    // Without a current row the first topic found is taken; with nothing found, Enter and Go To do
    // nothing.
    if (!item && foundList_->count() > 0)
        item = foundList_->item(0);
    if (item)
        ShowTopic(item->data(Qt::UserRole).toInt(), true);
}

void HelpViewer::UpdateBackButton()
{
    backButton_->setEnabled(!history_.empty());
}

// Does nothing for a number that has no topic, so callers that want a message must check first, as
// ShowContext does. The viewer's own topic is tested before the file and is therefore found even
// when none is loaded.
void HelpViewer::ShowTopic(int context, bool remember)
{
    const HelpTopic* topic = context == kHelpOnHelpContext ? &UsingHelpTopic() : file_ ? file_->Find(context) : nullptr;
    if (!topic)
        return;
    // Only a real change of topic is remembered. Starting from 0, showing 5 and then 7 leaves 5 in
    // the history; showing 7 again adds nothing, and Back returns to 5 with the history empty.
    if (remember && current_ != 0 && current_ != context)
        history_.push_back(current_);
    current_ = context;
    text_->setHtml(TopicHtml(*topic));
    setWindowTitle("Velmora Help - " + QString::fromStdString(topic->title));
    // The list follows topics reached by link, Back or search too. The loop does not stop at a
    // match, so if a number occurs twice the last such row is highlighted.
    for (int row = 0; row < topicList_->count(); ++row) {
        if (topicList_->item(row)->data(Qt::UserRole).toInt() == context) {
            const QSignalBlocker block(topicList_);
            topicList_->setCurrentRow(row);
        }
    }
    UpdateBackButton();
    Present();
}

void HelpViewer::Present()
{
    // Over a modal dialog the help window must itself be modal to take input;
    // otherwise it stays an ordinary window beside the program.
    QWidget* modal = QApplication::activeModalWidget();
    // When the help window is itself the active modal window, its modality is left as it is.
    if (modal != this) {
        const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != wanted) {
            // Qt ignores a change of modality on a visible window, so it is hidden first and shown
            // again below.
            hide();
            setWindowModality(wanted);
        }
    }
    // Placed only once, so a window the user has moved or resized comes back as it was left.
    if (!placed_)
        PlaceBesideTheWork();
    show();
    raise();
    activateWindow();
}

void HelpViewer::SetTopEdge(std::function<int()> topEdge)
{
    topEdge_ = std::move(topEdge);
}

void HelpViewer::PlaceBesideTheWork()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Set only after a screen has been found; until then each Present tries again.
    placed_ = true;
    const QRect area = screen->availableGeometry();
    // A small gap, and room for the window system's frame, which a window's
    // position includes but its size does not.
    constexpr int kGap = 4;
    constexpr int kFrameRoom = 40;
    // On a screen area of 1920 by 1040 at 0,0 with a top edge of 90, top is 94. A window of 760 by
    // 540 keeps its size, since 1039 - 94 - 40 leaves 905 for the height.
    const int top = std::max(area.top(), topEdge_ ? topEdge_() : area.top()) + kGap;
    const int width = std::min(this->width(), area.width() - kGap);
    // The height does not go below 200, even when less room than that is left under the top edge.
    const int height = std::max(200, std::min(this->height(), area.bottom() - top - kFrameRoom));
    resize(width, height);
    // QRect's right() is the last column inside the area, hence the + 1. In the example above x is
    // 1919 + 1 - 4 - 760 = 1156, which leaves the gap of 4 at the right.
    move(area.right() + 1 - kGap - width, top);
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QuitHelp();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpViewer::ShowContents()
{
    if (!EnsureLoaded())
        return false;
    tabs_->setCurrentIndex(0);
    ShowTopic(file_->contents, true);
    return true;
}

bool HelpViewer::ShowContext(int context)
{
    // Tested before loading, so that help on help works even when the help file cannot be read.
    if (context == kHelpOnHelpContext) {
        HelpOnHelp();
        return true;
    }
    if (!EnsureLoaded())
        return false;
    if (!file_->Find(context)) {
        ReportMessage(host_, "There is no help topic for this item (context " + std::to_string(context) + ").");
        return false;
    }
    ShowTopic(context, true);
    return true;
}

bool HelpViewer::SearchKeyword(const QString& partialKey)
{
    if (!EnsureLoaded())
        return false;
    tabs_->setCurrentIndex(1);
    // setText with unchanged text sends no textChanged, so the list is filled directly in that
    // case; otherwise the signal fills it.
    if (searchField_->text() == partialKey)
        FillKeywordList(partialKey);
    else
        searchField_->setText(partialKey);
    // Gives the text pane something to show on a first search; a topic already being read stays.
    if (current_ == 0)
        ShowTopic(file_->contents, false);
    // Needed because ShowTopic, which also brings the window up, is skipped when a topic is
    // already shown.
    Present();
    searchField_->setFocus();
    // With the old key selected, typing replaces it.
    searchField_->selectAll();
    return true;
}

void HelpViewer::HelpOnHelp()
{
    ShowTopic(kHelpOnHelpContext, true);
}

void HelpViewer::QuitHelp()
{
    close();
    // Comes after close, because the change takes effect only on a hidden window; modality taken
    // on over a dialog is thus not kept for the next opening.
    setWindowModality(Qt::NonModal);
}
