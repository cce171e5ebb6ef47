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
}

void Smoke::Frame(const std::function<void(const std::vector<Particle>&)>& show) {
  // The smoke keeps its speed whatever the frame rate.
  const int steps = pace.StepsDue();
  for (int k = 1; k < steps; ++k) {
    Release();
    MoveAll();
  }
  if (steps > 0) Release();
  show(particles_);
  if (steps > 0) MoveAll();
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
  for (std::size_t j = particles_.size(); j-- > 0;) Move(j);
}

void Smoke::Move(std::size_t j) {
  Particle& p = particles_[j];
  const double h = p.Rise();
  const double a = (0.01 * p.excess + 1) * (h / kMaxRise) + 0.1;
  const auto step = [&] { return (static_cast<double>(random_() % 10000) / 10000 - 0.5) * a; };
  const double r1 = step(), r2 = step(), r3 = step();
  p.x += r1;
  p.z += r2;
  p.y += r3 + 0.005 * h + 0.1;
  if (h > kMaxRise) particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(j));
}
