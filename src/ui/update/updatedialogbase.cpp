#include "ui/update/updatedialogbase.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

void PortChooser::refill() const
{
    combo->clear();
    combo->addItems(lister ? lister() : QStringList());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

UpdateDialogBase::UpdateDialogBase(AppState& state, const char* objectName, QWidget* parent)
    : DialogBase(parent), state_(state)
{
    setObjectName(QLatin1String(objectName));
    setModal(true);
    title_ = makeTitleRow(state.type());
}

void UpdateDialogBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    opened();
    // Missing files are named now, not after the choices of the pages.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && checksFilesAtOpening())
            checkUpdateFiles(state_, firmwareNeeded(), prompter(), true);
    });
}

PortChooser UpdateDialogBase::makePortChooser(QWidget* parent, const char* comboName)
{
    PortChooser p;
    p.combo = new QComboBox(parent);
    p.combo->setObjectName(QLatin1String(comboName));
    p.combo->setMinimumContentsLength(14);
    p.refresh = new QToolButton(parent);
    p.refresh->setObjectName(QStringLiteral("Btn_COM_List"));
    p.refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    p.row = new QHBoxLayout;
    p.row->addWidget(p.combo);
    p.row->addWidget(p.refresh);
    p.row->addStretch(1);
    return p;
}

CancelRow UpdateDialogBase::makeCancelRow(QWidget* parent, const char* secondName, bool secondDefault)
{
    CancelRow r;
    r.cancel = new QPushButton(parent);
    r.cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    r.second = new QPushButton(parent);
    r.second->setObjectName(QLatin1String(secondName));
    if (secondDefault)
        r.second->setDefault(true);
    r.layout = new QHBoxLayout;
    r.layout->addStretch(1);
    r.layout->addWidget(r.cancel);
    r.layout->addWidget(r.second);
    connect(r.cancel, &QPushButton::clicked, this, &QDialog::reject);
    return r;
}

void UpdateDialogBase::addOptionsPage(QWidget* firstPage, UpdateFlags& flags, const std::function<void()>& onUpdate)
{
    firstPage_ = firstPage;
    options_ = makeUpdateOptionsPage(this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(firstPage_, 1);
    main->addWidget(options_.page, 1);
    setMinimumWidth(460);
    connect(options_.update, &QPushButton::clicked, this, onUpdate);
    connect(options_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    options_.bind(this, flags);
}

void UpdateDialogBase::showPage(bool options)
{
    firstPage_->setVisible(!options);
    options_.page->setVisible(options);
}

void UpdateDialogBase::nextPage(const Result<void>& r)
{
    if (!r.ok()) {
        prompter().error(r.error().message());
        return;
    }
    showPage(true);
    options_.update->setFocus();
}

bool UpdateDialogBase::updateFilesReady(bool firmware)
{
    return checkUpdateFiles(state_, firmware, prompter(), false);
}

void UpdateDialogBase::runTool(const ToolLaunch& launch)
{
    lastRun_ = runToolWithBusyIndicator(this, launch, prompter(), toolTimeoutMs_);
}
