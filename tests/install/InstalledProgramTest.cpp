// The program installed into a prefix of its own and run as a user would:
// from another folder, with an empty home, on a display of its own (as
// nobody when the tests run as root, so that nothing writable hides a
// fault). The sample world is drawn, Open URL keeps its history in the
// user's data folder, and nothing is written into the desktop's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "support/EventLoop.h"
#include "support/TempDir.h"

// After Qt: the X headers define names that Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr char kNobody[] = "65534";
const QString kBuildDir = QStringLiteral(QV_OUTPUT_DIR "/..");

// Runs a program to its end; its standard output, or nothing on failure.
std::optional<QString> RunToEnd(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
    int timeoutMs = 60000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A virtual display of this test alone: no other window takes its keys.
class OwnDisplay {
  public:
    bool Start() {
        m_server.setProgram("Xvfb");
        m_server.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "+extension",
                               "GLX", "-nolisten", "tcp", "-ac"});
        m_server.start();
        if (!m_server.waitForStarted() ||
            !qvtest::waitUntil([&] { return m_server.canReadLine(); }, 20000)) {
            return false;
        }
        m_name = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
        return true;
    }
    ~OwnDisplay() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    const QString& Name() const { return m_name; }

  private:
    QProcess m_server;
    QString m_name;
};

// The distinct colours in the middle of a window of the display, where the
// main window shows its world: one while nothing is drawn there.
int ColoursOf(const QString& display, unsigned long window) {
    Display* x = XOpenDisplay(display.toLatin1().constData());
    if (x == nullptr) {
        return 0;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(x, window, &attributes);
    const int left = attributes.width / 4, top = attributes.height / 4;
    XImage* image = XGetImage(x, window, left, top, attributes.width / 2, attributes.height / 2,
                              AllPlanes, ZPixmap);
    std::set<unsigned long> colours;
    for (int y = 0; image != nullptr && y < image->height; y += 2) {
        for (int px = 0; px < image->width; px += 2) {
            colours.insert(XGetPixel(image, px, y));
        }
    }
    if (image != nullptr) {
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return static_cast<int>(colours.size());
}

// The display's picture, kept where QV_INSTALL_PICTURES names a folder.
void Keep(const QString& display, const char* name) {
    const char* folder = std::getenv("QV_INSTALL_PICTURES");
    Display* x = folder != nullptr ? XOpenDisplay(display.toLatin1().constData()) : nullptr;
    if (x == nullptr) {
        return;
    }
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    XImage* image =
        XGetImage(x, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; image != nullptr && y < image->height; ++y) {
        for (int px = 0; px < image->width; ++px) {
            picture.setPixel(px, y, static_cast<QRgb>(XGetPixel(image, px, y)));
        }
    }
    if (image != nullptr) {
        XDestroyImage(image);
        picture.save(QString(folder) + "/" + name + ".png");
    }
    XCloseDisplay(x);
}

class InstalledProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
            QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            GTEST_SKIP() << "needs xdotool and Xvfb (make test installs them)";
        }
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        chmod(root.c_str(), 0755);  // open to the user who runs the program
        prefix = root + "/prefix";
        home = root + "/home";
        elsewhere = root + "/elsewhere";
        for (const std::string& folder : {home, elsewhere}) {
            QDir().mkpath(QString::fromStdString(folder));
        }
        if (getuid() == 0) {
            ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
        }
        ASSERT_TRUE(RunToEnd("cmake",
                             {"--install", kBuildDir, "--prefix", QString::fromStdString(prefix)}));
        ASSERT_TRUE(display.Start());
    }

    // The environment of a user who just logged in: a home and a display.
    QProcessEnvironment UserEnvironment() const {
        QProcessEnvironment env;
        env.insert("HOME", QString::fromStdString(home));
        env.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
        env.insert("DISPLAY", display.Name());
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG"}) {
            if (qEnvironmentVariableIsSet(name)) {
                env.insert(name, qEnvironmentVariable(name));
            }
        }
        if (qEnvironmentVariableIsSet("LSAN_OPTIONS")) {
            env.insert("LSAN_OPTIONS", ReadableSuppressions(qEnvironmentVariable("LSAN_OPTIONS")));
        }
        return env;
    }

    // The leak checker's options with its suppressions copied where the
    // program's user can read them (the checkout may be closed to it).
    QString ReadableSuppressions(QString options) const {
        static const QRegularExpression file("suppressions=([^:]+)");
        const QRegularExpressionMatch match = file.match(options);
        if (match.hasMatch()) {
            const QString copy = dir.path() + "/lsan.supp";
            QFile::remove(copy);
            QFile::copy(match.captured(1), copy);
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            options.replace(match.capturedStart(1), match.capturedLength(1), copy);
        }
        return options;
    }

    // The installed program, as nobody when the tests run as root.
    void StartProgram(const QStringList& arguments) {
        const QString program = QString::fromStdString(prefix + "/bin/quorvane");
        program_.setProcessEnvironment(UserEnvironment());
        program_.setWorkingDirectory(QString::fromStdString(elsewhere));
        if (getuid() == 0) {
            program_.start("setpriv", QStringList{"--reuid", kNobody, "--regid", kNobody,
                                                  "--clear-groups", program} +
                                          arguments);
        } else {
            program_.start(program, arguments);
        }
        ASSERT_TRUE(program_.waitForStarted());
    }

    // xdotool on the test's display.
    std::optional<QString> XdoTool(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.Name());
        return RunToEnd("xdotool", arguments, env, 30000);
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.terminate();
            if (!program_.waitForFinished(10000)) {
                program_.kill();
                program_.waitForFinished();
            }
        }
    }

    // Under /tmp itself: the test's own temporary folder may be closed to
    // other users.
    QTemporaryDir dir{"/tmp/quorvane-install-XXXXXX"};
    std::string prefix, home, elsewhere;
    OwnDisplay display;
    QProcess program_;
};

