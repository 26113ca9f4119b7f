#pragma once
// Button images and the program icon, drawn at start-up.
#include <QIcon>
#include <QPixmap>
#include <QSize>

// The image of a command's button at the bar's image size; the vertical
// bar's images carry their captions.
QPixmap ButtonImage(unsigned id, QSize size);
// The program's icon (resource 128) at a square size.
QPixmap AppIconPixmap(int size);
QIcon AppIcon();
