#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Host;
struct Store;

// The window-size dialog of the scheduling coefficient: the area of the
// window, in square feet or square metres, whose driest placement on the field
// the SC is computed for. OK closes when the area typed lies in
// 1..GridWidth × GridHeight; Cancel closes without an area.
class SC_Frm : public QDialog {
    Q_OBJECT
  public:
    SC_Frm(Store& store, Host& host, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    // Esc and closing the window are Cancel.
    void reject() override;

    // The area OK accepted; none after Cancel.
    std::optional<std::int16_t> WindowArea() const { return area_; }

  private:
    Store& store_;
    Host& host_;
    QLabel* lblWindow_ = nullptr;
    QLineEdit* txtWindow_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    std::optional<std::int16_t> area_;
};
