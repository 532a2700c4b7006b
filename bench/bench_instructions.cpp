// Instruction counts of the gear search and the alternatives on named cases, under callgrind:
// stable on a shared machine where times are not. Run without arguments, the program runs itself
// once per case under valgrind, counting only the instructions of the measured call, and prints
// each count beside its target and the count measured before the last change of the search.
//   bench_instructions            every case, a table
//   bench_instructions CASE       one case, to run under callgrind (--collect-atstart=no)
//   bench_instructions --climb WHAT SEED STEPS [FAMILY] [CASE]   a hill climb over the form
//                                 for the slowest search, conforming search or alternatives (see
//                                 climb() in benchcases.h), within a family of inputs (every,
//                                 tolerance, rpe), from random inputs or from a case's

#include "benchcases.h"
#include "callgrindcount.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>

namespace {
// The measured call: collection is switched on around it only.
void measure(const BenchCase &c)
{
    Reducer reducer;
    prepare(reducer, c.inputs);
    CALLGRIND_TOGGLE_COLLECT;
    c.run(reducer);
    CALLGRIND_TOGGLE_COLLECT;
}

// The instructions that callgrind counted in one case, or -1.
qint64 countOf(const QString &self, const QString &name)
{
    return callgrindCount(self, {name}, {QStringLiteral("--collect-atstart=no")});
}

QString millions(qint64 count)
{
    return count < 0 ? QStringLiteral("-") : QString::number(double(count) / 1e6, 'f', 2);
}

int table(const QString &self)
{
    QTextStream out(stdout);
    out << QStringLiteral("%1 %2 %3 %4  %5\n")
               .arg(QStringLiteral("case"), -34)
               .arg(QStringLiteral("M instr"), 9)
               .arg(QStringLiteral("before"), 9)
               .arg(QStringLiteral("target"), 9)
               .arg(QStringLiteral("what"));
    const std::vector<BenchCase> cases = benchCases();
    std::vector<qint64> counts;
    bool met = true;
    for (const BenchCase &c : cases) {
        const qint64 count = countOf(self, c.name);
        counts.push_back(count);
        // A target of the form "2x" is a multiple of the event-only loop's count.
        double target = c.target;
        if (c.targetOfLoop >= 0) {
            const qint64 loop = counts[std::size_t(c.targetOfLoop)];
            target = loop < 0 ? -1 : c.target * double(loop);
        }
        const bool within = target < 0 || (count >= 0 && double(count) <= target);
        met = met && within;
        out << QStringLiteral("%1 %2 %3 %4  %5%6\n")
                   .arg(c.name, -34)
                   .arg(millions(count), 9)
                   .arg(millions(c.before), 9)
                   .arg(millions(qint64(target)), 9)
                   .arg(c.description, within ? QString() : QStringLiteral("  ABOVE TARGET"));
        out.flush();
    }
    out << (met ? "every target met\n" : "a target is not met\n");
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 5 && arguments.size() <= 7 &&
        arguments[1] == QLatin1String("--climb")) {
        QStringList rest = arguments.mid(5);
        const QString family = !rest.isEmpty() && isClimbFamily(rest.front())
                                   ? rest.takeFirst()
                                   : QStringLiteral("every");
        const std::vector<BenchCase> cases = benchCases();
        const auto start = std::find_if(cases.begin(), cases.end(), [&](const BenchCase &c) {
            return rest.size() == 1 && c.name == rest.front();
        });
        if (rest.size() > 1 || (rest.size() == 1 && start == cases.end())) {
            std::fprintf(stderr, "no case %s\n", qPrintable(rest.join(QLatin1Char(' '))));
            return 1;
        }
        return climb(arguments[2], arguments[3].toULongLong(), arguments[4].toInt(),
                     start == cases.end() ? nullptr : &start->inputs, family);
    }
    if (arguments.size() == 2) {
        for (const BenchCase &c : benchCases()) {
            if (c.name == arguments[1]) {
                measure(c);
                return 0;
            }
        }
        std::fprintf(stderr, "no case %s\n", argv[1]);
        return 1;
    }
    return table(QCoreApplication::applicationFilePath());
}
