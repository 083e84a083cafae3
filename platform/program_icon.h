#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn here at any size: a sprinkler head on a green
// field watering a quarter circle.
QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();
