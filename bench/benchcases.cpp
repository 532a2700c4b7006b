/*
 * Builds the inputs that the gear search is measured on and hunts for slower ones. Random cases
 * are drawn over the form's ranges from a seeded generator; a climb times them, keeps the slowest
 * and goes on from it by changing one input at a time, inside a chosen family of inputs. Inputs
 * that a climb found go into the table of named cases, which pairs them with the call to measure,
 * an earlier count and a target. A case is turned into a Reducer by its power inputs, then its
 * gear inputs, and the measured call comes after both.
 */
#include "benchcases.h"

#include "formdefaults.h"

#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
// One input of the form: its range and decimals, and where it goes.
struct FormInput {
    // Spelled as the path of the member in SearchCase, because describe() prints it as the left
    // side of an assignment.
    const char *name;
    double low;
    double high;
    // Digits after the point that the form keeps: 2 means that values lie on a grid of 0.01.
    int decimals;
    // A function without captures that returns a reference, so one row serves both to read the
    // input and to write it. It needs a case that is not const, which is why describe() works on a
    // copy.
    double &(*field)(SearchCase &);
};

// The form's ranges. The tooth counts and modules are kept in order by next() and neighbour():
// a search whose minimum is above its maximum has nothing to do.
const FormInput formRanges[] = {
    {"power.motorPwr", 0, 5000, 0, [](SearchCase &c) -> double & { return c.power.motorPwr; }},
    {"power.motorSpeed", 0, 10000, 0, [](SearchCase &c) -> double & { return c.power.motorSpeed; }},
    {"power.loadMass", 0, 100000, 1, [](SearchCase &c) -> double & { return c.power.loadMass; }},
    {"power.safetyCoef", 0, 99.99, 2, [](SearchCase &c) -> double & { return c.power.safetyCoef; }},
    {"power.loadHeight", 0, 1000, 2, [](SearchCase &c) -> double & { return c.power.loadHeight; }},
    {"power.cableDiam", 0, 100, 1, [](SearchCase &c) -> double & { return c.power.cableDiam; }},
    {"power.spoolWidth", 0, 1000, 1, [](SearchCase &c) -> double & { return c.power.spoolWidth; }},
    {"power.spoolDiam", 0, 100000, 1, [](SearchCase &c) -> double & { return c.power.spoolDiam; }},
    {"gears.mMin", 0.5, 99.99, 2, [](SearchCase &c) -> double & { return c.gears.mMin; }},
    {"gears.mMax", 0.5, 99.99, 2, [](SearchCase &c) -> double & { return c.gears.mMax; }},
    {"gears.mStep", 0, 99.99, 2, [](SearchCase &c) -> double & { return c.gears.mStep; }},
    {"gears.gearsAlignTolerance", 0, 99.99, 2,
     [](SearchCase &c) -> double & { return c.gears.gearsAlignTolerance; }},
    {"gears.motorAxisDiam", 0, 65, 2,
     [](SearchCase &c) -> double & { return c.gears.motorAxisDiam; }},
    {"gears.lsDiam", 0, 65, 2, [](SearchCase &c) -> double & { return c.gears.lsDiam; }},
    {"gears.wAxisDiam", 0, 65, 2, [](SearchCase &c) -> double & { return c.gears.wAxisDiam; }},
};
// 15 rows now. neighbour() and describe() follow the table by themselves when a row is added, but
// SweepMaker::next() names its inputs one by one and needs the new one added by hand.
constexpr int formInputCount = int(sizeof formRanges / sizeof formRanges[0]);
// Beside them, drawn on their own: Zmin, Zmax, rpe, and the box.
constexpr int otherInputs = 4;

// Swaps the limits instead of clamping one to the other, so both drawn values stay in the case.
// Equal limits are left as they are.
void putInOrder(SearchCase &c)
{
    if (c.gears.Zmin > c.gears.Zmax)
        std::swap(c.gears.Zmin, c.gears.Zmax);
    if (c.gears.mMin > c.gears.mMax)
        std::swap(c.gears.mMin, c.gears.mMax);
}

// A motor speed (whole rev/min, as the form has it) that gives about the required ratio R.
SearchCase withRatio(SearchCase c, double R)
{
    // The required ratio is the output speed over the motor speed, so the output speed is read
    // first from a throwaway engine. The formula takes it as independent of the motor speed, for
    // which 1 merely stands in during the probe.
    Reducer probe;
    c.power.motorSpeed = 1;
    probe.calcPower(c.power);
    // The output speed is in rad/s: 10.47 rad/s is about 100 rev/min, and R = 0.8 then gives a
    // motor speed of 125 rev/min. Rounding makes the ratio approximate, the more so at low speeds,
    // and the floor of 1 rev/min caps the ratio that can be reached. R must be above zero.
    c.power.motorSpeed =
        std::max(1.0, std::round(probe.getWOutputFreq() * 60 / (2 * 3.141592653589793 * R)));
    return c;
}

// Gives the member call the shape void(Reducer &) that the named cases and climb() both take for
// the call to measure.
void search(Reducer &reducer)
{
    reducer.calcGears();
}

// The floor of a search: the progress value and the events of every outer step, nothing else.
void eventsOnly(Reducer &reducer)
{
    // The callback returns at once and accepts no set. The counts of the cases run with it are the
    // unit of the targets given as a multiple of the loop in benchCases().
    reducer.calcGears([](int, const GearSearchInputs &, const PowerChain &, GearSet &,
                         const GearSearch::Accepted &) {});
}

