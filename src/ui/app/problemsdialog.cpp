#include "ui/app/problemsdialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "mapping/placenames.h"
#include "profibus/network.h"
#include "mapping/tables.h"
#include "ui/mapping/tabledialog.h"
#include "ui/app/reopen.h"
#include "ui/app/stepactions.h"
#include "ui/profibus/tfprofi_network.h"

namespace {

// Window title, column headers, severities, the Close button.
constexpr int kTitle = 1846, kSeverity = 1848, kWhere = 1849, kMessage = 1850, kError = 1851, kWarning = 1852,
              kClose = 1835, kContinue = 1862;
// The counts with their nouns, the summaries with errors and with warnings
// only, a row, the settings never saved; the names of the settings editor
// and the network editor.
constexpr int kOneError = 2041, kErrors = 2042, kOneWarning = 2043, kWarnings = 2044, kSummary = 2045,
              kWarningsOnly = 2046, kRow = 2047, kSettingsNotSaved = 2050, kSetCommunication = 13,
              kProfibusNetwork = 15;

QString counted(int n, int one, int many)
{
    return n == 1 ? LT(one) : LT(many).arg(n);
}

}  // namespace

QString problemPlace(const Place& p, const QHash<int, QString>& slaveNames)
{
    QStringList parts;
    if (p.table == QLatin1String("pargen"))
        parts << LT(kSetCommunication).simplified();
    else if (p.table == QLatin1String("network") && p.group.isEmpty())
        parts << LT(kProfibusNetwork).simplified();
    else
        parts << mapping::tablePlace(p.table, p.file, p.group);
    if (p.row > 0)
        parts << LT(kRow).arg(p.row);
    if (!p.column.isEmpty())
        parts << mapping::columnCaption(p.table, p.file, p.group, p.column);
    QString where = parts.join(QStringLiteral(", "));
    if (p.slave)
        where += QStringLiteral(" \u2014 ") + mapping::slavePlace(*p.slave, slaveNames);
    return where;
}

QString problemText(const Error& p)
{
    if (p.where.notSaved && p.where.table == QLatin1String("pargen"))
        return LT(kSettingsNotSaved);
    return p.oneLine();
}

namespace {

}  // namespace

ProblemsDialog::ProblemsDialog(QWidget* parent) : DialogBase(parent)
{
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setWordWrap(true);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 80);
    list_->setColumnWidth(1, 300);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int index = list_->indexOfTopLevelItem(item);
        if (index < 0 || index >= problems_.size())
            return;
        chosen_ = problems_[index];
        accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    continue_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(continue_, &QPushButton::clicked, this, [this] {
        chosen_.reset();
        accept();
    });
    auto* top = new QVBoxLayout(this);
    top->addWidget(summary_);
    top->addWidget(list_, 1);
    top->addWidget(buttons);
    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(900, 420);
}

void ProblemsDialog::Set_Lang()
{
    setWindowTitle(LT(kTitle));
    list_->setHeaderLabels({LT(kSeverity), LT(kWhere), LT(kMessage)});
    if (auto* box = findChild<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Close)->setText(LT(kClose));
    continue_->setText(LT(kContinue));
    fill();
}

void ProblemsDialog::setSlaveNames(const QHash<int, QString>& names)
{
    slaveNames_ = names;
    fill();
}

void ProblemsDialog::setProblems(const QList<Error>& problems)
{
    problems_ = problems;
    chosen_.reset();
    fill();
}

void ProblemsDialog::fill()
{
    list_->clear();
    int errors = 0;
    for (const Error& p : problems_) {
        errors += p.isError() ? 1 : 0;
        const QString where = problemPlace(p.where, slaveNames_);
        auto* item = new QTreeWidgetItem(list_, {p.isError() ? LT(kError) : LT(kWarning), where, problemText(p)});
        item->setIcon(0, style()->standardIcon(p.isError() ? QStyle::SP_MessageBoxCritical
                                                             : QStyle::SP_MessageBoxWarning));
        item->setToolTip(2, p.message());
        item->setToolTip(1, where);
    }
    continue_->setVisible(errors == 0);
    continue_->setDefault(errors == 0);
    const int warnings = int(problems_.size()) - errors;
    summary_->setText(errors > 0 ? LT(kSummary).arg(counted(errors, kOneError, kErrors),
                                                    counted(warnings, kOneWarning, kWarnings))
                                 : LT(kWarningsOnly).arg(counted(warnings, kOneWarning, kWarnings)));
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

Step stepOfProblem(const Place& p, ConverterType type)
{
    if (p.table == QLatin1String("pargen"))
        return Step::SetCommunication;
    // A table opens where its declaration says it is edited: its own step,
    // or the network editor (the network, the slaves' own lists, the CAN
    // frames, the CANopen tables).
    if (const mapping::TableSpec* spec = mapping::findTableSpec(p.table))
        return spec->editedIn;
    // A network no table maps: where the type's first mapping table is edited.
    if (p.table == QLatin1String("mapping"))
        for (const mapping::TableSpec* spec : mapping::tableSpecsOf(type))
            if (spec->mapping)
                return spec->editedIn;
    return Step::ProfibusNetwork;
}

namespace {

int groupIndex(const mapping::TableSpec& spec, const QString& element)
{
    for (int g = 0; g < spec.groups.size(); ++g)
        if (spec.groups[g].element == element)
            return g;
    return 0;
}

}  // namespace

void openProblem(const Place& p, StepContext& ctx)
{
    const Step step = stepOfProblem(p, ctx.state.type());
    const StepAction* action = stepAction(step);
    if (p.row > 0 && action && action->tableDialog) {
        TableDialog* dialog = action->tableDialog(ctx);
        dialog->goToCellOnShow(groupIndex(dialog->spec(), p.group), p.row, p.column);
    }
    if (step == Step::ProfibusNetwork && p.slave)
        dialogOf<TFPROFI_Network>(ctx).selectOnLoad(*p.slave);
    runStep(step, ctx);
}

QHash<int, QString> slaveNamesOf(const AppState& state)
{
    QHash<int, QString> names;
    ProfibusNetwork net(state.type());
    if (net.Carica_XML(state.configuration()))
        for (const Device& d : net.Devices)
            names.insert(d.ID, unquotedName(d.Model_N));
    return names;
}

bool problemsAllowCompile(StepContext& ctx)
{
    QList<Error> problems;
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        problems = mapping::collectProblems(ctx.state);
        QApplication::restoreOverrideCursor();
    }
    if (problems.isEmpty())
        return true;
    auto* dialog = ctx.window->findChild<ProblemsDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new ProblemsDialog(ctx.window);
    dialog->setSlaveNames(slaveNamesOf(ctx.state));
    dialog->setProblems(problems);
    if (execReopened(*dialog) != QDialog::Accepted)
        return false;
    if (dialog->chosen()) {
        openProblem(dialog->chosen()->where, ctx);
        return false;
    }
    // Continue: only warnings were listed.
    return !mapping::hasErrors(problems);
}
