#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>

#include "core/grid_size_rules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Host;
struct Store;

// The grid-size dialog: width and height of the field in grid units, the point
// size of one unit on the screen, the snapping divisions and the length of one
// unit. Opened modally for New and, resizing the open layout, for the Grid command.
// It changes nothing: OK closes it once what was typed passes every check, and
// its command puts the size accepted (`Accepted`) into the layout; Cancel
// closes it with none. The rules of the sizes are core/grid_size_rules.h.
class Grid_Size : public QDialog {
    Q_OBJECT
  public:
    // How the dialog is used: for a new layout, or to resize the open one (which
    // refuses what the layout does not allow).
    enum class Use { NewLayout, ResizeLayout };

    Grid_Size(const Store& store, Host& host, Use use, QWidget* parent = nullptr);

    // The Cmd_OK and Cmd_Cancel actions.
    void PerformOk();
    void PerformCancel();

    // Esc and closing the window are Cancel.
    void reject() override;

    // The size OK accepted; none after Cancel.
    const std::optional<GridSize>& Accepted() const { return accepted_; }

  private:
    void BuildControls();
    void InstallKeyRules();
    void Load();
    // Beeps, shows `message`, and moves the focus to `field` (when given).
    void Refuse(const char* message, QWidget* field);

    const Store& store_;
    Host& host_;
    bool resizing_;
    // The Grid command in heads mode: only the drawing and snap fields apply.
    bool SizeIsFixed() const;
    std::optional<GridSize> accepted_;
    // The point size shown at load time: the one last confirmed here, if any.
    std::int16_t pointSize_ = 0;

    QGroupBox* frmGrid_ = nullptr;
    QLabel* lblWidth_ = nullptr;
    QLabel* lblHeight_ = nullptr;
    QLineEdit* txtWidth_ = nullptr;
    QLineEdit* txtHeight_ = nullptr;
    QLabel* lblPoint_ = nullptr;
    QLabel* lblDiv_ = nullptr;
    QLabel* lblSpc_ = nullptr;
    QComboBox* cmbPoint_ = nullptr;
    QComboBox* cmbDiv_ = nullptr;
    QComboBox* cmbSpc_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