// The main window's search with the settings' search for conforming sets, the other settings
// as given.
std::function<void(Reducer &)> conformingSearchWith(DesignSettings settings)
{
    // Overrides whatever kind the caller's settings carry. The parameter is a copy, so the
    // caller's own object keeps its kind.
    settings.searchKind = SearchKind::Conforming;
    // The settings are captured by value because the function returned outlives this call, stored
    // in a case or in climb().
    return [settings](Reducer &reducer) {
        // prepare() hands over the power and gear inputs only, so the design settings are set
        // here. Their cost is thus part of the measured call.
        reducer.setDesignSettings(settings);
        reducer.calcGears();
    };
}
// Built during static initialization, so benchCases() and climb(), which copy it, must not be
// called from the initializer of a static object in another source file.
const auto conformingSearch = conformingSearchWith({});

// Demanding settings: a rim backup of 5 tooth heights, which only large wheels on small bores
// pass, or a thick tip: one of a module, which no 20° full-depth tooth has, or one that only
// large unshifted wheels and pinions, or wheels shifted back from a small pinion, reach.
DesignSettings rimBackupOfFive()
{
    DesignSettings settings;
    settings.rimBackupMin = 5;
    return settings;
}
// The factor is the least tip thickness in modules, so the demand grows with the teeth: at 0.84, a
// module of 5 mm asks for 4.2 mm.
DesignSettings tipOf(double factor)
{
    DesignSettings settings;
    settings.tipThicknessFactor = factor;
    return settings;
}
// Case-hardened gears whose contact safety must be 3: the rating decides, set by set.
DesignSettings contactSafetyOf3()
{
    DesignSettings settings;
    // By reference, so that the settings returned carry the same material and limits on every
    // gear; a copy in the loop would leave the defaults in place.
    for (GearCapacitySettings &gear : settings.gears) {
        gear.material = GearMaterialChoice::CaseHardened;
        gear.contactLimit = 1500;
        gear.bendingEndurance = 1000;
    }
    settings.contactSafetyMin = 3;
    return settings;
}

// Captures the length of the list by value, since the function returned is called long after this
// one has ended. The list itself is dropped: only the work of making it is of interest.
std::function<void(Reducer &)> alternatives(int count)
{
    return [count](Reducer &reducer) { reducer.alternatives(count); };
}
} // namespace

// Starts from the form's defaults and replaces the limits of teeth and modules only. The limits
// are taken as given, without the ordering that next() applies, so the caller passes each minimum
// first and no larger than its maximum.
SearchCase formCase(int Zmin, int Zmax, double mMin, double mMax)
{
    SearchCase search = {formPowerInputs(), formGearSearchInputs()};
    search.gears.Zmin = Zmin;
    search.gears.Zmax = Zmax;
    search.gears.mMin = mMin;
    search.gears.mMax = mMax;
    return search;
}

// The set-up that stays out of the measurements: measure() switches collection on after it, and
// the clock in climb() starts after it. Work added here would not show in the counts or the times,
// while work moved from here into the call would.
void prepare(Reducer &reducer, const SearchCase &search)
{
    reducer.calcPower(search.power);
    reducer.actGearsInput(search.gears);
}

// Draws one input on the form's grid, favouring the places where searches behave oddly. Of ten
// equal chances one gives the lower limit, one the upper limit, four a value spread evenly over
// the logarithm and four a value spread evenly over the range. `high` must be positive and no less
// than one grid step.
double SweepMaker::value(double low, double high, int decimals)
{
    // With 2 decimals the scale is 100 and the step 0.01, the smallest value above zero that the
    // form can hold.
    const double scale = std::pow(10.0, decimals);
    const double step = 1 / scale;
    double v;
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
        v = low;
        break;
    case 1:
        v = high;
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // Many ranges start at 0, whose logarithm is minus infinity, so the logarithmic draw
        // starts one step above it.
        const double from = std::max(low, step);
        // Small values get their share this way: from 1 to 5000 half of these draws fall below
        // about 71, where an even spread would put about 1.4 % of them.
        v = std::exp(uniform(std::log(from), std::log(high)));
        break;
    }
    default:
        v = uniform(low, high);
        break;
    }
    // 12.3456 with 2 decimals becomes 1234.56, then 1235, then 12.35. The clamp comes last, so
    // that rounding cannot carry a value past a limit.
    return std::clamp(std::round(v * scale) / scale, low, high);
}

// The draws are made in a fixed order from one generator, so a seed stands for a fixed series of
// cases. Adding, removing or reordering a draw changes every case that follows for the same seed,
// and with them the inputs of the sweeps in bench_search.cpp.
SearchCase SweepMaker::next()
{
    SearchCase c;
    PowerInputs &p = c.power;
    p.motorPwr = value(0, 5000, 0);
    p.motorSpeed = value(0, 10000, 0);
    p.loadMass = value(0, 100000, 1);
    p.safetyCoef = value(0, 99.99, 2);
    p.loadHeight = value(0, 1000, 2);
    p.cableDiam = value(0, 100, 1);
    p.spoolWidth = value(0, 1000, 1);
    p.spoolDiam = value(0, 100000, 1);
    GearSearchInputs &g = c.gears;
    // With no decimals value() has already rounded to a whole number, so the conversion cuts
    // nothing off.
    g.Zmin = int(value(0, 1000, 0));
    g.Zmax = int(value(0, 1000, 0));
    g.mMin = value(0.5, 99.99, 2);
    g.mMax = value(0.5, 99.99, 2);
    g.mStep = value(0, 99.99, 2);
    g.rpe = int(value(0, 5000, 0));
    g.gearsAlignTolerance = value(0, 99.99, 2);
    g.motorAxisDiam = value(0, 65, 2);
    g.lsDiam = value(0, 65, 2);
    g.wAxisDiam = value(0, 65, 2);
    g.considerAlignTolerance = uniform(0, 1) < 0.5;
    // The limits of each pair were drawn independently, so about half of the pairs come out the
    // wrong way round.
    putInOrder(c);
    return c;
}

