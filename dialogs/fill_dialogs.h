#pragma once

#include <array>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class Host;
struct HeadEditing;
struct Store;

// The distance dialogs of the fills. Both are modal and loaded fresh for each
// fill; Cancel stores nothing and the fill is abandoned.

// Fill_Frm: one distance, for Fill Across or Fill Down: the direction gives
// the caption ("Fill Across", "Fill Down") and the step shown ("##0.0") and
// stored (FillAcrossStep, FillDownStep). A distance of 0 or less is refused
// with "Must enter a distance" and nothing is stored.
enum class FillDirection { Across, Down };

class Fill_Frm : public QDialog {
    Q_OBJECT
  public:
    Fill_Frm(Store& store, Host& host, HeadEditing& editing, FillDirection direction, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

  private:
    Store& store_;
    Host& host_;
    float& step_; // the step this dialog sets
    QLabel* lblFill_ = nullptr;
    QLineEdit* txtFill_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// ACDN_Frm: the across and down distances and the offset of every second row,
// for Fill Across and Down. OK stores all three at once and then refuses a
// distance of 0 or less (the stored values stay); the offset may be anything.
class ACDN_Frm : public QDialog {
    Q_OBJECT
  public:
    ACDN_Frm(Store& store, Host& host, HeadEditing& editing, QWidget* parent = nullptr);

    void PerformOk();
    void PerformCancel();
    void reject() override;

  private:
    Store& store_;
    Host& host_;
    HeadEditing& editing_;
    std::array<QLabel*, 3> lblFill_{};
    std::array<QLineEdit*, 3> txtFill_{};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
