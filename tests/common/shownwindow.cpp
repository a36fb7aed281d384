#include "shownwindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace {

QString nameOf(const QWidget& w)
{
    QString name = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        name += QLatin1Char(' ') + w.objectName();
    return name;
}

// Inside a scrolled area: what lies outside its viewport is scrolled away, not cut off.
bool scrolled(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// The part of `w` its parents let show, in window coordinates.
QRect visiblePart(const QWidget& w, const QWidget& window)
{
    QRect r(w.mapTo(&window, QPoint(0, 0)), w.size());
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        r &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
    return r & window.rect();
}

}  // namespace

QStringList shownWindowFaults(const QWidget& window)
{
    QStringList faults;
    const QString title = nameOf(window) + QStringLiteral(" \"") + window.windowTitle() + QLatin1Char('"');
    if (!window.isVisible())
        return {title + QStringLiteral(": not shown")};
    if (window.width() > kSmallScreenRoom.width() || window.height() > kSmallScreenRoom.height())
        faults << QStringLiteral("%1: %2×%3, larger than a %4×%5 screen leaves")
                      .arg(title)
                      .arg(window.width())
                      .arg(window.height())
                      .arg(kSmallScreen.width())
                      .arg(kSmallScreen.height());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        const auto* label = qobject_cast<const QLabel*>(w);
        if ((!button && !label) || scrolled(*w, window))
            continue;
        const QString text = button ? button->text() : label->text();
        if (text.trimmed().isEmpty())
            continue;
        const QString what = QStringLiteral("%1: %2 \"%3\"").arg(title, nameOf(*w), text);
        const QRect whole(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (visiblePart(*w, window) != whole) {
            faults << what + QStringLiteral(" cut off by the edge of the window or of its parent");
            continue;
        }
        // Captions on one line: wider than the widget means cut off.
        QString caption = text;
        caption.remove(QLatin1Char('&'));
        if (caption.contains(QLatin1Char('\n')) || (label && (label->wordWrap() || label->textFormat() == Qt::RichText ||
                                                               Qt::mightBeRichText(text) || !label->pixmap().isNull())))
            continue;
        const int needed = w->fontMetrics().horizontalAdvance(caption);
        // Beside an icon the caption has the rest of the width; under one, all of it.
        const auto* tool = qobject_cast<const QToolButton*>(w);
        const bool beside = button && !button->icon().isNull() &&
                            !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
        const int room = button ? w->width() - (beside ? button->iconSize().width() : 0)
                                : label->contentsRect().width() - 2 * label->margin();
        if (needed > room)
            faults << what + QStringLiteral(" cut off: %1 px of text in %2 px").arg(needed).arg(room);
    }
    return faults;
}
