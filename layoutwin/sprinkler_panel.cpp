#include "layoutwin/sprinkler_panel.h"

#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1201;

} // namespace

SprinklerPanel::SprinklerPanel(QWidget* parent) : QGroupBox("Current Sprinklers", parent)
{
    setObjectName("Frm_Sprs");
    setGeometry(71, 137, 513, 257);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(palette);
    setAutoFillBackground(true);
    SetHelpContext(this, kHelpContext);
    hide();
}
