#ifndef DESIGNSETTINGS_H
#define DESIGNSETTINGS_H

#include <optional>

// The designer's limits and choices that judge a gear set and the winch,
// beyond the inputs of the three tabs. Each field's default is the value a
// project that never set it reads; a project file stores only the fields that
// differ from their default.

// Duty spectrum of a hoist mechanism (light to very heavy).
enum class LoadSpectrum { NotGiven, Light, Medium, Heavy, VeryHeavy };
// Core of a 6x36 wire rope: independent wire rope core or fibre core.
enum class RopeCore { SteelCore, FibreCore };

struct DesignSettings {
    // Gear checks.
    double bendingSafetyMin = 1.0;     // SF_min: least Rpe/sigma_F
    double allowableContactStress = 0; // sigma_HP [MPa]; 0: not given
    double contactRatioMin = 1.2;      // least contact ratio epsilon_alpha
    double rimBackupMin = 1.2;         // least backup ratio m_B under the keyway

    // Profile shift to one working centre distance.
    double workingCentreDistance = 0;         // a_w [mm]; 0: the larger reference one
    std::optional<double> pinionShift1;       // x of gear 1; none: automatic split
    std::optional<double> pinionShift2;       // x of gear 3; none: automatic split
    double tipThicknessFactor = 0.25;         // least tip thickness, times the module

    // Hoist rules.
    int mechanismGroup = 0;                   // M1..M8 as 1..8; 0: not given
    double cyclesPerHour = 0;                 // N, for the group from the duty; 0: not given
    double hoursPerDay = 0;                   // T [h]
    LoadSpectrum spectrum = LoadSpectrum::NotGiven;
    RopeCore ropeCore = RopeCore::SteelCore;
    int wireGrade = 1960;                     // R_r [N/mm²]: 1770 or 1960
    double typedBreakingForce = 0;            // [kN]; 0: computed from the rope
};

#endif // DESIGNSETTINGS_H
