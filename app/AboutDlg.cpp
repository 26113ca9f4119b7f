#include "app/AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/ButtonImages.h"

namespace {

constexpr char kCaption[] = "About Quorvane";
constexpr char kOk[] = "OK";
// The dialog template in dialog units, and one unit in pixels.
constexpr QSize kDialogUnits(262, 55);
constexpr QRect kIconUnits(11, 9, 21, 20);
constexpr QRect kOkUnits(220, 5, 32, 14);
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;

QRect ToPixels(const QRect& units) {
    return QRect(qRound(units.x() * kUnitX), qRound(units.y() * kUnitY),
                 qRound(units.width() * kUnitX), qRound(units.height() * kUnitY));
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kCaption);
    setFixedSize(qRound(kDialogUnits.width() * kUnitX), qRound(kDialogUnits.height() * kUnitY));
    auto* icon = new QLabel(this);
    const QRect iconRect = ToPixels(kIconUnits);
    icon->setGeometry(QRect(iconRect.topLeft(), QSize(32, 32)));
    icon->setPixmap(AppIconPixmap(32));
    auto* ok = new QPushButton(kOk, this);
    ok->setObjectName("ok");
    ok->setGeometry(ToPixels(kOkUnits));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
