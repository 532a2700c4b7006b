/*
 * Turns the gear torques of a two-stage reducer into strength ratings for its three shafts, their
 * keys and their bearings. Control runs from rateShafts, which computes both meshes first because
 * the middle shaft carries loads from each. For one shaft at a time it then finds seat positions,
 * support reactions and bending moments, and from these the safeties, key stresses and bearing
 * lives. The order matters, since a moment needs the first support's reaction and a reaction needs
 * every load on its shaft. The functions share no mutable state, and a missing input travels on as
 * an unknown Rated with its reason while the other results are still filled.
 */
#include "shaftrating.h"

#include "units.h"

#include <algorithm>
#include <cmath>

namespace {
using units::pi;

using rated::from;
using rated::known;
using rated::unknown;

Rated strengthOf(const std::optional<ShaftMaterial> &material, double ShaftMaterial::*strength)
{
    // The member pointer lets one helper serve both yield and ultimate strength, with the same
    // reason when the material is absent.
    return material ? known((*material).*strength) : unknown(ShaftReason::materialNotGiven);
}

Rated fromOptional(const std::optional<double> &typed, const char *reason)
{
    return typed ? known(*typed) : unknown(reason);
}

// π·d³ [mm³], the common divisor of the section's stresses.
double cubeSection(double diameter)
{
    return pi * diameter * diameter * diameter;
}

// The yield strength the key is held to: the weaker of the shaft's and the key's
// steel, among those given.
Rated keyYieldStrength(const std::optional<ShaftMaterial> &shaft, const std::optional<double> &key)
{
    // With a shaft at 350 and a key at 300 the result is 300. If only one is given, that one is
    // used without a warning that the other is absent.
    if (shaft && key)
        return known(std::min(shaft->yieldStrength, *key));
    if (key)
        return known(*key);
    return strengthOf(shaft, &ShaftMaterial::yieldStrength);
}

Rated requiredLifeOf(const ShaftSettings &settings, const std::optional<double> &dailyRunningTime)
{
    // A typed life wins over one derived from the daily running time.
    if (settings.requiredBearingLife)
        return known(*settings.requiredBearingLife);
    if (dailyRunningTime)
        return known(lifeHoursOfDailyRunningTime(*dailyRunningTime));
    return unknown(ShaftReason::lifeNotGiven);
}

BearingRating rateBearing(const BearingInputs &bearing, double radialLoad, double speed)
{
    BearingRating r;
    r.radialLoad = radialLoad;
    r.dynamicRating = fromOptional(bearing.dynamicRating, ShaftReason::ratingNotGiven);
    // The lambda dereferences the optional, so it relies on running only when dynamicRating is
    // known. The hours below chain on revolutions in the same way and so inherit an absent rating.
    r.revolutions = from({r.dynamicRating}, [&] {
        return basicRatingLife(*bearing.dynamicRating, radialLoad, bearing.kind);
    });
    r.lifeHours =
        from({r.revolutions}, [&] { return ratingLifeHours(r.revolutions.value, speed); });
    return r;
}
} // namespace

MeshForces meshForces(const MeshInputs &mesh)
{
    MeshForces f;
    // Force is torque over the pitch radius, hence the 2 with a diameter. 50 N·m on a 50 mm pitch
    // diameter gives 2 · 1000 · 50 / 50 = 2000 N.
    f.tangential = 2 * units::nmmPerNm * mesh.drivingTorque / mesh.workingPitchDiam;
    f.radial = f.tangential * std::tan(mesh.workingPressureAngle);
    return f;
}

int shaftOfGear(int gear)
{
    // Gears are indexed from 0, so pinion 1 and wheel 4 of the later comment are indices 0 and 3.
    // The middle shaft holds indices 1 and 2. The index is not checked.
    static constexpr std::array<int, gearCount> shafts = {0, 1, 1, 2};
    return shafts[gear];
}

int stageOfGear(int gear)
{
    return gear < 2 ? 0 : 1;
}

double shaftSpan(int shaft, const std::array<double, 2> &faceWidths, const ShaftSettings &settings)
{
    if (settings.spans[shaft])
        return *settings.spans[shaft];
    // One gap goes at each end and between neighbouring gears. Face widths 20 and 30 with a gap of
    // 10 give spans of 40, 80 and 50 mm.
    const double c = settings.gap;
    switch (shaft) {
    case 0:
        return faceWidths[0] + 2 * c;
    case 1:
        return faceWidths[0] + faceWidths[1] + 3 * c;
    default:
        return faceWidths[1] + 2 * c;
    }
}

