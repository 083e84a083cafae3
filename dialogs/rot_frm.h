#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Host;

// Rot_Frm, "Rotation": the step in whole degrees that the right mouse button
// turns the current head tool by. OK refuses 0 or less and more than 360 and
// shows the step it was opened with again; an accepted value is rounded
// (halves to even), and its command stores it. Cancel gives none.
class Rot_Frm : public QDialog {
    Q_OBJECT
  public:
    Rot_Frm(Host& host, std::int16_t step, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

    // The step OK accepted; none after Cancel.
    std::optional<std::int16_t> Step() const { return accepted_; }

  private:
    Host& host_;
    std::int16_t step_;
    std::optional<std::int16_t> accepted_;
    QLabel* lblRot_ = nullptr;
    QLineEdit* txtFill_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
