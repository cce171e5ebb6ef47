#include "gui/view/smoke.h"

#include <algorithm>

void Smoke::UpdateEmitter(int layer, int object, const double centre[3], double excess) {
  const auto found = std::find_if(emitters_.begin(), emitters_.end(),
                                  [&](const Emitter& e) { return e.layer == layer && e.object == object; });
  if (!(excess > 0)) {  // also a temperature that is not a number
    if (found != emitters_.end()) emitters_.erase(found);
    return;
  }
  Emitter& emitter = found != emitters_.end() ? *found : emitters_.emplace_back();
  emitter.layer = layer;
  emitter.object = object;
  emitter.x = centre[0];
  emitter.y = centre[1];
  emitter.z = centre[2];
  emitter.period = 10;
  emitter.excess = std::min(excess, 500.0);
}

void Smoke::Clear() {
  emitters_.clear();
  particles_.clear();
  anyGone_ = false;
}

void Smoke::Frame(const std::function<void(const std::vector<Particle>&)>& show) {
  // The smoke keeps its speed whatever the frame rate.
  const int steps = pace.StepsDue();
  for (int k = 1; k < steps; ++k) {
    Release();
    MoveAll();
  }
  if (steps > 0) Release();
  RemoveGone();
  show(particles_);
  if (steps > 0) MoveAll();
  RemoveGone();
}

std::array<std::uint64_t, 3> Smoke::Random::NextThree() {
  constexpr std::uint64_t m = 2147483647, a = 48271, a2 = a * a % m, a3 = a2 * a % m;
  const std::array<std::uint64_t, 3> next = {a * x % m, a2 * x % m, a3 * x % m};
  x = next[2];
  return next;
}

void Smoke::Release() {
  for (Emitter& e : emitters_) {
    if (++e.tick < e.period) continue;
    e.tick = 0;
    Particle p;
    p.excess = e.excess;
    p.x = p.x0 = e.x;
    p.y = p.y0 = e.y;
    p.z = p.z0 = e.z;
    particles_.push_back(p);
  }
}

void Smoke::MoveAll() {
  // A particle that has risen its full height stays, marked, until the frame's steps
  // are done and takes no more steps: the oldest go first, a thousand of them each
  // second over a board of many hot parts, and each taken out at once would move all
  // the others along.
  for (std::size_t j = particles_.size(); j-- > 0;)
    if (!Gone(particles_[j])) anyGone_ = Move(particles_[j]) || anyGone_;
}

void Smoke::RemoveGone() {
  if (!anyGone_) return;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), Gone), particles_.end());
  anyGone_ = false;
}

bool Smoke::Move(Particle& p) {
  const double h = p.Rise();
  const double a = (0.01 * p.excess + 1) * (h / kMaxRise) + 0.1;
  const std::array<std::uint64_t, 3> random = random_.NextThree();
  const auto step = [&](std::uint64_t r) { return (static_cast<double>(r % 10000) / 10000 - 0.5) * a; };
  const double r1 = step(random[0]), r2 = step(random[1]), r3 = step(random[2]);
  p.x += r1;
  p.z += r2;
  p.y += r3 + 0.005 * h + 0.1;
  if (!(h > kMaxRise)) return false;
  p.excess = -1;  // marks it gone: an emitter's excess is above zero
  return true;
}
