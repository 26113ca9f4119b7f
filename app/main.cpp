// The quorvane program.
#include <QApplication>

#include "app/QuorvaneApp.h"

CQuorvaneApp theApp;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return theApp.Run(QApplication::arguments());
}
