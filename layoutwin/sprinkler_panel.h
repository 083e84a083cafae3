#pragma once

#include <QGroupBox>

// The "Current Sprinklers" panel (Frm_Sprs): the six palette slots with their
// sprinkler lists, the search and the Change Heads check boxes. Hidden until
// Sprinklers, Change Heads or a double-click on a picked head shows it.
class SprinklerPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit SprinklerPanel(QWidget* parent);
};
