#pragma once
// What a person would see wrong in a window on the smallest screen the
// program is made for (1366×768): the window not shown, larger than the room
// such a screen leaves a window with its title bar, a shown button or text
// outside the window or under another window's edge, a button whose caption
// is wider than the button, a one-line text cut off at its label's edge.
// Each fault is one line naming the widget; none: the window is shown whole.
//
//   QVERIFY_SHOWN_WHOLE(dialog);

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

inline constexpr QSize kSmallScreen(1366, 768);
// The room on it for a window with its title bar and border.
inline constexpr QSize kSmallScreenRoom(1366 - 16, 768 - 39);

QStringList shownWindowFaults(const QWidget& window);

#define QVERIFY_SHOWN_WHOLE(window)                                    \
    do {                                                               \
        const QStringList shownFaults = shownWindowFaults(window);     \
        QVERIFY2(shownFaults.isEmpty(), qPrintable(shownFaults.join(QLatin1Char('\n')))); \
    } while (0)
