// quorvane-bench-history: the address bar's list dropping down over a
// history file of one 100 MB entry. Prints the time the list takes to open
// and the memory it costs, with the goals.
// Exit status: 0 when both goals are met, 1 when one is missed, 2 when the
// benchmark cannot run.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/AddressBar.h"
#include "app/CommandTable.h"
#include "app/UrlComboBox.h"
#include "view/AppSettings.h"
#include "view/CommandIds.h"

namespace {

constexpr long long kEntryBytes = 100LL * 1024 * 1024;
constexpr double kGoalSeconds = 0.5;
constexpr double kGoalMegabytes = 50.0;
constexpr int kGoalsMet = 0;
constexpr int kGoalMissed = 1;
constexpr int kCannotRun = 2;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool WriteHugeHistory(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "http://127.0.0.1:17480/";
    const std::string block(1 << 20, 'x');
    for (long long written = 0; written < kEntryBytes;
         written += static_cast<long long>(block.size())) {
        out << block;
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Vexora");
    QCoreApplication::setApplicationName("Quorvane");
    const QString bin = home.path() + "/bin";
    OpenAppSettings()->setValue(kSettingBinFolder, bin);
    QDir().mkpath(bin);
    if (!WriteHugeHistory((bin + "/history.txt").toStdString())) {
        std::fprintf(stderr, "quorvane-bench-history: cannot write the history file\n");
        return kCannotRun;
    }
    CAddressBar bar;
    if (!bar.LoadToolBar(IDR_ADDRESSBAR) || bar.UrlCombo() == nullptr) {
        std::fprintf(stderr, "quorvane-bench-history: no address bar\n");
        return kCannotRun;
    }
    bar.show();
    QCoreApplication::processEvents();
    const double before = PeakMegabytes();
    QElapsedTimer clock;
    clock.start();
    bar.UrlCombo()->showPopup();
    const int items = bar.UrlCombo()->count();
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    const double megabytes = PeakMegabytes() - before;
    bar.UrlCombo()->hidePopup();
    std::printf(
        "history list of one %lld MB entry: %.3f s to open (goal < %.1f s), "
        "%.1f MB more memory at the peak (goal < %.0f MB), %d item(s)\n",
        kEntryBytes / (1024 * 1024), seconds, kGoalSeconds, megabytes, kGoalMegabytes,
        items);
    return seconds < kGoalSeconds && megabytes < kGoalMegabytes ? kGoalsMet : kGoalMissed;
}
