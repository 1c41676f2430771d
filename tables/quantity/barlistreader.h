#pragma once
// How the quantity sheet reads the bar lists it imports. The bar list lives
// in the folder above this one and makes the quantity rows of its bars, so
// it lends its reader when the tables library loads
// (tables/barlist/quantityrows.cpp); the quantity sheet knows no more of it.

#include <QList>
#include <QString>

#include <optional>

class CVes_SLTableLine;

// One bar list as quantity-sheet rows, whatever unit it shows its shapes
// in: lengths are lengths. The holder owns the rows.
struct BarListRows {
    QList<CVes_SLTableLine*> rows;
};

// The bar list at `path` as quantity-sheet rows: none when the file does not
// open (or is newer). It asks nothing of the user, so that a worker thread
// may read.
using BarListReader = std::optional<BarListRows> (*)(const QString& path);

void setBarListReader(BarListReader reader);
// The reader lent; null before the bar list lends it.
BarListReader barListReader();
