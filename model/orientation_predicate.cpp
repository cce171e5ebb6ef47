#include "model/orientation_predicate.h"

#include <cmath>
#include <limits>

namespace {

// The rounding error of the double-precision determinant stays below this factor times
// the sum of the magnitudes of its two products: three roundings of relative size
// epsilon / 2, and a little more for the bound itself.
constexpr double kHalfEpsilon = std::numeric_limits<double>::epsilon() / 2;
constexpr double kErrorFactor = (3.0 + 16.0 * kHalfEpsilon) * kHalfEpsilon;

// A sum of doubles held without loss: components that do not overlap, in increasing
// magnitude, whose exact sum is the value. The value's sign is that of the largest
// component that is not zero.
class ExactSum {
 public:
  void Add(double term) {
    int kept = 0;
    for (int i = 0; i < size_; ++i) {
      const double sum = term + parts_[i];
      const double virtualPart = sum - term;
      const double error = (term - (sum - virtualPart)) + (parts_[i] - virtualPart);
      if (error != 0.0) parts_[kept++] = error;
      term = sum;
    }
    parts_[kept++] = term;
    size_ = kept;
  }
  // The product a * b, which two doubles hold exactly.
  void AddProduct(double a, double b) {
    const double product = a * b;
    Add(std::fma(a, b, -product));
    Add(product);
  }
  int Sign() const {
    for (int i = size_ - 1; i >= 0; --i)
      if (parts_[i] != 0.0) return parts_[i] > 0 ? 1 : -1;
    return 0;
  }

 private:
  // Twelve products of two doubles each need at most 24 components.
  double parts_[25] = {};
  int size_ = 0;
};

}  // namespace

int Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (bx - ax) * (cy - ay);
  const double right = (by - ay) * (cx - ax);
  const double determinant = left - right;
  const double bound = kErrorFactor * (std::fabs(left) + std::fabs(right));
  if (determinant > bound) return 1;
  if (-determinant > bound) return -1;
  if (!std::isfinite(determinant)) return 0;
  // Too close to call: (b - a) x (c - a) multiplied out, the terms in ax * ay cancel.
  ExactSum sum;
  sum.AddProduct(bx, cy);
  sum.AddProduct(-bx, ay);
  sum.AddProduct(-ax, cy);
  sum.AddProduct(-by, cx);
  sum.AddProduct(by, ax);
  sum.AddProduct(ay, cx);
  return sum.Sign();
}
