#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QDialog>

class QLabel;
class QPushButton;

// The facts the About box shows about the machine the program runs on.
struct SystemFacts {
    std::string mode; // "Running on Debian GNU/Linux 12 (bookworm), X11"
    std::uint64_t freeBytes = 0;
    bool coprocessor = false; // hardware floating point
};

SystemFacts ReadSystemFacts();
// The mode line: the system's name and the window system Qt draws on.
std::string ModeLine(const std::string& productName, const std::string& platformName);
// MemAvailable of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> MemAvailableBytes(std::string_view meminfo);

// The captions and the values beside them, lines separated by CR LF: the
// values start one line down, so that they stand beside "Free Memory:" and
// "Math Co-processor:".
std::string AboutInfoText(const SystemFacts& facts);
std::string AboutInfoValues(const SystemFacts& facts);

// `AboutBox`: the program's name and version and the machine's facts. Shown
// without its OK button as the start-up banner, and with it from the Help menu.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
    AboutBox(const SystemFacts& facts, QWidget* parent = nullptr);

    // The start-up banner: no OK button, in front, painted before returning.
    void ShowAsSplash();
    // The About window: OK visible and the default button; does not block.
    // Shown again while open, it comes to the front.
    void ShowAsAbout();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Build(const SystemFacts& facts);
    void CentreOnScreen();

    QLabel* info_ = nullptr;
    QLabel* values_ = nullptr;
    QPushButton* ok_ = nullptr;
};
