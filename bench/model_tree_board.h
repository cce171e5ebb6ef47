#pragma once
// The board of the model tree benchmarks: two layers with their base objects and
// `parts` components, half on each side (as an imported IDF board has them), every
// tenth in one of seven groups.
class Document;

void BuildModelTreeBoard(Document& doc, int parts);
