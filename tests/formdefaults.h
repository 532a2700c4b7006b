#ifndef FORMDEFAULTS_H
#define FORMDEFAULTS_H

#include "projectsections.h"

// The inputs of the form as it starts, for the tests and benchmarks that set
// up an engine without a window: 550 W at 1500 rpm, 100 kg with a safety of
// 1.5 over 15 m, a 4 mm cable on a drum 80 wide and 60 across; teeth 17 to
// 250, modules 0.5 to 5, rpe 250, tolerance 5 not considered, bores 14, 25, 35.
inline PowerInputs formPowerInputs()
{
    PowerInputs inputs;
    inputs.motorPwr = 550;
    inputs.motorSpeed = 1500;
    inputs.loadMass = 100;
    inputs.safetyCoef = 1.5;
    inputs.loadHeight = 15;
    inputs.cableDiam = 4;
    inputs.spoolWidth = 80;
    inputs.spoolDiam = 60;
    return inputs;
}

inline GearSearchInputs formGearSearchInputs()
{
    GearSearchInputs inputs;
    inputs.Zmin = 17;
    inputs.Zmax = 250;
    inputs.mMin = 0.5;
    inputs.mMax = 5;
    inputs.mStep = 0.5;
    inputs.rpe = 250;
    inputs.gearsAlignTolerance = 5;
    inputs.motorAxisDiam = 14;
    inputs.lsDiam = 25;
    inputs.wAxisDiam = 35;
    inputs.considerAlignTolerance = false;
    return inputs;
}

// The verification tab starts with four zeros.
inline ProjectInputValues formInputs()
{
    return {formPowerInputs(), formGearSearchInputs(), TypedGearSet()};
}

#endif // FORMDEFAULTS_H
