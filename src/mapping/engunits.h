#pragma once
// The BACnet engineering units (BACnetEngineeringUnits of ANSI/ASHRAE 135)
// as the unit picker offers them: 23 categories (texts 450-472), and in each
// the unit numbers in display order. The unit names are texts 473-709 in the
// same order, category by category; text 710 names every other number.

#include <QList>
#include <QString>

namespace engunits {

struct Category {
    int caption;         // LangText of the category name
    int firstName;       // LangText of the name of its first unit
    QList<int> numbers;  // unit numbers in display order
};

// The categories in display order.
const QList<Category>& categories();

// LangText of the name of unit `number`, or 710 ("unknown") for a number
// without a name.
int nameText(qint64 number);

// `Desc_Unit`: the name of unit `number` in the current language, or text 710.
QString Desc_Unit(qint64 number);

// The number a cell text stands for: a decimal integer after trimming, or -1.
qint64 unitNumberOf(const QString& text);

}  // namespace engunits