TEST_F(InstalledProgram,
       ShowsTheSampleWorldKeepsTheHistoryInTheDataFolderAndLeavesTheDesktopAlone) {
    const std::string world = prefix + "/share/quorvane/worlds/welcome.wrl";
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(world)));
    StartProgram({QString::fromStdString(world)});

    const auto window =
        XdoTool({"search", "--sync", "--onlyvisible", "--name", "^welcome.wrl - Quorvane$"});
    ASSERT_TRUE(window) << program_.readAllStandardError().toStdString()
                        << program_.readAllStandardOutput().toStdString();
    const unsigned long id = window->section('\n', 0, 0).toULong();
    // Drawn: sky, ground, signs and shading, where an empty view is black.
    EXPECT_TRUE(qvtest::waitUntil([&] { return ColoursOf(display.Name(), id) > 200; }, 60000))
        << ColoursOf(display.Name(), id) << " colours";

    Keep(display.Name(), "installed-world");
    // File > Open Url (the third item); the dialog opens with the focus in
    // the address field, its text selected: type the address, OK.
    const QString url = "http://127.0.0.1:17480/plat/mp3.wrl";
    // A click on File opens the menu; the keys after it go to the open menu
    // (a shortcut would wait for the window to count as active).
    ASSERT_TRUE(XdoTool({"mousemove", "--window", QString::number(id), "16", "8", "click", "1"}));
    ASSERT_TRUE(XdoTool({"key", "--delay", "100", "Down", "Down", "Down", "Return"}));
    const auto dialog =
        XdoTool({"search", "--sync", "--onlyvisible", "--name", "^Open an Internet VRML Url$"});
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(XdoTool({"windowfocus", "--sync", dialog->section('\n', 0, 0)}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "20", url}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    const std::string history = home + "/.local/share/Quorvane/history.txt";
    EXPECT_TRUE(
        qvtest::waitUntil([&] { return qvtest::readFile(history) == url.toStdString(); }, 20000))
        << qvtest::readFile(history);

    // Nothing of the desktop's, nothing beside the program.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home + "/.config/mimeapps.list")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home + "/.local/share/applications")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home + "/.local/share/mime")));
    EXPECT_EQ(QDir(QString::fromStdString(prefix + "/bin"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"quorvane", "quorvane-worlds"}));
    EXPECT_TRUE(QDir(QString::fromStdString(elsewhere)).isEmpty());
}

}  // namespace
