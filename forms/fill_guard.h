#pragma once
// The filling flag of a dialog: set while the dialog writes values into its own
// controls, so that its change handlers, which a toolkit may call for those writes,
// do nothing. Guards nest; each restores what it found.
//
//   void Fill() {
//     FillGuard guard(filling_);
//     ...write the controls...
//   }
//   void OnFieldChanged() {
//     if (filling_) return;
//     ...
//   }
class FillGuard {
 public:
  explicit FillGuard(int& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~FillGuard() { flag_ = saved_; }
  FillGuard(const FillGuard&) = delete;
  FillGuard& operator=(const FillGuard&) = delete;

 private:
  int& flag_;
  int saved_;
};
