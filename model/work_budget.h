#pragma once
// Work a caller allows the geometry steps that can grow faster than their input
// (pairs of edges compared by the merge, points looked at by the ear clipping): a
// damaged drawing that piles thousands of outlines onto one another would keep them
// busy for minutes. A step that would spend more than is left stops, leaves what it
// was given as it was, and marks the budget spent; its caller tells the user.
struct WorkBudget {
  long long left = 0;
  // Takes n units; false (the budget spent) when fewer were left.
  bool Take(long long n) {
    if (n > left) {
      left = -1;
      return false;
    }
    left -= n;
    return true;
  }
  bool Spent() const { return left < 0; }
};