// One step of the climb: a copy of the case with a single input moved, chosen with equal chances
// among all of them. The result can equal the case it came from, when a nudge rounds back to the
// same value.
SearchCase SweepMaker::neighbour(const SearchCase &from)
{
    SearchCase c = from;
    // 0 to 14 pick a row of formRanges, 15 is Zmin, 16 Zmax, 17 rpe and 18 the box. A further
    // input outside the table needs otherInputs raised and a branch of its own below.
    const int which = integer(0, formInputCount + otherInputs - 1);
    // Seven steps in ten stay near the present value to refine it; the rest draw it afresh over
    // its whole range, which lets the climb leave a local maximum.
    const bool nudge = uniform(0, 1) < 0.7;
    const auto moved = [&](double v, double low, double high, int decimals) {
        if (!nudge)
            return value(low, high, decimals);
        const double scale = std::pow(10.0, decimals);
        // Between about 0.82 and 1.22, as likely to shrink the value as to enlarge it.
        const double factor = std::exp(uniform(-0.2, 0.2));
        // Up to three grid steps either way, added because the factor alone cannot move a zero or
        // a very small value. With 2 decimals, 0.02 times any factor rounds back to 0.02, while a
        // shift of three steps brings it to 0.05.
        const double shift = integer(-3, 3) / scale;
        return std::clamp(std::round((v * factor + shift) * scale) / scale, low, high);
    };
    if (which < formInputCount) {
        const FormInput &input = formRanges[which];
        // A reference into the copy, so the assignment below changes the case that is returned.
        double &v = input.field(c);
        v = moved(v, input.low, input.high, input.decimals);
    } else if (which == formInputCount) {
        c.gears.Zmin = int(moved(c.gears.Zmin, 0, 1000, 0));
    } else if (which == formInputCount + 1) {
        c.gears.Zmax = int(moved(c.gears.Zmax, 0, 1000, 0));
    } else if (which == formInputCount + 2) {
        c.gears.rpe = int(moved(c.gears.rpe, 0, 5000, 0));
    } else {
        // The box has two states, so it is flipped whether or not the step is a nudge.
        c.gears.considerAlignTolerance = !c.gears.considerAlignTolerance;
    }
    // A moved limit may pass its partner, and the swap then changes two fields: with teeth 17 to
    // 250, a Zmin moved to 400 gives 250 to 400.
    putInOrder(c);
    return c;
}

// Writes the case as a row of assignments, complete enough to rebuild it exactly.
QString describe(const SearchCase &from)
{
    // The table's accessors return references that can be written through, so they need a copy of
    // the const case.
    SearchCase c = from;
    QString text;
    QTextStream out(&text);
    // 17 significant digits bring back the same double when read again. The price is that 0.07 is
    // printed as 0.070000000000000007.
    out.setRealNumberPrecision(17);
    for (const FormInput &input : formRanges)
        out << input.name << " = " << input.field(c) << "; ";
    // These inputs are not rows of formRanges, so each is written by hand; one left out here would
    // be missing from what a climb reports.
    out << "gears.Zmin = " << c.gears.Zmin << "; gears.Zmax = " << c.gears.Zmax
        << "; gears.rpe = " << c.gears.rpe << "; gears.considerAlignTolerance = "
        << (c.gears.considerAlignTolerance ? "true" : "false") << ";";
    return text;
}

namespace {
// A family of inputs that a climb keeps to: a draw or a step that leaves it is brought back by
// drawing the inputs that left it afresh within it.
struct ClimbFamily {
    const char *name;
    // Leaves alone what already lies in the family, so applying it again changes nothing. Its
    // draws come from the climb's own generator, which keeps the series of cases tied to the seed.
    void (*keep)(SearchCase &, SweepMaker &);
};
const ClimbFamily climbFamilies[] = {
    {"every", [](SearchCase &, SweepMaker &) {}},
    // A ticked tolerance from the least that lets a set off exact alignment through to 1 mm.
    {"tolerance",
     [](SearchCase &c, SweepMaker &make) {
         // A step that unticked the box is undone here and leaves the case as it was.
         c.gears.considerAlignTolerance = true;
         double &tolerance = c.gears.gearsAlignTolerance;
         // A tolerance nudged from 0.05 to 0.04 is not pulled back to the edge but drawn anew,
         // with one chance in ten for each end of the range.
         if (!(tolerance >= 0.05 && tolerance <= 1))
             tolerance = make.value(0.05, 1, 2);
     }},
    // Pinions of 12 teeth or more, the least a gear handbook would cut without a shift.
    {"teeth12",
     [](SearchCase &c, SweepMaker &make) {
         // The ceiling of 100 on a fresh draw leaves a wide span of tooth counts above the
         // pinion's.
         if (!(c.gears.Zmin >= 12))
             c.gears.Zmin = make.integer(12, 100);
         if (!(c.gears.Zmax > c.gears.Zmin))
             c.gears.Zmax = make.integer(c.gears.Zmin + 1, 1000);
     }},
    // A weak material, 1 to 3 MPa, which only large modules carry.
    {"rpe",
     [](SearchCase &c, SweepMaker &make) {
         if (!(c.gears.rpe >= 1 && c.gears.rpe <= 3))
             c.gears.rpe = make.integer(1, 3);
         // Without large modules such a material would leave little or nothing to find, and the
         // climb would be timing searches of another kind.
         if (!(c.gears.mMax >= 20))
             c.gears.mMax = make.value(20, 99.99, 2);
         // The swap cannot undo the draw above: the larger limit, which is at least 20, ends up as
         // mMax.
         putInOrder(c);
     }},
};
} // namespace

