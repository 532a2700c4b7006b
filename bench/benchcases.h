#ifndef BENCHCASES_H
#define BENCHCASES_H

// What the benchmarks share: search inputs as the form gives them, the named cases whose
// instruction counts `bench_instructions` reports, random inputs over the form's ranges, and a
// hill climb over them towards the slowest search.

#include "reducer.h"

#include <QString>

#include <functional>
#include <random>
#include <vector>

struct SearchCase {
    PowerInputs power;
    GearSearchInputs gears;
};

// Every input at the form's default but the tooth counts and modules.
SearchCase formCase(int Zmin, int Zmax, double mMin, double mMax);
void prepare(Reducer &reducer, const SearchCase &search);

// One measured call on an engine prepared with `inputs`; its count must stay within `target`
// instructions, or within `target` times the count of the case at index `targetOfLoop`.
struct BenchCase {
    QString name;
    QString description;
    SearchCase inputs;
    std::function<void(Reducer &)> run;
    qint64 before = -1; // instructions measured before the last round of search bounds; -1 unknown
    double target = -1; // -1: none
    int targetOfLoop = -1;
};
std::vector<BenchCase> benchCases();

// Random inputs over every range of the form, on the widget's own steps: each value its range's
// minimum or maximum now and then, otherwise uniform or log-uniform over the range, so that
// small values (a slow motor, a light load, tiny bores) come as often as ordinary ones.
class SweepMaker
{
public:
    explicit SweepMaker(quint64 seed) : random(seed) {}

    double value(double low, double high, int decimals);
    SearchCase next();
    // `from` with one input drawn afresh or nudged, kept on the form's ranges and steps.
    SearchCase neighbour(const SearchCase &from);
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    std::mt19937_64 random;
};

// The inputs as a line of C++ that builds them, to make a case of what a climb finds.
QString describe(const SearchCase &c);

// Climbs from random inputs, or from `start`, towards the slowest call of `what` ("search", or
// "alternativesN" for a list of N, e.g. "alternatives300"), printing each better input; timed, so
// confirm under callgrind. It keeps to a family of inputs: "every" input of the form, a ticked
// "tolerance" of 0.05 to 1 mm, or an "rpe" of 1 to 3 MPa with modules up to at least 20 mm.
int climb(const QString &what, quint64 seed, int steps, const SearchCase *start = nullptr,
          const QString &family = QStringLiteral("every"));
bool isClimbFamily(const QString &name);

#endif // BENCHCASES_H
