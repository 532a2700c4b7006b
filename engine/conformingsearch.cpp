#include "conformingsearch.h"

#include "assessment.h"
#include "leadingstage.h"
#include "profileshift.h"

bool conformingSet(const DesignBasis &basis, const GearSet &set)
{
    // The modules first: a set outside the series needs no review.
    if (!modulesAllowed(set, basis.settings.conformingModules))
        return false;
    // Then the checks that the review judges from the shifted train and the analysis alone (a
    // set that does not turn has every gear check unchecked). The train shifted from the set
    // alone is the review's, figure for figure, and costs a fraction of the analysis: its
    // coaxial check, two checks that fail a stage for a thin tip or a root beyond the tip,
    // rejects such a set before the analysis. A demanding rim backup, contact ratio or undercut
    // then rejects most of the rest before their load capacity is rated and every check written.
    if (gearSetTurns(set)) {
        const CoaxialTrain train = shiftedTrain(set, basis.settings);
        const double tipFactor = basis.settings.tipThicknessFactor;
        if (failsCoaxial(train.stages[0], tipFactor) || failsCoaxial(train.stages[1], tipFactor))
            return false;
        const GearSetAnalysis analysis = analyseGearSet(basis.power, basis.chain, basis.search, set,
                                                        train.workingCentreDistance);
        if (failsShiftedGeometryCheck(basis, analysis, train))
            return false;
    }
    return !failsGearCheck(assess(basis, set).review.checks);
}

QVector<Alternative> findConformingSets(const DesignBasis &basis, int count,
                                        const AlternativesProgress &progress, bool *stopped)
{
    // The leading stage's table proves some inputs to have no conforming set at all, and spares
    // the others' sets that its gears reject the shifted train and the review; its least
    // pinion and wheel spare the sweep the sets without a stage that may lead.
    const LeadingStageBound leading(basis);
    if (!leading.someSetMayConform()) {
        if (stopped)
            *stopped = false;
        return {};
    }
    return findAlternatives(
        basis.search, basis.chain, count, progress, stopped,
        [&basis, &leading](const GearSet &set) {
            return leading.mayConform(set) && conformingSet(basis, set);
        },
        leading.leastLeadingTeeth());
}
