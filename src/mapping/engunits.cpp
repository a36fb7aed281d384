/*
 * Turns BACnet unit numbers into language text numbers by position alone. One table lists the unit
 * numbers per category; categories() walks it once and gives each category a running first text
 * number, and nameText() inverts that list into a hash for lookup by number. Both results are
 * built on first use and kept, so the order of the table is the only link between a number and its
 * name: moving or inserting an entry shifts the texts of those after it.
 */
#include "mapping/engunits.h"

#include <QHash>

#include "app/langtext.h"
#include "mapping/tableengine.h"

namespace engunits {

namespace {

// Category i takes text 450 + i, so the captions must follow the table's order too.
constexpr int kFirstCategory = 450;
constexpr int kFirstName = 473;
constexpr int kUnknown = 710;

// Unit numbers per category, in the picker's order (the order of texts 473-709).
const QList<QList<int>>& numbersByCategory()
{
    // The 237 entries use up texts 473 to 709 exactly; an added unit would run into text 710, the
    // one for unknown numbers.
    static const QList<QList<int>> numbers = {
        {166},  // Acceleration
        {0, 116, 1, 115},  // Area
        {105, 106, 107, 108, 109, 110, 111, 112, 113, 114},  // Currency
        {2, 3, 167, 168, 169, 199, 200, 201, 170, 171, 4, 172, 145, 122, 123, 190, 202, 173, 174, 175, 5, 124, 6, 7, 8, 9, 10, 11, 12, 13, 176, 177, 14, 15, 178},  // Electrical
        {16, 17, 125, 126, 18, 19, 146, 203, 204, 205, 20, 147, 148, 21, 22},  // Energy
        {23, 149, 150, 24, 117},  // Enthalpy
        {127, 151, 152, 128},  // Entropy
        {153},  // Force
        {25, 26, 27, 129, 130, 131},  // Frequency
        {28, 29},  // Humidity
        {194, 30, 118, 193, 31, 32, 33},  // Length
        {179, 180, 34, 35, 36, 37, 38},  // Light
        {196, 195, 39, 40, 41},  // Mass
        {154, 155, 42, 43, 44, 119, 45, 46, 156},  // Mass Flow
        {132, 47, 48, 49, 50, 157, 51, 52},  // Power
        {53, 133, 54, 134, 55, 56, 206, 57, 58, 59, 60, 61},  // Pressure
        {62, 63, 181, 182, 64, 65, 66, 120, 121},  // Temperature
        {67, 68, 69, 70, 71, 72, 73, 158, 159},  // Time
        {160},  // Torque
        {161, 162, 74, 163, 164, 75, 76, 77, 78},  // Velocity
        {79, 80, 81, 197, 82, 83},  // Volume
        {142, 84, 191, 85, 165, 135, 86, 198, 87, 88, 136, 89, 192},  // Volumetric Flow
        {90, 91, 92, 93, 94, 183, 186, 137, 138, 139, 140, 95, 187, 188, 96, 97, 98, 143, 144, 99, 100, 101, 102, 103, 184, 104, 185, 189, 141, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236},  // Other
    };
    return numbers;
}

}  // namespace

const QList<Category>& categories()
{
    static const QList<Category> list = [] {
        QList<Category> out;
        int name = kFirstName;
        const QList<QList<int>>& numbers = numbersByCategory();
        for (int i = 0; i < numbers.size(); ++i) {
            out.append({kFirstCategory + i, name, numbers[i]});
            // Acceleration has one unit, so Area starts at 474; Area's four units then put
            // Currency at 478.
            name += int(numbers[i].size());
        }
        return out;
    }();
    return list;
}

int nameText(qint64 number)
{
    static const QHash<qint64, int> byNumber = [] {
        QHash<qint64, int> h;
        // Unit 1 is the third entry of Area, so it gets 474 + 2 = 476.
        for (const Category& c : categories())
            for (int i = 0; i < c.numbers.size(); ++i)
                h.insert(c.numbers[i], c.firstName + i);
        return h;
    }();
    return byNumber.value(number, kUnknown);
}

QString Desc_Unit(qint64 number) { return LT(nameText(number)); }

// -1 is no entry of the table, so a text that does not parse ends up at the unknown name in
// nameText().
qint64 unitNumberOf(const QString& text) { return parseConfigInteger(text).value_or(-1); }

}  // namespace engunits