double seatPosition(int gear, const std::array<double, 2> &faceWidths,
                    const ShaftSettings &settings)
{
    // A typed position is returned as it is. Otherwise the middle shaft's seats come from face
    // widths and gap alone, even when its span is typed, while the outer shafts' seats follow the
    // typed span. Widths 20 and 30 with gap 10 put the middle seats at 20 and 55 mm.
    if (settings.positions[gear])
        return *settings.positions[gear];
    const double c = settings.gap;
    switch (gear) {
    case 1:
        return c + faceWidths[0] / 2;
    case 2:
        return 2 * c + faceWidths[0] + faceWidths[1] / 2;
    default: // pinion 1 and wheel 4 sit in the middle of their shafts
        return shaftSpan(shaftOfGear(gear), faceWidths, settings) / 2;
    }
}

std::vector<SeatLoad> shaftLoads(int shaft, const std::array<MeshForces, 2> &meshes,
                                 const std::array<double, 2> &seatPositions)
{
    const MeshForces &first = meshes[0];
    const MeshForces &second = meshes[1];
    switch (shaft) {
    case 0:
        return {{seatPositions[0], first.radial, first.tangential}};
    case 1:
        // The middle shaft is driven at one mesh and drives at the other, so its tangential loads
        // oppose each other and partly cancel. Dropping the minus would change its reactions and
        // moments. On the outer shafts a single load makes the sign irrelevant to the resultants.
        return {{seatPositions[0], first.radial, first.tangential},
                {seatPositions[1], second.radial, -second.tangential}};
    default:
        return {{seatPositions[0], second.radial, second.tangential}};
    }
}

std::array<SupportReaction, 2> supportReactions(const std::vector<SeatLoad> &loads, double span)
{
    std::array<SupportReaction, 2> r{};
    for (const SeatLoad &load : loads) {
        // Lever rule, with positions measured from the first support. A 1000 N load at 20 mm on an
        // 80 mm span puts 250 N on the second support and 750 N on the first.
        const double towardsSecond = load.position / span;
        r[1].centresPlane += load.centresPlane * towardsSecond;
        r[1].tangentialPlane += load.tangentialPlane * towardsSecond;
        r[0].centresPlane += load.centresPlane * (1 - towardsSecond);
        r[0].tangentialPlane += load.tangentialPlane * (1 - towardsSecond);
    }
    // The planes are perpendicular, so they are combined only after all loads are summed. Adding
    // resultants load by load would lose the cancelling between opposed loads.
    for (SupportReaction &reaction : r)
        reaction.resultant = std::hypot(reaction.centresPlane, reaction.tangentialPlane);
    return r;
}

double bendingMomentAt(const std::vector<SeatLoad> &loads, const SupportReaction &first,
                       double position)
{
    // Sums moments to the left of the section: the first reaction times its arm, less each load
    // already passed. A load exactly at the section has no arm and is skipped. The second reaction
    // is not in the sum, so position must lie within the span. 750 N at 20 mm gives 15 N·m.
    double centres = first.centresPlane * position;
    double tangential = first.tangentialPlane * position;
    for (const SeatLoad &load : loads) {
        if (load.position < position) {
            centres -= load.centresPlane * (position - load.position);
            tangential -= load.tangentialPlane * (position - load.position);
        }
    }
    return std::hypot(centres, tangential) / units::nmmPerNm;
}

double surfaceFactor(double ultimateStrength)
{
    return 4.51 * std::pow(ultimateStrength, -0.265);
}

Rated sizeFactor(double diameter)
{
    // The two fits nearly meet at 51 mm, about 0.816 against 0.815. Outside 2.79 to 254 mm there
    // is no factor, so the endurance limit becomes unknown too.
    if (diameter >= 2.79 && diameter <= 51)
        return known(std::pow(diameter / 7.62, -0.107));
    if (diameter > 51 && diameter <= 254)
        return known(1.51 * std::pow(diameter, -0.157));
    return unknown(ShaftReason::diameterOutsideSizeRange);
}

