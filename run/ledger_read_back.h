#pragma once
// The ledger taken from what the solver itself read: once the solver has read its input,
// every object's cells, material and conductivity, heat, rate, contacts and the
// conditions of its faces are taken from the solver's own model and compared with what
// the object says. Every difference becomes a difference of the object's entry
// (LedgerChange::Unexplained) that no other check tells, and such an entry stops the run.
class CalculationLedger;
class Document;
class SolverInputView;

void ReadBackLedger(const Document& doc, const SolverInputView& read, CalculationLedger& ledger);
