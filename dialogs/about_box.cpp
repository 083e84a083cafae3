/*
 * Collects a few facts about the machine, turns them into two blocks of text and shows them in a
 * small fixed-size dialog. The facts travel as a plain SystemFacts value, so the text functions
 * and the layout can run on made-up facts as well as on those ReadSystemFacts gathers. The
 * constructor builds and measures the controls once; the two show methods afterwards change just
 * the window flags, the OK button and the position. One object can serve first as banner and then
 * as About window, because ShowAsAbout undoes what ShowAsSplash set.
 */
#include "dialogs/about_box.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QtGlobal>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "core/host.h"
#include "draw/canvas.h"
#include "draw/qt_text.h"
#include "platform/help_context.h"
#include "platform/program_icon.h"

#ifndef VELMORA_VERSION
// Has to be a quoted literal, as it is joined to "Version " by the preprocessor's string
// concatenation.
#define VELMORA_VERSION "1.0"
#endif

namespace {

// 1440 twips make an inch, so 15 twips are one pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
constexpr int kHelpContext = 1105;

// Integer division drops any remainder, so measures should be multiples of 15: 4920 by 450 twips
// become 328 by 30 pixels.
QRect Twips(int left, int top, int width, int height)
{
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

// The window system Qt draws on, in the words a user knows it by.
std::string FriendlyPlatform(const std::string& name)
{
    if (name == "xcb")
        return "X11";
    // A prefix test, since Qt also has platform names such as "wayland-egl".
    if (name.rfind("wayland", 0) == 0)
        return "Wayland";
    if (name == "windows")
        return "Windows";
    if (name == "cocoa")
        return "macOS";
    return name;
}

// Zero means that no source gave a figure, and the box then shows 0 KB. The two non-Windows
// sources differ: MemAvailable includes memory the kernel can reclaim from its caches, while the
// page count of sysconf covers free pages alone and usually reads lower.
std::uint64_t FreeMemoryBytes()
{
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    // The call fails unless the structure carries its own size beforehand.
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
        return status.ullAvailPhys;
    return 0;
#else
    // Where there is no /proc the stream does not open and the page count below is tried instead.
    std::ifstream meminfo("/proc/meminfo");
    if (meminfo) {
        std::ostringstream text;
        text << meminfo.rdbuf();
        if (const auto bytes = MemAvailableBytes(text.str()))
            return *bytes;
    }
#if defined(_SC_AVPHYS_PAGES)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it does not know, which would turn into a huge number once
    // cast. Both factors are widened first, so the product does not overflow where long has 32
    // bits.
    if (pages > 0 && pageSize > 0)
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
    return 0;
#endif
}

// Hardware floating point: every x86-64 and AArch64 processor has it; only
// soft-float builds go without.
constexpr bool HasFloatingPointUnit()
{
#if defined(__SOFTFP__) || defined(__riscv_float_abi_soft) || (defined(__riscv) && !defined(__riscv_flen))
    return false;
#else
    return true;
#endif
}

QString LabelText(const std::string& text)
{
    QString result = FromEngineText(text);
    // Build splits the label text at '\n' to measure single lines, so no CR may stay behind.
    result.replace("\r\n", "\n");
    return result;
}

} // namespace

// Either name may be empty: no product name and "xcb" give "Running on an unknown system, X11",
// and without a platform name the comma goes too.
std::string ModeLine(const std::string& productName, const std::string& platformName)
{
    std::string line = "Running on " + (productName.empty() ? std::string("an unknown system") : productName);
    if (!platformName.empty())
        line += ", " + FriendlyPlatform(platformName);
    return line;
}

// Gives nothing when the line is absent, holds no digits or its number exceeds 64 bits.
// "MemAvailable:    2048 kB" yields 2048 * 1024 = 2097152; the unit is taken as kB without being
// read.
std::optional<std::uint64_t> MemAvailableBytes(std::string_view meminfo)
{
    constexpr std::string_view key = "MemAvailable:";
    std::size_t at = 0;
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        // Counts only at the start of a line; a hit inside another line is stepped over and the
        // search goes on.
        if (at == 0 || meminfo[at - 1] == '\n')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t pos = at + key.size();
    // from_chars does not skip leading blanks itself.
    while (pos < meminfo.size() && meminfo[pos] == ' ')
        ++pos;
    std::uint64_t kilobytes = 0;
    const auto [end, ec] = std::from_chars(meminfo.data() + pos, meminfo.data() + meminfo.size(), kilobytes);
    if (ec != std::errc() || end == meminfo.data() + pos)
        return std::nullopt;
    return kilobytes * 1024;
}

SystemFacts ReadSystemFacts()
{
    SystemFacts facts;
    facts.mode = ModeLine(QSysInfo::prettyProductName().toStdString(), QGuiApplication::platformName().toStdString());
    facts.freeBytes = FreeMemoryBytes();
    facts.coprocessor = HasFloatingPointUnit();
    return facts;
}

std::string AboutInfoText(const SystemFacts& facts)
{
    return facts.mode + "\r\nFree Memory:\r\nMath Co-processor:";
}

// The empty first line stands beside the mode line. With 2097152 free bytes the second line reads
// " 2048 KB"; a part of a kilobyte is dropped.
std::string AboutInfoValues(const SystemFacts& facts)
{
    return "\r\n " + std::to_string(facts.freeBytes / 1024) + " KB\r\n" + (facts.coprocessor ? "Present" : "None");
}

AboutBox::AboutBox(QWidget* parent) : AboutBox(ReadSystemFacts(), parent) {}

AboutBox::AboutBox(const SystemFacts& facts, QWidget* parent) : QDialog(parent)
{
    Build(facts);
}

void AboutBox::Build(const SystemFacts& facts)
{
    setObjectName("AboutBox");
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setWindowIcon(ProgramIcon());
    // The two info labels set no font of their own and inherit this one, so the widths measured
    // below depend on it.
    setFont(PictureFont("System", 9.75f, true));
    SetHelpContext(this, kHelpContext);

    auto* icon = new QLabel(this);
    icon->setObjectName("Pic_Icon");
    icon->setGeometry(Twips(255, 255, 480, 480));
    icon->setPixmap(ProgramIconPixmap(32));
    icon->setAlignment(Qt::AlignCenter);

    auto* name = new QLabel(QString::fromUtf8(kWindowTitle), this);
    name->setObjectName("Lbl_WINVELMORA");
    name->setFont(PictureFont("MS Sans Serif", 18, true));
    name->setGeometry(Twips(990, 270, 4920, 450));

    auto* version = new QLabel(QStringLiteral("Version " VELMORA_VERSION), this);
    version->setObjectName("Lbl_Version");
    version->setFont(PictureFont("MS Sans Serif", 9.75f, true));
    version->setGeometry(Twips(990, 840, 1470, 240));

    // The Qt the program runs on, which is not always the one it was built with.
    auto* qtVersion = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), this);
    qtVersion->setObjectName("Lbl_QtVersion");
    qtVersion->setFont(PictureFont("MS Sans Serif", 9.75f, false));
    qtVersion->setGeometry(Twips(990, 1140, 3000, 240));

    auto* licence = new QLabel(QStringLiteral("Free software under the GNU GPL, version 3 or later"), this);
    licence->setObjectName("Lbl_Licence");
    licence->setFont(PictureFont("MS Sans Serif", 9.75f, false));
    licence->setGeometry(Twips(990, 1440, 6000, 240));

    auto* rule = new QFrame(this);
    rule->setObjectName("Line1");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    info_ = new QLabel(LabelText(AboutInfoText(facts)), this);
    info_->setObjectName("Lbl_Info");
    // Keeps a system name with markup characters from being read as rich text.
    info_->setTextFormat(Qt::PlainText);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    values_ = new QLabel(LabelText(AboutInfoValues(facts)), this);
    values_->setObjectName("Lbl_InfoValues");
    values_->setTextFormat(Qt::PlainText);
    values_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("Cmd_OK");
    ok_->setDefault(true);
    // Hidden explicitly, so that showing the dialog does not show the button with it.
    ok_->hide();
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);

    // The designed geometry, grown where this machine's texts need more room:
    // a long mode line widens the window and moves OK along with the rule's end.
    QRect infoRect = Twips(1005, 2340, 1875, 600);
    QRect valuesRect = Twips(2925, 2340, 1410, 600);
    QRect okRect = Twips(5520, 2460, 1035, 360);
    const QSize infoSize = info_->sizeHint();
    const QSize valuesSize = values_->sizeHint();
    // Sizes only grow from the design. Both labels end up equally high, which keeps their lines
    // side by side.
    infoRect.setSize(infoRect.size().expandedTo(infoSize));
    valuesRect.setSize(valuesRect.size().expandedTo(QSize(valuesSize.width(), infoRect.height())));
    infoRect.setHeight(valuesRect.height());
    // The values stand right of the widest caption below the mode line.
    const QFontMetrics metrics = info_->fontMetrics();
    // The mode line is left out here because it may run across the values' column, whose first
    // line is empty.
    const int captionWidth = std::max(metrics.horizontalAdvance(info_->text().section('\n', 1, 1)),
                                      metrics.horizontalAdvance(info_->text().section('\n', 2, 2)));
    valuesRect.moveLeft(std::max(valuesRect.left(), infoRect.left() + captionWidth + 8));
    const int modeLineWidth = metrics.horizontalAdvance(info_->text().section('\n', 0, 0));
    const int grow =
        std::max({0, infoRect.left() + modeLineWidth + 16 - okRect.left(), valuesRect.right() + 16 - okRect.left()});
    okRect.translate(grow, 0);
    QSize client(7290 / kTwipsPerPixel + grow, 3150 / kTwipsPerPixel);
    client.setHeight(std::max(client.height(), infoRect.bottom() + 14));
    info_->setGeometry(infoRect);
    values_->setGeometry(valuesRect);
    // A wide caption label can cover the values' column, so the values go on top.
    values_->raise();
    ok_->setGeometry(okRect);
    rule->setGeometry(960 / kTwipsPerPixel, 2040 / kTwipsPerPixel - 1, (6960 - 960) / kTwipsPerPixel + grow, 2);

    // Fixed double border, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(client);
}

void AboutBox::CentreOnScreen()
{
    // Without a screen the window stays where it is. The screen's own origin is added because a
    // second screen need not start at 0.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void AboutBox::ShowAsSplash()
{
    ok_->hide();
    // In front of the main window while it loads; closed by the program, not the
    // user. It never takes the keyboard from the main window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Must be set before show(), which is where it takes effect.
    setAttribute(Qt::WA_ShowWithoutActivating);
    CentreOnScreen();
    setModal(false);
    show();
    raise();
    // Painted now: start-up runs on without returning to the event loop.
    QCoreApplication::processEvents();
}

void AboutBox::ShowAsAbout()
{
    // A visible OK tells the About form from the banner: a banner still on screen has it hidden
    // and goes on to be converted below.
    if (isVisible() && ok_->isVisible()) {
        raise();
        activateWindow();
        return;
    }
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Replacing the flags drops the banner's stay-on-top and no-focus hints. Changing them hides a
    // visible window, so show() has to follow.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ok_->show();
    ok_->setDefault(true);
    CentreOnScreen();
    setModal(false);
    show();
    raise();
    activateWindow();
    ok_->setFocus();
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // The About box has no Cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Esc with reject(), closing the box; accepting the event also keeps
        // it from reaching the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
