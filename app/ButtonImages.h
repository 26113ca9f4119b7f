#pragma once
// Button images and the program icon, drawn at start-up.
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QSize>

// The image of a command's button at the bar's image size, its outlines and
// caption in the palette's button text colour; the vertical bar's images
// carry their captions.
QPixmap ButtonImage(unsigned id, QSize size, const QPalette& palette);
// The button's icon: the desktop theme's icon where a standard name means
// the command, else the drawn image.
QIcon ButtonIcon(unsigned id, QSize size, const QPalette& palette);
// The program's icon (resource 128) at a square size.
QPixmap AppIconPixmap(int size);
QIcon AppIcon();