// Lets the command line tell a family from the name of a case, and vouches for a name before
// climb() looks it up.
bool isClimbFamily(const QString &name)
{
    return std::any_of(std::begin(climbFamilies), std::end(climbFamilies),
                       [&](const ClimbFamily &f) { return name == QLatin1String(f.name); });
}

// Looks for slow inputs by timing them on this machine and prints the slowest found. `start` may
// be null, which means random starts; it is read once, at the beginning. Returns 1 when the length
// of the list is out of range, otherwise 0. A `what` that names neither the alternatives nor the
// conforming search runs the plain search.
int climb(const QString &what, quint64 seed, int steps, const SearchCase *start,
          const QString &familyName)
{
    // The result of the lookup is used without a test, so the name must be one that
    // isClimbFamily() accepts; main() passes such a name or "every".
    const ClimbFamily &family =
        *std::find_if(std::begin(climbFamilies), std::end(climbFamilies),
                      [&](const ClimbFamily &f) { return familyName == QLatin1String(f.name); });
    // "search", "conforming" (the search for conforming sets), or "alternatives" followed by the
    // length of the list, from 1 to the longest a user may ask.
    std::function<void(Reducer &)> run = search;
    const QLatin1String listed("alternatives");
    if (what.startsWith(listed)) {
        // "alternatives200" leaves "200". Text that is no number, or nothing at all, converts to 0
        // and is refused below.
        const int count = what.mid(listed.size()).toInt();
        if (count < 1 || count > maxAlternatives) {
            std::fprintf(stderr, "no list of %s alternatives\n",
                         qPrintable(what.mid(listed.size())));
            return 1;
        }
        run = alternatives(count);
    } else if (what == QLatin1String("conforming")) {
        run = conformingSearch;
    }
    // The time of a case in milliseconds, the lesser of two runs: other work on the machine can
    // only lengthen a run, so the shorter one is nearer to the true cost, and a chance delay is
    // less likely to pass for a slow input.
    const auto cost = [&](const SearchCase &c) {
        double least = 1e300;
        for (int i = 0; i < 2; ++i) {
            // A new engine for each run, so that the second does not start from what the first
            // search left behind.
            Reducer reducer;
            prepare(reducer, c);
            const auto start = std::chrono::steady_clock::now();
            run(reducer);
            const std::chrono::duration<double, std::milli> elapsed =
                std::chrono::steady_clock::now() - start;
            least = std::min(least, elapsed.count());
        }
        return least;
    };
    // One generator feeds the starts, the steps and the families. The seed does not fix the whole
    // climb, though: which cases are kept depends on measured times, so two climbs with the same
    // seed may part ways.
    SweepMaker make(seed);
    const auto drawn = [&] {
        SearchCase c = make.next();
        family.keep(c, make);
        return c;
    };
    // The slowest of a few random starts, or the given start, then one input changed at a time.
    SearchCase best = start ? *start : drawn();
    // A given start may lie outside the family; a drawn one has been through this already and is
    // not changed.
    family.keep(best, make);
    double bestCost = cost(best);
    // Up to 200 more draws compete with the first one. With a given start there are none, and the
    // climb begins from it directly.
    for (int i = 0; !start && i < 200; ++i) {
        const SearchCase c = drawn();
        const double t = cost(c);
        if (t > bestCost) {
            best = c;
            bestCost = t;
        }
    }
    QTextStream out(stdout);
    for (int step = 0; step < steps; ++step) {
        SearchCase c = make.neighbour(best);
        family.keep(c, make);
        const double t = cost(c);
        // Ties are accepted too, so the climb can drift over inputs that make no difference to the
        // time instead of staying on one point.
        if (t >= bestCost) {
            // Compared with the old best, hence before it is replaced. From 100 ms a step to 106
            // is printed and one to 104 is taken in silence; a further step to 108 is silent as
            // well, being less than 5 % above 104. Flushing each line keeps what was found if the
            // climb is stopped early.
            if (t > bestCost * 1.05)
                out << step << ": " << t << " ms: " << describe(c) << "\n" << Qt::flush;
            best = c;
            bestCost = t;
        }
    }
    // The set-up alone, without a search, is enough for the required ratio printed below.
    Reducer reducer;
    prepare(reducer, best);
    out << "slowest " << bestCost << " ms, R " << reducer.getTotalReduc() << ": " << describe(best)
        << "\n";
    return 0;
}

