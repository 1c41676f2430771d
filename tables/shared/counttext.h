#pragma once
// How every sheet and every bar tag writes a graded bar's count, so that it
// reads alike everywhere: its bars a group (one of each length), then its
// groups, in the same words on every sheet.

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::xlsx { class Worksheet; }

namespace counttext {

// "5支/组\n共9组"; in English "5/Group\nTotal 9 group".
QString grouped(int perGroup, double groups, bool english = false);

// The bars a count as grouped() writes it stands for (bars a group times
// groups: 45 for "5支/组\n共9组", and for the "5根/组\n共9组" a sorted sheet once wrote);
// nothing for any other text.
std::optional<double> groupedBars(QStringView shown);

// A count into a workbook's cell as a number a spreadsheet adds up, shown
// as the page shows it: a graded bar's groups ("5支/组\n共9组") show as
// that text while the cell holds its bars (45); a plain count ("12",
// "34根") is that number. Any other text stays a text.
void writeCount(platform::xlsx::Worksheet& sheet, int row, int column, const QString& shown);

} // namespace counttext
