#ifndef ASSESSMENT_H
#define ASSESSMENT_H

// One gear set assessed once: its analysis, the set shifted to one working
// centre distance, the winch by the hoist rules, the load capacity of each
// stage and the design review that judges them. The analysis window, the note,
// reducer-cli and the Variantes' review all read this one value instead of
// computing its parts again.

#include "analysis.h"
#include "designchecks.h"
#include "hoistrules.h"
#include "loadcapacity.h"
#include "profileshift.h"
#include "shaftrating.h"
#include "values.h"

#include <array>

// A stage's load capacity with the retained geometry, or why it has none: no set
// that turns (CheckReason::noGearSet), or a stage that cannot reach the working
// centre distance (CheckReason::noWorkingPressureAngle).
struct RatedStage {
    const char *notRatedReason = nullptr;
    StageRating rating;
    bool rated() const { return notRatedReason == nullptr; }
};

// The shafts, keys and bearings under the retained set's mesh forces, or why they
// are not rated: no set that turns, or a stage without a working pressure angle.
struct RatedShafts {
    const char *notRatedReason = nullptr;
    ReducerShaftRating rating;
    bool rated() const { return notRatedReason == nullptr; }
};

struct SetAssessment {
    GearSet set;
    GearSetAnalysis analysis;
    CoaxialTrain coaxial; // the set shifted to the settings' working centre distance
    WinchRating winch;
    std::array<RatedStage, 2> rating; // ISO 6336 of each stage, as cut and run
    RatedShafts shafts;               // of the set as cut and run
    DesignReview review;              // of the figures above
};

// The rating settings of one stage (0 or 1): the design's own, with its pinion's
// and wheel's; a gear whose kind, σ_Hlim or σ_FE is not given has no material.
// The daily running time of the winch's duty (not a number without one) gives
// L_h when the settings give none.
RatingSettings stageRatingSettings(const DesignSettings &settings, int stage,
                                   double dailyRunningTime);

// The shaft settings of the design: a shaft's steel from its preset or as typed (not
// given while a strength is 0), a bearing's C not given while 0.
ShaftSettings shaftRatingSettings(const DesignSettings &settings);

SetAssessment assess(const DesignBasis &basis, const GearSet &set);
// The same for a set already analysed at the settings' working centre distance, which is not
// analysed again.
SetAssessment assessAnalysed(const DesignBasis &basis, GearSetAnalysis analysis);

#endif // ASSESSMENT_H