namespace {
// Inputs found by climb(), as it printed them.
SearchCase climbed(PowerInputs p, GearSearchInputs g)
{
    // The lists in braces at the calls are matched to fields by position, so changing the order of
    // the fields of PowerInputs or GearSearchInputs would alter these cases without a word. In
    // search.climbed1 the second list begins with Zmin 1, Zmax 1000, mMin 8.69 and mMax 99.99.
    return {p, g};
}

// The families of slow searches: a ratio near 1 with large modules and exact alignment, a large
// tolerance with a small ratio over every module, a ratio near 1000 with bores near 65 mm.
SearchCase familyA()
{
    SearchCase c = formCase(0, 1000, 13, 99.99);
    // The ratio comes last in each family, because the motor speed is worked out from the other
    // power inputs as they stand at that moment.
    return withRatio(c, 0.8);
}

SearchCase familyB()
{
    SearchCase c = formCase(17, 1000, 0.5, 99.99);
    c.gears.gearsAlignTolerance = 99.99;
    // The wide tolerance set above goes with the ticked box: it is the box that makes the search
    // consider it.
    c.gears.considerAlignTolerance = true;
    return withRatio(c, 0.07);
}

SearchCase familyC()
{
    SearchCase c = formCase(0, 1000, 0.5, 99.99);
    // The load has to be set before withRatio(), whose probe derives the output speed from it.
    c.power.loadMass = 1;
    // One grid step below 65 mm, the largest bore that the form takes.
    c.gears.motorAxisDiam = c.gears.lsDiam = c.gears.wAxisDiam = 64.99;
    return withRatio(c, 1000);
}
} // namespace

