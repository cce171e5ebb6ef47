/*
 * Hands every caller the same state object, built on first call.
 */
#include "model/model_state.h"

ModelState& GetModelState() {
  static ModelState state;
  return state;
}
