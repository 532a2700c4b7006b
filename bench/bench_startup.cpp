// The start-up of reducer-cli under callgrind: what a command line pays before it does its work.
// `--help` is start-up alone; for `--search` on the default project the search's own instructions
// (Reducer::calcGears, counted apart) are taken off, so what is compared with the target is the
// loading, the reading of the command line and of the project, and the text written.

#include "callgrindcount.h"
#include "projectfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr double targetMillions = 5;

struct StartupCase {
    const char *what;
    QStringList arguments;
    bool withoutSearch;    // take the search's own instructions off
    double beforeMillions; // when the tool loaded Qt Gui, Svg, PrintSupport and Widgets
};

qint64 count(const QStringList &arguments, const QStringList &options = {})
{
    return callgrindCount(QStringLiteral(REDUCER_CLI), arguments, options);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("default.cgp"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(defaultProject()) < 0) {
        std::fprintf(stderr, "bench_startup: cannot write the project\n");
        return 1;
    }
    file.close();

    const StartupCase cases[] = {
        {"reducer-cli --help", {QStringLiteral("--help")}, false, 8.66},
        {"reducer-cli --search, the search taken off",
         {QStringLiteral("--search"), project},
         true,
         9.05},
    };
    bool met = true;
    for (const StartupCase &c : cases) {
        const qint64 whole = count(c.arguments);
        const qint64 search =
            c.withoutSearch
                ? count(c.arguments, {QStringLiteral("--toggle-collect=Reducer::calcGears()")})
                : 0;
        if (whole < 0 || search < 0) {
            std::fprintf(stderr, "bench_startup: valgrind did not run %s\n", c.what);
            return 1;
        }
        const double millions = (whole - search) / 1e6;
        met = met && millions <= targetMillions;
        std::printf("%-44s %5.2f M instructions (before %.2f M, target %.0f M)%s\n", c.what,
                    millions, c.beforeMillions, targetMillions,
                    millions <= targetMillions ? "" : "  ABOVE TARGET");
    }
    std::printf(met ? "every target met\n" : "a target is not met\n");
    return 0;
}
