#pragma once
// The smoke over parts hotter than their limit in the result display: an emitter over
// each such part releases particles that wander upwards and fade. This side moves
// them and knows nothing of the screen; the board view draws them.
#include <cstddef>
#include <functional>
#include <array>
#include <cstdint>
#include <vector>

#include "gui/view/smoke_clock.h"

class Smoke {
 public:
  struct Emitter {
    int layer = 0, object = 0;   // the part it stands over
    double x = 0, y = 0, z = 0;  // the part's centre, model mm
    double excess = 0;           // degrees over the limit, at most 500
    int period = 10;             // steps between two releases
    int tick = 0;                // steps since the last release
  };
  struct Particle {
    double excess = 0;              // that of its emitter at its release
    double x = 0, y = 0, z = 0;     // where it is
    double x0 = 0, y0 = 0, z0 = 0;  // where it was released
    // How far it has risen; it goes once it has risen kMaxRise.
    double Rise() const { return y - y0; }
  };
  static constexpr double kMaxRise = 300;

  // Adds, moves or removes the emitter of a part by its excess over its limit (none
  // at zero or below).
  void UpdateEmitter(int layer, int object, const double centre[3], double excess);
  // Empties the emitters and the particles.
  void Clear();
  // Nothing to show: no emitter and no particle.
  bool Empty() const { return emitters_.empty() && particles_.empty(); }

  // One frame of the smoke: the steps its time owes before this frame move it unseen,
  // `show` is given the particles as the frame shows them, and the frame's own step
  // moves them after.
  void Frame(const std::function<void(const std::vector<Particle>&)>& show);

  const std::vector<Emitter>& emitters() const { return emitters_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // The time the smoke moves by, frame after frame.
  SmokeClock pace;

 private:
  // The emitters release their particles when due.
  void Release();
  // Every particle's random walk upwards, the newest first.
  void MoveAll();
  // One step of a particle; true when it has risen its full height and goes.
  bool Move(Particle& p);
  static bool Gone(const Particle& p) { return p.excess < 0; }
  // Takes out the particles that have gone, in one pass.
  void RemoveGone();

  std::vector<Emitter> emitters_;
  std::vector<Particle> particles_;
  // The minimal standard generator, x := 48271 x mod (2^31 - 1) from x = 1, as the
  // standard library's minstd_rand: three numbers at a time, each from the last of
  // the three before, so that a step of many particles does not wait for each number
  // in turn.
  struct Random {
    std::uint64_t x = 1;
    std::array<std::uint64_t, 3> NextThree();
  };
  Random random_;
  bool anyGone_ = false;
};
