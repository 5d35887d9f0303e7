#pragma once
#include <QStringList>

// smftool effects text --model CODE --block BLOCK --row R --param N VALUE [--locale de]
//   prints the text the effect editor shows beside parameter N's slider for
//   VALUE when row R of the block's effect-type table is chosen. --locale
//   names the number format whose decimal separator computed numbers take
//   (the user's own when left out); texts of the display tables keep ".".
int smftoolEffectsText(const QStringList& args);
