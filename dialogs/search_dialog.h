#pragma once

#include <QDialog>

#include "datafiles/sprinkler_search.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class Host;
struct Store;

// The sprinkler search (Srch_Frm): the data-grid files and library records of
// the data directory that suit the active slot, in two lists of several
// choices; Close puts the chosen ones into the slot's list.
class Srch_Frm : public QDialog {
    Q_OBJECT
  public:
    Srch_Frm(Store& store, Host& host, Slot slot, const SearchRequest& request, QWidget* parent = nullptr);

    // Lists what the search finds. False when nothing suits the slot: the
    // "No ... Found" message has been given and the dialog is not to be shown.
    bool Search();

    // Close: the slot's list becomes the chosen lines, the grid files first.
    void PerformClose();

  private:
    void BuildControls();
    void ArrangeFor(const SearchRequest& request);

    Store& store_;
    Host& host_;
    Slot slot_;
    SearchRequest request_;
    SearchResult found_;

    QGroupBox* frmGrid_ = nullptr;
    QGroupBox* frmPrf_ = nullptr;
    QListWidget* lstGrid_ = nullptr;
    QListWidget* lstPrfs_ = nullptr;
    QPushButton* cmdSelG_ = nullptr;
    QPushButton* cmdSelP_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
