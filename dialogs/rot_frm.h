#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Host;
struct Store;

// Rot_Frm, "Rotation": the step in whole degrees that the right mouse button
// turns the current head tool by (store.RotationStep). OK refuses 0 or less
// and more than 360 and shows the stored step again; an accepted value is
// rounded (halves to even). Cancel keeps the step.
class Rot_Frm : public QDialog {
    Q_OBJECT
  public:
    Rot_Frm(Store& store, Host& host, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

  private:
    Store& store_;
    Host& host_;
    QLabel* lblRot_ = nullptr;
    QLineEdit* txtFill_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
