#include "ui/mapping/tablesteps.h"

#include <QDateTime>
#include <QDir>

#include "app/appstate.h"
#include "checks/configchecks.h"
#include "mapping/tables.h"
#include "ui/mapping/tablemodel.h"

TableFileDialog::TableFileDialog(const mapping::TableSpec& spec, SetLangOrder order, AppState& state,
                                 QWidget* parent)
    : TableDialog(spec, order, parent), state_(state)
{
}

bool TableFileDialog::run(Prompter& prompter)
{
    setPrompter(&prompter);
    setContext(mapping::networkContext(state_));
    if (!load(state_.configuration()))
        return false;  // an unreadable file is never overwritten from empty grids
    setStore(state_.configuration());
    return exec() == QDialog::Accepted;
}

BdtAccessDialog::BdtAccessDialog(AppState& state, QWidget* parent)
    : TableFileDialog(mapping::bdtSpec(), SetLangOrder::Other, state, parent)
{
}

KnownCertificatesDialog::KnownCertificatesDialog(AppState& state, QWidget* parent)
    : TableFileDialog(mapping::tlsCertSpec(), SetLangOrder::TlsKnownCertificates, state, parent)
{
    model(0)->setCellHint([](int column, const QString& text) {
        return column == mapping::tlscert::Certificate
                   ? mapping::certificateSummary(text, QDateTime::currentDateTimeUtc())
                   : QString();
    });
    warnings = [](const mapping::TableData& data) {
        return mapping::certificateWarnings(data.groups.value(0), QDateTime::currentDateTimeUtc());
    };
}
