#pragma once

#include <QPointer>

#include "dialogs/study_frm.h"

class AboutBox;
class Host;
class Modify_Frm;
class QWidget;
class UiDialogs;
struct Store;

// The windows beside the main one, one of each, made when first asked for and
// shown again (or raised) after: the About box, the Modify File window and
// the spacing study. They belong to `owner`.
class SideWindows {
  public:
    SideWindows(Store& store, Host& host, UiDialogs& dialogs, QWidget* owner, Study_Frm::UseForFill useForFill);

    // The About box with its OK button.
    void ShowAbout();
    // The Modify File window, beside the main window.
    void ShowModify();
    // The study window, on the sprinkler of `slot` when the slot holds one.
    void ShowStudy(Slot slot);
    // The study window until its Close, else nullptr.
    Study_Frm* Study() const { return studyFrm_; }

  private:
    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    QWidget* owner_;
    Study_Frm::UseForFill useForFill_;
    AboutBox* aboutBox_ = nullptr;   // Help ▸ About
    QPointer<Modify_Frm> modifyFrm_; // File ▸ Modify Grid File, until its Close
    QPointer<Study_Frm> studyFrm_;   // Edit ▸ Spacing Study, until its Close
    StudyMemory studyMemory_;        // its pattern and ranges for the rest of the session
};
