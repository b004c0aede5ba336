// One leg's drop, simulated: the leg's share of the aircraft's mass falls onto the
// ground at the impact velocity and is stopped by the spring and the tyre in series,
// against its weight less a constant wing lift, until the wheel leaves the ground.
//
// Downwards is positive, and t = 0 is the touchdown. The mass m (kg) travels u; the
// spring, between the mass and the wheel axle, is compressed by s (its axle's rise,
// SpringTable); the tyre, between the axle and the ground, by d = u - s. The tyre is
// linear, its force PMD d / DMD, up to its largest deflection DMD, where it has bottomed
// and the rim carries any further load without deflecting more. Its work is the integral
// of that force over its deflection (PMD DMD / 2 once bottomed).
//
// - The lift is L m g upwards on the mass, constant.
// - Damping (ratio Z): a viscous damper across the spring, of coefficient
//   c = 2 Z (k m)^(1/2) with k the spring's stiffness at zero load, in parallel with it.
// - A wheel mass mw: of the leg's share m, mw is the wheel below the spring and m - mw
//   the mass above it, a second degree of freedom. A wheel that reaches the bottomed
//   tyre stops there (the rim on the ground): its kinetic energy is lost, and reported.
// Without a wheel mass the wheel is massless: the tyre's force is the spring's and the
// damper's together. Without damping and wheel mass the spring and the tyre are one
// elastic curve of force against travel, and the drop is conservative.
//
// Integration: SUNDIALS CVODE, Adams-Moulton for the conservative drop, BDF where a
// damper or a light wheel makes the equations stiff, relative tolerance 1e-12. Events
// are roots of functions of the state that CVODE's root-finding locates within its
// steps: the largest travel (velocity zero), the largest ground force (its rate zero),
// the largest spring compression (its rate zero), the tyre bottoming and leaving the
// rim, and the lift-off (ground force zero). The largest ground force is also looked
// for at the tyre's bottoming and at the touchdown, where it jumps.
//
// Units: kg, N, m, s, J.
#pragma once

#include <optional>
#include <vector>

#include "drop/spring_table.h"

namespace vimtak::drop {

struct DropSetting {
  double mass = 0;             // the leg's share m, wheel included, kg
  double impact_velocity = 0;  // m/s, downwards
  double lift = 0;             // L, of the weight m g
  double damping_ratio = 0;    // Z, 0 <= Z < 1
  double wheel_mass = 0;       // mw, 0 <= mw < m
};

// The state at one instant.
struct DropInstant {
  double time = 0;
  double travel = 0;              // u, m
  double velocity = 0;            // of the mass, m/s, downwards
  double spring_compression = 0;  // s, m
  double tyre_deflection = 0;     // d, m
  double wheel_velocity = 0;      // m/s, downwards (that of the mass without a wheel mass)
  double ground_force = 0;        // N
  double spring_force = 0;        // N, the spring's own, without the damper
  double damping_work = 0;        // J, the damper's work so far
  double impact_loss = 0;         // J, the wheel's energy lost on the rim so far
};

enum class DropEnd {
  LiftOff,      // the wheel left the ground
  StaysDown,    // the mass rose to rest without the wheel leaving the ground
  LeavesTable,  // the spring was compressed beyond the table's largest rise
  Failed,       // the integration gave up
};

struct DropResult {
  DropEnd end = DropEnd::Failed;
  double damping_coefficient = 0;        // c, N s/m
  DropInstant peak;                      // at the largest ground force
  DropInstant deepest;                   // at the largest travel
  DropInstant most_compressed;           // at the largest spring compression
  double largest_stress = 0;             // at the largest spring force, kg/mm2
  std::optional<DropInstant> bottoming;  // the first time the tyre bottomed
  DropInstant last;                      // at lift-off, or where the drop ended
  std::optional<double> contact_time;    // LiftOff: the time of the lift-off, s
  double rebound_velocity = 0;           // upwards, of the mass at lift-off, m/s
  std::vector<DropInstant> history;      // evenly in time, and every event, in time order
};

DropResult simulate_drop(const SpringTable& spring, const Tyre& tyre, const DropSetting& setting);

// The static energy balance on the same curve and tyre: the ground force at which the
// spring and the tyre have absorbed the kinetic energy 1/2 m v^2 and the work
// (1 - L) m g of the weight less the lift over the travel. Empty when the table ends
// first.
struct EnergyBalance {
  double force = 0;               // N
  double spring_compression = 0;  // m
  double tyre_deflection = 0;     // m
};
std::optional<EnergyBalance> energy_balance(const SpringTable& spring, const Tyre& tyre,
                                            double mass, double velocity, double lift);

// The tyre's force at a deflection, and its work up to it.
double tyre_force(const Tyre& tyre, double deflection);
double tyre_work(const Tyre& tyre, double deflection);
// The tyre's deflection under a force (DMD once bottomed).
double tyre_deflection_under(const Tyre& tyre, double force);

}  // namespace vimtak::drop
