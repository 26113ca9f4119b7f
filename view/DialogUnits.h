#pragma once
// Dialog templates in dialog units, laid out in pixels for the dialog font
// (the platform's font at 8 points): x * average letter width / 4,
// y * line height / 8.
#include <QFont>
#include <QRect>
#include <QSize>

constexpr int kDialogFontPoints = 8;

// The platform's dialog font at the templates' size.
QFont DialogTemplateFont();

class CDialogUnits {
  public:
    explicit CDialogUnits(const QFont& font);

    QRect ToPixels(const QRect& units) const;
    QSize ToPixels(const QSize& units) const;

  private:
    int X(int units) const;
    int Y(int units) const;

    int m_baseX;
    int m_baseY;
};
