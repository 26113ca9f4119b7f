#include "support/StandIn.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "support/TempDir.h"

namespace qvtest {

void writeStandIn(const std::string& path, const std::string& argsFile, int sleepSeconds) {
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    QFile file(qpath);
    file.open(QIODevice::WriteOnly);
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                               argsFile + ".tmp'\nmv '" + argsFile + ".tmp' '" + argsFile +
                               "'\nsleep " + std::to_string(sleepSeconds) + "\n";
    file.write(script.data(), static_cast<qint64>(script.size()));
    file.close();
    chmod(path.c_str(), 0755);
}

std::vector<std::string> splitArguments(const std::string& bytes) {
    std::vector<std::string> args;
    std::string current;
    for (char c : bytes) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return args;
}

std::vector<std::string> readArguments(const std::string& argsFile) {
    return splitArguments(readFile(argsFile));
}

}  // namespace qvtest
