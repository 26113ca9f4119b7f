#include "view/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>

constexpr int kUnitsPerCharWidth = 4;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLetters = 52;
constexpr int kUnitsPerLineHeight = 8;

QFont DialogTemplateFont() {
    QFont font = QApplication::font("QDialog");
    font.setPointSize(kDialogFontPoints);
    return font;
}

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the letters, rounded, as the templates' platform measures it.
    m_baseX = (metrics.horizontalAdvance(kAlphabet) / (kAlphabetLetters / 2) + 1) / 2;
    m_baseY = metrics.height();
}

namespace {

// units * base / divisor, rounded to the nearest pixel.
int Scaled(int units, int base, int divisor) {
    return (2 * units * base + divisor) / (2 * divisor);
}

}  // namespace

int CDialogUnits::X(int units) const {
    return Scaled(units, m_baseX, kUnitsPerCharWidth);
}

int CDialogUnits::Y(int units) const {
    return Scaled(units, m_baseY, kUnitsPerLineHeight);
}

QRect CDialogUnits::ToPixels(const QRect& units) const {
    return QRect(X(units.x()), Y(units.y()), X(units.width()), Y(units.height()));
}

QSize CDialogUnits::ToPixels(const QSize& units) const {
    return QSize(X(units.width()), Y(units.height()));
}
