#pragma once

#include <array>
#include <optional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class Host;

// The distance dialogs of the fills. Both are modal and loaded fresh for each
// fill; they change nothing themselves: the fill command puts what OK accepted
// into its head-editing record. Cancel gives nothing and the fill is abandoned.

// Fill_Frm: one distance, for Fill Across or Fill Down: the direction gives
// the caption ("Fill Across", "Fill Down"); the field shows the step given
// ("##0.0"). A distance of 0 or less is refused with "Must enter a distance".
enum class FillDirection { Across, Down };

class Fill_Frm : public QDialog {
    Q_OBJECT
  public:
    Fill_Frm(Host& host, float step, FillDirection direction, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

    // The distance OK accepted; none after Cancel.
    std::optional<float> Distance() const { return distance_; }

  private:
    Host& host_;
    std::optional<float> distance_;
    QLabel* lblFill_ = nullptr;
    QLineEdit* txtFill_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// The three distances of Fill Across and Down.
struct FillSpacing {
    float Across = 0;
    float Down = 0;
    float Offset = 0; // of every second row
    bool operator==(const FillSpacing&) const = default;
};

// ACDN_Frm: the across and down distances and the offset of every second row,
// for Fill Across and Down. OK refuses a distance of 0 or less; the offset may
// be anything. The three values of every OK, refused ones too, are kept for
// the next fill (`LastEntry`), even when the dialog is then cancelled.
class ACDN_Frm : public QDialog {
    Q_OBJECT
  public:
    ACDN_Frm(Host& host, const FillSpacing& spacing, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

    // The spacing OK accepted; none after Cancel.
    std::optional<FillSpacing> Spacing() const { return accepted_ ? entry_ : std::nullopt; }
    // What the last OK read, whether it accepted it or not; none without an OK.
    std::optional<FillSpacing> LastEntry() const { return entry_; }

  private:
    Host& host_;
    std::optional<FillSpacing> entry_;
    bool accepted_ = false;
    std::array<QLabel*, 3> lblFill_{};
    std::array<QLineEdit*, 3> txtFill_{};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
