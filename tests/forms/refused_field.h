#pragma once
// A field typed with a text a dialog must refuse, and the message it then shows: the
// row of the dialogs' tables of refused input.
struct RefusedField {
  int field;
  const char* text;
  const char* message;
};
