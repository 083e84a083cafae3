#pragma once

#include <array>
#include <functional>
#include <string>

#include <QGroupBox>

#include "core/slot.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class EditHistory;
class Host;
class LabelControl;
struct Store;
struct WindowState;

// The "Current Sprinklers" panel (Frm_Sprs): the six palette slots with their
// sprinkler lists, the search and the Change Heads check boxes. Hidden until
// Sprinklers, Change Heads or a double-click on a picked head shows it.
// The lists show the store's SprinklerLists; a selection, by the user or by
// the program, loads the slot's sprinkler (LoadSlot).
class SprinklerPanel : public QGroupBox {
    Q_OBJECT
  public:
    // A change of heads the panel makes becomes a step of `history`.
    SprinklerPanel(Store& store, Host& host, WindowState& state, EditHistory& history, QWidget* parent);

    // The six lists filled again from the store (after a settings file was
    // read), each selection loaded as a selection change does.
    void ShowStoredLists();
    // Loads the sprinkler of the slot's selected line (the list keeps the line
    // the slot has loaded when the file cannot be read). The status text names
    // it when the slot's tool is the current tool; the part circle's arc field
    // follows it.
    void LoadSlot(Slot slot);
    void LoadAllSlots();

    // The slot whose list has the focus becomes the active slot: its picture
    // is pressed, the search looks for its arc, and the search choices and the
    // arc field are enabled as the slot allows.
    void SelectSlot(Slot slot);
    // Sprinklers...: shows the panel with the focus on the current tool's slot
    // (a slot tool) or where it was.
    void ShowPanel(int currentTool);
    // Change Heads: the tick boxes shown, all clear, and the panel widened.
    void ChangeHeads();
    // The Pointer's head `head` gets another sprinkler of its own slot: the
    // other lists are disabled until the panel closes.
    void ChangePickedHead(int head);
    // Close or Esc: hides the panel and gives the heads being changed their
    // slot's sprinkler.
    void ClosePanel();
    // Search...: the search dialog for the active slot.
    void SearchSprinklers();

    // Shown or hidden, whoever asked: the window's dock follows.
    void setVisible(bool visible) override;

  signals:
    void shownChanged(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  signals:
    // The tool bar's status text.
    void statusChanged(const std::string& text);
    // The panel closed: the grid picture takes the keys again, where it is shown.
    void gridFocusWanted();
    // The spacing study of a slot's sprinkler was asked for.
    void studyWanted(Slot slot);

  private:
    void BuildControls();
    void PlaceHeadings();
    void ShowList(Slot slot);
    void ShowSlotPictures();
    void ArcTextChanged();
    void SetArcField(bool editable, const QString& text);
    void GiveSlotSprinkler(std::size_t headIndex);
    void SetWidened(bool widened);

    Store& store_;
    Host& host_;
    WindowState& state_;
    EditHistory& history_;
    bool changeHeadsMode_ = false;
    // The search choice the user made (0 grid files, 1 profiles, 2 both):
    // a strip slot shows grid files only, the other slots get it back.
    int searchChoice_ = 0;
    bool arcEditable_ = false;

    std::array<QLabel*, 5> lblCap_{};
    std::array<LabelControl*, 6> imgSprs_{};
    std::array<QComboBox*, 6> cmbSprs_{};
    std::array<QCheckBox*, 6> chkHead_{};
    QLabel* image1_ = nullptr;
    std::array<QRadioButton*, 3> optSrch_{};
    QFrame* shape1_ = nullptr;
    QCheckBox* chkInclude_ = nullptr;
    QLineEdit* txtArc_ = nullptr;
    QPushButton* cmdSrch_ = nullptr;
    QPushButton* cmdCloseHead_ = nullptr;
    QPushButton* cmdStudy_ = nullptr;
};
