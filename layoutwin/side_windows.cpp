/*
 * Builds the side windows on first request and shows the same one again after. The Modify and
 * study windows delete themselves on close, which clears their QPointers, so the next request
 * builds a new one. Each study window gets studyMemory_, which outlives it.
 */
#include "layoutwin/side_windows.h"

#include <utility>

#include "core/store.h"
#include "dialogs/about_box.h"
#include "dialogs/modify_frm.h"

SideWindows::SideWindows(Store& store, Host& host, UiDialogs& dialogs, QWidget* owner, Study_Frm::UseForFill useForFill)
    : store_(store), host_(host), dialogs_(dialogs), owner_(owner), useForFill_(std::move(useForFill))
{
}

void SideWindows::ShowAbout()
{
    if (!aboutBox_)
        aboutBox_ = new AboutBox(owner_);
    // Shown again, the one box comes to the front.
    aboutBox_->ShowAsAbout();
}

void SideWindows::ShowModify()
{
    if (!modifyFrm_) {
        modifyFrm_ = new Modify_Frm(store_, host_, dialogs_, owner_);
        modifyFrm_->setAttribute(Qt::WA_DeleteOnClose);
    }
    modifyFrm_->show();
    modifyFrm_->raise();
    modifyFrm_->activateWindow();
}

void SideWindows::ShowStudy(Slot slot)
{
    if (!studyFrm_) {
        studyFrm_ = new Study_Frm(store_, host_, dialogs_, useForFill_, owner_, &studyMemory_);
        studyFrm_->setAttribute(Qt::WA_DeleteOnClose);
    }
    studyFrm_->show();
    studyFrm_->raise();
    studyFrm_->activateWindow();
    // A negative ListIndexField means an empty slot: the window still opens, but StudySlot is not
    // called.
    if (store_.Slots[SlotIndex(slot)].ListIndexField >= 0)
        studyFrm_->StudySlot(slot);
}