double rotatingBeamEndurance(double ultimateStrength)
{
    // Half the ultimate strength up to 1400 MPa, then flat at 700, so stronger steel gains nothing
    // here.
    return ultimateStrength <= 1400 ? 0.5 * ultimateStrength : 700;
}

EnduranceLimit enduranceLimit(const std::optional<ShaftMaterial> &material, double diameter,
                              double reliabilityFactor)
{
    EnduranceLimit e;
    const Rated ultimate = strengthOf(material, &ShaftMaterial::ultimateStrength);
    e.surfaceFactor = from({ultimate}, [&] { return surfaceFactor(ultimate.value); });
    e.sizeFactor = sizeFactor(diameter);
    e.reliabilityFactor = reliabilityFactor;
    // Ultimate strength is read here without being listed, because surfaceFactor is known only
    // when it is. For 600 MPa, 30 mm and a reliability factor of 1, the limit is about 0.83 · 0.86
    // · 300 = 214 MPa.
    e.limit = from({e.surfaceFactor, e.sizeFactor}, [&] {
        return e.surfaceFactor.value * e.sizeFactor.value * reliabilityFactor *
               rotatingBeamEndurance(ultimate.value);
    });
    return e;
}

double alternatingStress(const SeatSection &seat, const NotchFactors &notch)
{
    // Bending alternates because a turning shaft carries each fibre from tension to compression
    // under a fixed load.
    return 32 * notch.bending * seat.bendingMoment * units::nmmPerNm / cubeSection(seat.diameter);
}

double meanStress(const SeatSection &seat, const NotchFactors &notch)
{
    // Torque is taken as steady, so it gives only mean stress. The root of 3 converts shear to its
    // von Mises equivalent, which lets it be combined with the bending stress.
    return std::sqrt(3.0) * 16 * notch.torsion * seat.torque * units::nmmPerNm /
           cubeSection(seat.diameter);
}

double fatigueSafety(const SeatSection &seat, const NotchFactors &notch, double enduranceLimit,
                     double ultimateStrength)
{
    // Goodman line: the two stress shares add up and their inverse is the safety. Shares of 0.3
    // and 0.2 give 2.
    return 1 / (alternatingStress(seat, notch) / enduranceLimit +
                meanStress(seat, notch) / ultimateStrength);
}

double maxVonMisesStress(const SeatSection &seat, const NotchFactors &notch)
{
    return std::hypot(alternatingStress(seat, notch), meanStress(seat, notch));
}

double yieldSafety(const SeatSection &seat, const NotchFactors &notch, double yieldStrength)
{
    return yieldStrength / maxVonMisesStress(seat, notch);
}

KeyRating rateKey(double bore, double hubWidth, double torque, const Rated &yieldStrength,
                  const ShaftSettings &settings)
{
    KeyRating r;
    const std::optional<ParallelKey> key = standardParallelKey(bore);
    if (!key) {
        const Rated outside = unknown(ShaftReason::boreOutsideKeyTable);
        // The entries follow the member order, so a member added to KeyRating needs a matching
        // entry here. The allowables are marked unknown as well, though they do not depend on the
        // key's size.
        r = {outside, outside, outside, outside, outside, outside, outside, outside, outside};
        return r;
    }
    r.width = known(key->width);
    r.height = known(key->height);
    r.shaftDepth = known(key->shaftDepth);
    r.hubDepth = known(key->hubDepth);
    r.length = known(hubWidth - key->width);
    // The key is one width shorter than the hub, and another width is taken off for its rounded
    // ends. A 40 mm hub with a 10 mm key gives a length of 30 and a flank of 20. A hub no wider
    // than two key widths leaves no flank, so pressure and shear are unknown.
    const double bearingLength = r.length.value - key->width;
    const Rated straightFlank =
        bearingLength > 0 ? known(bearingLength) : unknown(ShaftReason::keyNotLongerThanWidth);
    const double force = 2 * units::nmmPerNm * torque / bore; // at the shaft's surface [N]
    r.pressure = from({straightFlank}, [&] {
        // Only the height standing above the shaft bears on the hub. With 5000 N, height 8, depth
        // 5 and a flank of 20, the pressure is 5000 / (3 · 20), about 83 MPa.
        return force / ((key->height - key->shaftDepth) * straightFlank.value);
    });
    r.shear = from({straightFlank}, [&] { return force / (key->width * straightFlank.value); });
    const double n = settings.minYieldSafety;
    // A typed pressure is used as given, not divided by the safety, and needs no yield strength.
    r.allowablePressure = settings.allowableKeyPressure
                              ? known(*settings.allowableKeyPressure)
                              : from({yieldStrength}, [&] { return yieldStrength.value / n; });
    // 0.577 is one over the root of 3, the von Mises ratio of shear to tensile yield.
    r.allowableShear = from({yieldStrength}, [&] { return 0.577 * yieldStrength.value / n; });
    return r;
}

