#pragma once
// The conjugate-gradient solver preconditioned by a modified incomplete Cholesky
// factorisation that keeps only the diagonal: the fill-in a factorisation would drop is
// moved into the pivots, and the regular pivot term is weighted by 0.98.
#include <vector>

struct SolverContext;
struct SolveOutcome;

// Solves ctx.matrix for x (in: the initial guess) with at most itr iterations until the
// relative change of x is at most eqc, its residual has fallen below eqc times half the
// residual its heat sources drive, and its heat balance misses at most eqc of their heat
// (the outcome keeps that imbalance). Stops the solver (FE905) on a pivot that is not
// positive. Uses and releases ctx.miccg. The system is scaled in place on the way, so it
// is only good for release afterwards.
SolveOutcome MATRIX_MICCG_UNS(SolverContext& ctx, std::vector<double>& x, int itr, double eqc);