// The order of the list matters. A target given as a multiple names another case by its position,
// and the table of counts reads that case's count while it is still going through the list, so the
// case must stand earlier. Inserting a case near the top shifts these positions: they have to be
// changed with it.
std::vector<BenchCase> benchCases()
{
    // These three sets of limits are the ones that bench_search.cpp times, so its times and the
    // counts here speak of the same inputs.
    const SearchCase defaults = formCase(17, 250, 0.5, 5.0);
    const SearchCase wide = formCase(12, 400, 0.5, 10.0);
    const SearchCase upper = formCase(17, 1000, 0.5, 99.99);
    // After the inputs and the call come the count before the last change, where -1 is shown as a
    // dash, then the target, then the position of the case that the target multiplies. For
    // conforming.defaults, 10 and 3 mean ten times the count of search.defaults: at 850361
    // instructions the target would be about 8.5 million. Without a position the target is a plain
    // number of instructions.
    std::vector<BenchCase> cases = {
        {"events.defaults", "events only, form defaults", defaults, eventsOnly},
        {"events.wide", "events only, teeth 12-400, modules 0.5-10", wide, eventsOnly},
        {"events.upper", "events only, teeth 17-1000, modules 0.5-99.99", upper, eventsOnly},
        {"search.defaults", "search, form defaults", defaults, search, 850361, 2, 0},
        {"search.wide", "search, teeth 12-400, modules 0.5-10", wide, search, 1596945, 2, 1},
        {"search.upper", "search, teeth 17-1000, modules 0.5-99.99", upper, search, 5222375, 2, 2},
        {"search.familyA", "search, R 0.8, teeth 0-1000, modules 13-99.99, exact alignment",
         familyA(), search, 17201387, 30e6},
        {"search.familyB", "search, R 0.07, modules 0.5-99.99, tolerance 99.99 ticked", familyB(),
         search, 5406752, 30e6},
        {"search.familyC", "search, R 1000, modules 0.5-99.99, bores 64.99", familyC(), search,
         94959965, 30e6},
        {"search.climbed1", "search, slowest of a climb: R 0.18, modules 8.69-99.99",
         climbed({5000, 4479, 4.8, 0.03, 0.64, 31.3, 641.3, 76611.6},
                 {1, 1000, 8.69, 99.99, 99.99, 4, 0.07, 0.01, 31.34, 38.02, false}),
         search, 27898479, 30e6},
        {"search.climbed2", "search, slowest of a climb: R 0.16, modules 15.88-99.99",
         climbed({2543, 50, 26133.5, 0.86, 214.84, 1, 440.9, 0},
                 {2, 637, 15.88, 99.99, 0.02, 2709, 0, 14.44, 15.63, 28.16, false}),
         search, 27455608, 30e6},
        {"search.climbed3", "search, slowest of a climb: R 12.8, modules 18.78-99.99",
         climbed({1310, 4209, 21393, 0.02, 0.02, 0.1, 1000, 0},
                 {3, 683, 18.78, 99.99, 98.3, 5000, 45.15, 52.59, 0.05, 20.59, false}),
         search, 28453968, 30e6},
        {"search.climbed4", "search, slowest of a climb: R 12.4, modules 0.5-99.99",
         climbed({5000, 865, 8.3, 1.5, 15, 4.5, 940.7, 61.1},
                 {12, 1000, 0.5, 99.99, 0.44, 4627, 99.99, 14, 25, 4.85, false}),
         search, 45594576, 30e6},
        {"search.climbed5", "search, slowest of a climb: R 6.4, modules 0.54-99.99",
         climbed({599, 939, 74.4, 0.23, 10.11, 3.4, 873.1, 0},
                 {12, 1000, 0.54, 99.99, 0.5, 244, 99.44, 14, 25, 36.5, false}),
         search, 48416628, 30e6},
        {"search.climbed6", "search, slowest of a climb: R 55.6, modules 0.67-99.99",
         climbed({5000, 11, 131.6, 99.28, 0.67, 0.6, 226.6, 0.5},
                 {2, 1000, 0.67, 99.99, 1.34, 3, 51.4, 65, 5.43, 48.35, false}),
         search, 34239171, 30e6},
        {"search.climbed7", "search, slowest of a climb: R 246, tolerance 99.99 ticked",
         climbed({5000, 12, 27.2, 99.28, 0.65, 0.6, 184.4, 0.5},
                 {2, 1000, 0.66, 99.99, 1.29, 3, 99.99, 65, 5.43, 0.08, true}),
         search, 30260027, 30e6},
        {"search.climbed8", "search, slowest of a climb: R 0.052, tolerance 98.74 ticked",
         climbed({1269, 5360, 4, 0.02, 479.33, 80.7, 256.1, 100000},
                 {0, 1000, 0.5, 99.99, 0.18, 5000, 98.74, 39.09, 14.86, 20.32, true}),
         search, 153214543, 30e6},
        {"search.climbed9", "search, slowest of a climb: R 0.098, tolerance 99.99 ticked",
         climbed({2930, 7610, 4.4, 32.52, 0, 47.7, 217, 0.4},
                 {0, 1000, 0.5, 99.99, 0, 3728, 99.99, 28.17, 42.71, 4.6, true}),
         search, 139123890, 30e6},
        {"search.climbed10", "search, slowest of a climb: R 1.66, tolerance 0.01 ticked",
         climbed({2630, 7610, 4.4, 63.81, 0, 1, 217, 0.3},
                 {2, 1000, 0.83, 99.99, 0.05, 586, 0.01, 28.75, 26.37, 4.84, true}),
         search, 76948715, 30e6},
        {"search.climbed11", "search, slowest of a climb: R 0.74, modules 8.78-96.19",
         climbed({1514, 42, 31.3, 36.37, 0.94, 56.3, 886.4, 18.6},
                 {2, 1000, 8.78, 96.19, 45.03, 958, 0.2, 60.49, 3.88, 0.03, false}),
         search, 30592985, 30e6},
        {"search.climbed12",
         "search, slowest of a climb: R 0.069, modules 5.89-99.99, tolerance 0.54",
         climbed({5000, 3275, 35.9, 0.15, 164.1, 0, 111, 7210.7},
                 {1, 1000, 5.89, 99.99, 0.14, 2348, 0.54, 65, 0.35, 4.08, true}),
         search, 31178034, 30e6},
        {"search.tolerance008", "search, R 1.02, tolerance 0.08 ticked, bores 64.71/38.63/18.73",
         climbed({4893, 2866, 0.2, 93.29, 651.14, 0.3, 3, 0},
                 {0, 1000, 0.5, 99.99, 1.29, 5000, 0.08, 64.71, 38.63, 18.73, true}),
         search, 59400633, 30e6},
        {"search.tolerance1", "search, the same inputs, tolerance 1 ticked",
         climbed({4893, 2866, 0.2, 93.29, 651.14, 0.3, 3, 0},
                 {0, 1000, 0.5, 99.99, 1.29, 5000, 1, 64.71, 38.63, 18.73, true}),
         search, 53051828, 30e6},
        {"alternatives200.rpe1", "alternatives N = 200, slowest of a climb: R 87, rpe 1",
         climbed({5000, 1, 3077.4, 0.26, 0.27, 41.8, 32.6, 0.3},
                 {39, 1000, 0.79, 99.99, 0.18, 1, 1.2, 9.21, 0.44, 3.2, false}),
         alternatives(200), 416137941, 100e6},
        {"alternatives1000.rpe1", "alternatives N = 1000, slowest of a climb: R 69, rpe 1",
         climbed({5000, 1, 3543.3, 0.25, 0.31, 47.8, 40.5, 0.1},
                 {43, 874, 0.77, 99.99, 0, 1, 6.76, 9.18, 1.4, 43.26, false}),
         alternatives(1000), 531033280, 250e6},
        {"alternatives200.climbed", "alternatives N = 200, slowest of a climb: R 3.4e-5",
         climbed({1269, 3796, 22.3, 71.42, 372.75, 14.6, 0.9, 1548.3},
                 {4, 926, 1.13, 99.99, 0.24, 83, 0.54, 12.15, 3.67, 0.01, false}),
         alternatives(200), 537745377, 100e6},
        {"alternatives1000.climbed", "alternatives N = 1000, the same inputs",
         climbed({1269, 3796, 22.3, 71.42, 372.75, 14.6, 0.9, 1548.3},
                 {4, 926, 1.13, 99.99, 0.24, 83, 0.54, 12.15, 3.67, 0.01, false}),
         alternatives(1000), 679264331, 250e6},
        {"alternatives1000.climbed2", "alternatives N = 1000, slowest of a climb: R 5.8e5",
         climbed({112, 189, 0.6, 0.01, 0, 0, 874.3, 0.3},
                 {2, 1000, 5.2, 99.99, 2.96, 265, 0, 60.43, 0.71, 65, true}),
         alternatives(1000), 427429491, 250e6},
        {"alternatives200.climbed2", "alternatives N = 200, the same inputs",
         climbed({112, 189, 0.6, 0.01, 0, 0, 874.3, 0.3},
                 {2, 1000, 5.2, 99.99, 2.96, 265, 0, 60.43, 0.71, 65, true}),
         alternatives(200), 133125605, 100e6},
        {"alternatives200.climbed3", "alternatives N = 200, slowest of a climb: R 3.7e-5",
         climbed({1290, 3796, 22.3, 71.42, 340.62, 14.6, 0.9, 1527.2},
                 {4, 1000, 3.64, 99.99, 6.89, 67, 84.37, 10.51, 3.13, 0.01, false}),
         alternatives(200), 584910162, 100e6},
        {"alternatives1000.climbed4", "alternatives N = 1000, slowest of a climb: R 242",
         climbed({5000, 7, 0.1, 50.68, 1000, 29.2, 1000, 0.4},
                 {0, 429, 7.24, 93.62, 99.99, 3, 89.27, 0.02, 0.03, 40, false}),
         alternatives(1000), 612846735, 250e6},
        {"alternatives200.climbed5", "alternatives N = 200, slowest of a climb: R 1.8e-3",
         climbed({4254, 9441, 0.3, 64.27, 873.85, 38.1, 3.8, 8369.4},
                 {0, 529, 0.65, 90.01, 0.01, 3, 1.04, 55.08, 0, 61.65, false}),
         alternatives(200), 219535817, 100e6},
        {"alternatives1000.climbed6",
         "alternatives N = 1000, slowest of a climb: R 5.0e4, teeth 369-373",
         climbed({5000, 15, 12.5, 0.04, 55.69, 1, 134.6, 0.5},
                 {369, 374, 1.19, 85.95, 0.03, 2444, 0, 3.96, 61.27, 0.05, false}),
         alternatives(1000), 284499904, 250e6},
        {"alternatives200.climbed7", "alternatives N = 200, slowest of a climb: R 8.9, teeth 1-5",
         climbed({1103, 922, 135.7, 0.1, 21.76, 0, 99.1, 17.5},
                 {1, 6, 4.12, 93.56, 0.08, 3463, 0.07, 0, 34.5, 25.2, true}),
         alternatives(200), 107838473, 100e6},
        {"alternatives1000.climbed8",
         "alternatives N = 1000, slowest of a climb: R 5.6e5, teeth 369-373",
         climbed({5000, 15, 0.8, 0.04, 55.69, 1.4, 134.6, 0.6},
                 {369, 374, 1.37, 71.2, 15.27, 10, 0.01, 24.35, 60.95, 65, false}),
         alternatives(1000), 524199978, 250e6},
        {"alternatives200.climbed9", "alternatives N = 200, slowest of a climb: R 1.9, rpe 28",
         climbed({3984, 3, 6.1, 3.76, 0.08, 31.7, 930.3, 52532.9},
                 {0, 905, 0.66, 99.99, 21.05, 28, 0.01, 36.91, 37.23, 1.61, false}),
         alternatives(200), 153147963, 100e6},
        {"alternatives1000.climbed10",
         "alternatives N = 1000, slowest of a climb: R 5.6e5, teeth 369-373, modules 1.24-99.99",
         climbed({5000, 15, 0.8, 0.04, 60.73, 1.4, 134.6, 0.6},
                 {369, 374, 1.24, 99.99, 13.3, 10, 0.01, 0.03, 55.07, 65, false}),
         alternatives(1000), 486288373, 250e6},
        {"alternatives1000.climbed11",
         "alternatives N = 1000, slowest of a climb: R 5.6e5, teeth 0-368, modules 12.72-99.99",
         climbed({5000, 15, 0.8, 0.04, 57.51, 1.4, 134.1, 0.6},
                 {0, 369, 12.72, 99.99, 0.01, 10, 0.01, 0.03, 44.76, 54.94, false}),
         alternatives(1000), -1, 250e6},
        {"alternatives200.climbed12",
         "alternatives N = 200, slowest of a climb: R 0.92, teeth 0-9, modules 4.82-99.99",
         climbed({990, 7974, 135.7, 0.1, 21.76, 0, 102.8, 17.5},
                 {0, 10, 4.82, 99.99, 0.16, 32, 0.07, 0, 45.51, 30.13, false}),
         alternatives(200), -1, 100e6},
        {"alternatives200.climbed13",
         "alternatives N = 200, slowest of a climb: R 0.90, teeth 0-7, tolerance 0.04 ticked",
         climbed({990, 7546, 144, 0.1, 0.02, 0.2, 102.8, 17.5},
                 {0, 8, 4.82, 98.33, 13.78, 3595, 0.04, 48.71, 48.39, 30.13, true}),
         alternatives(200), -1, 100e6},
        {"alternatives200.climbed14",
         "alternatives N = 200, slowest of a climb: R 0.90, teeth 0-7, modules 3.17-98.33",
         climbed({990, 7546, 144, 0.1, 0.02, 0.2, 1.8, 17.5},
                 {0, 8, 3.17, 98.33, 13.78, 3595, 0.02, 48.71, 48.39, 30.13, false}),
         alternatives(200), -1, 100e6},
        {"alternatives200.climbed15",
         "alternatives N = 200, slowest of a climb: R 0.90, teeth 3-7, 49 alternatives in all",
         climbed({990, 7546, 144, 0.1, 0, 0.2, 1.6, 17.5},
                 {3, 8, 3.17, 98.33, 13.78, 3595, 0.02, 48.71, 40.26, 30.13, false}),
         alternatives(200), -1, 100e6},
        {"alternatives200.climbed16",
         "alternatives N = 200, slowest of a climb: R 2.1e-5, modules 13.85-79.11, rpe 5000",
         climbed({3692, 5767, 79647.1, 0.03, 0.47, 0, 9.5, 22246.5},
                 {0, 1000, 13.85, 79.11, 74.51, 5000, 0.24, 36.3, 52.88, 39.09, false}),
         alternatives(200), 113332573, 100e6},
        {"alternatives1000.jump",
         "alternatives N = 1000, a list a quarter full after two sweeps: R 1.2, modules "
         "63.64-71.15",
         climbed({3583, 6975, 2.3, 0.05, 201.06, 47.4, 710.6, 28570},
                 {0, 900, 63.64, 71.15, 2.5, 33, 12.9, 11.49, 1.8, 3.2, true}),
         alternatives(1000), 62726263, 250e6},
        {"alternatives200.defaults", "alternatives N = 200, form defaults", defaults,
         alternatives(200), 1273058, 100e6},
        {"alternatives1000.defaults", "alternatives N = 1000, form defaults", defaults,
         alternatives(1000), 7305032, 250e6},
        {"alternatives200.upper", "alternatives N = 200, upper limits", upper, alternatives(200),
         4514725, 100e6},
        {"alternatives1000.upper", "alternatives N = 1000, upper limits", upper, alternatives(1000),
         18537985, 250e6},
        // Ten times the search of the criteria on the same inputs, case 3.
        {"conforming.defaults", "conforming search, form defaults", defaults, conformingSearch, -1,
         10, 3},
        {"conforming.wide", "conforming search, teeth 12-400, modules 0.5-10", wide,
         conformingSearch, -1, 300e6},
        {"conforming.upper", "conforming search, teeth 17-1000, modules 0.5-99.99", upper,
         conformingSearch, -1, 300e6},
        {"conforming.familyC", "conforming search, R 1000, modules 0.5-99.99, bores 64.99",
         familyC(), conformingSearch, -1, 300e6},
        {"conforming.defaultsRim5", "conforming search, form defaults, m_B min 5", defaults,
         conformingSearchWith(rimBackupOfFive()), -1, 300e6},
        {"conforming.wideRim5", "conforming search, teeth 12-400, modules 0.5-10, m_B min 5", wide,
         conformingSearchWith(rimBackupOfFive()), -1, 300e6},
        {"conforming.wideTip", "conforming search, teeth 12-400, modules 0.5-10, tip 1·m: none",
         wide, conformingSearchWith(tipOf(1)), -1, 300e6},
        {"conforming.wideTip084",
         "conforming search, teeth 12-400, modules 0.5-10, tip 0.84·m: only shifted wheels", wide,
         conformingSearchWith(tipOf(0.84)), -1, 300e6},
        {"conforming.wideTip083", "conforming search, teeth 12-400, modules 0.5-10, tip 0.83·m",
         wide, conformingSearchWith(tipOf(0.83)), -1, 300e6},
        {"conforming.upperTip", "conforming search, teeth 17-1000, modules 0.5-99.99, tip 1·m",
         upper, conformingSearchWith(tipOf(1)), -1, 300e6},
        {"conforming.defaultsContactSafety",
         "conforming search, form defaults, case-hardened, S_H min 3", defaults,
         conformingSearchWith(contactSafetyOf3()), -1, 300e6},
        {"conforming.upperRim5", "conforming search, teeth 17-1000, modules 0.5-99.99, m_B min 5",
         upper, conformingSearchWith(rimBackupOfFive()), -1, 300e6},
        {"conforming.climbed8", "conforming search, R 0.052, tolerance 98.74 ticked",
         climbed({1269, 5360, 4, 0.02, 479.33, 80.7, 256.1, 100000},
                 {0, 1000, 0.5, 99.99, 0.18, 5000, 98.74, 39.09, 14.86, 20.32, true}),
         conformingSearch, -1, 300e6},
        // Found by the climb over the form's inputs for the conforming search: pinions from one
        // tooth, which no conforming set has, over a wide domain that none of them leaves.
        {"conforming.climbedSmallPinions",
         "conforming search, teeth 0-944, modules 28.98-73.38, drum 24946.4: none",
         climbed({322, 2054, 1.5, 87.39, 18.63, 0.1, 68, 24946.4},
                 {0, 944, 28.98, 73.38, 1.53, 1802, 0.04, 0.01, 3.02, 24.82, false}),
         conformingSearch, -1, 300e6},
        // Found by the climb over the form's inputs for the conforming search: pinions of 100
        // teeth or more, every set of which a weak material fails in bending on all four gears.
        {"conforming.climbedBending",
         "conforming search, teeth 100-1000, modules 0.56-99.99, rpe 355: bending fails",
         climbed({5000, 11, 131.6, 99.28, 0.61, 0.6, 264.1, 0.5},
                 {100, 1000, 0.56, 99.99, 1.34, 355, 51.4, 65, 65, 54.88, true}),
         conformingSearch, -1, 300e6},
    };
    // Returned by value, so each caller owns its list. A climb that starts from a named case is
    // given a pointer into that list, which therefore has to outlive the call of climb().
    return cases;
}
