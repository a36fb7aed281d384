/*
 * Keeps one process-wide list of callbacks sorted by order: add() fills it, the destruction of an
 * owner takes its entries out through remove(), and Change_Language() runs it from front to back.
 */
#include "app/languagechange.h"

#include <QList>
#include <QPointer>

#include <algorithm>

namespace {

struct Entry {
    SetLangOrder order;
    QPointer<QObject> owner;
    // The address to compare in remove(), because the QPointer is already null when destroyed() is
    // emitted.
    QObject* key;
    std::function<void()> setLang;
};

QList<Entry>& entries()
{
    static QList<Entry> e;
    return e;
}

}  // namespace

void LanguageChange::add(SetLangOrder order, QObject* owner, std::function<void()> setLang)
{
    if (!owner || !setLang)
        return;
    QList<Entry>& list = entries();
    // Stable: equal orders keep their registration order.
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](SetLangOrder o, const Entry& e) { return int(o) < int(e.order); });
    list.insert(at, Entry{order, owner, owner, std::move(setLang)});
    QObject::connect(owner, &QObject::destroyed, [owner] { LanguageChange::remove(owner); });
}

void LanguageChange::remove(QObject* owner)
{
    entries().removeIf([owner](const Entry& e) { return e.key == owner; });
}

void LanguageChange::Change_Language()
{
    // A copy: a Set_Lang may create or destroy windows.
    const QList<Entry> list = entries();
    // If an earlier callback destroyed an owner, its QPointer in the copy is null and the entry is
    // skipped.
    for (const Entry& e : list) {
        if (e.owner)
            e.setLang();
    }
}

int LanguageChange::count()
{
    return int(entries().size());
}