double basicRatingLife(double dynamicRating, double load, BearingKind kind)
{
    // At twice the load, a rating gives 8 million revolutions for a ball bearing and about 10
    // million for the other kind.
    const double exponent = kind == BearingKind::Ball ? 3.0 : 10.0 / 3.0;
    return std::pow(dynamicRating / load, exponent) * 1e6;
}

double ratingLifeHours(double revolutions, double speed)
{
    // Speed is in revolutions per minute: a million revolutions at 1000 last about 16.7 hours.
    return revolutions / (60 * speed);
}

ReducerShaftRating rateShafts(const ReducerShaftInputs &inputs, const ShaftSettings &settings)
{
    ReducerShaftRating r;
    for (int stage = 0; stage < 2; ++stage)
        r.meshes[stage] = meshForces(inputs.meshes[stage]);
    r.requiredBearingLife = requiredLifeOf(settings, inputs.dailyRunningTime);

    for (int s = 0; s < shaftCount; ++s) {
        ShaftRating &shaft = r.shafts[s];
        const ShaftDuty &duty = inputs.shafts[s];
        const std::optional<ShaftMaterial> &material = settings.materials[s];
        shaft.span = shaftSpan(s, inputs.faceWidths, settings);
        shaft.endurance = enduranceLimit(material, duty.diameter, settings.reliabilityFactor);

        std::array<double, 2> positions{};
        std::vector<int> gears;
        for (int g = 0; g < gearCount; ++g) {
            if (shaftOfGear(g) == s) {
                // The current size of gears is the slot index, so the position must be stored
                // before the push. Slots follow gear order, which is how shaftLoads pairs them
                // with the meshes.
                positions[gears.size()] = seatPosition(g, inputs.faceWidths, settings);
                gears.push_back(g);
            }
        }
        const std::vector<SeatLoad> loads = shaftLoads(s, r.meshes, positions);
        shaft.reactions = supportReactions(loads, shaft.span);

        const Rated ultimate = strengthOf(material, &ShaftMaterial::ultimateStrength);
        const Rated yield = strengthOf(material, &ShaftMaterial::yieldStrength);
        for (std::size_t i = 0; i < gears.size(); ++i) {
            SeatRating seat;
            seat.gear = gears[i];
            seat.position = positions[i];
            seat.bendingMoment = bendingMomentAt(loads, shaft.reactions[0], seat.position);
            seat.torque = duty.torque;
            const SeatSection section = {duty.diameter, seat.bendingMoment, seat.torque};
            seat.fatigueSafety = from({shaft.endurance.limit, ultimate}, [&] {
                return fatigueSafety(section, settings.keyseat, shaft.endurance.limit.value,
                                     ultimate.value);
            });
            seat.yieldSafety =
                from({yield}, [&] { return yieldSafety(section, settings.keyseat, yield.value); });
            shaft.seats.push_back(seat);

            // Keys are indexed by gear, not by shaft, and the face width of the gear's stage
            // serves as the hub width.
            r.keys[seat.gear] =
                rateKey(duty.diameter, inputs.faceWidths[stageOfGear(seat.gear)], duty.torque,
                        keyYieldStrength(material, settings.keyYieldStrength), settings);
        }
        for (int side = 0; side < 2; ++side) {
            // Bearings are stored in pairs, so shaft 1 owns indices 2 and 3. Side 0 is the support
            // from which positions are measured.
            const int b = 2 * s + side;
            r.bearings[b] =
                rateBearing(settings.bearings[b], shaft.reactions[side].resultant, duty.speed);
        }
    }
    return r;
}
