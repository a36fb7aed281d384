#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/configstore.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/settingsfile.h"
#include "ui/app/aboutdialog.h"
#include "ui/app/codeheader.h"
#include "ui/app/messageboxprompter.h"
#include "ui/generators/reportdialog.h"
#include "ui/generators/comparedialog.h"
#include "ui/app/problemsdialog.h"
#include "ui/app/reopen.h"
#include "ui/app/screenfit.h"
#include "ui/app/stepactions.h"
#include "ui/update/updatecheck.h"

TFPragmoreFirmWare::TFPragmoreFirmWare(AppState& state, Prompter* prompter, QWidget* parent)
    : QMainWindow(parent), state_(state)
{
    if (!prompter) {
        ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;
    context_.reset(new StepContext{state_, this, *prompter_, [this] { refreshConfigurationLabel(); }});
    setWindowTitle(::windowTitle(state_.type()));
    buildLayout();
    Set_Lang();
    LanguageChange::add(SetLangOrder::MainWindow, this, [this] { Set_Lang(); });
    installUpdateCheck(*this);
    installScreenFit();
}

TFPragmoreFirmWare::~TFPragmoreFirmWare() = default;

void TFPragmoreFirmWare::buildLayout()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(16, 12, 16, 10);

    // Header: software code and description, the three buttons on the right.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(makeSoftwareCodeLabel(state_.type(), central));
    auto* description = new QLabel(QString::fromLatin1(converterInfo(state_.type()).description), central);
    description->setObjectName(QStringLiteral("description"));
    titles->addWidget(description);
    header->addLayout(titles);
    header->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* icons = new QHBoxLayout;
    icons->addStretch(1);
    auto makeIcon = [&](QStyle::StandardPixmap pixmap, const char* name) {
        auto* b = new QToolButton(central);
        b->setIcon(style()->standardIcon(pixmap));
        b->setIconSize(QSize(28, 28));
        b->setAutoRaise(true);
        b->setObjectName(QLatin1String(name));
        icons->addWidget(b);
        return b;
    };
    infoButton_ = makeIcon(QStyle::SP_MessageBoxInformation, "information");
    optionsButton_ = makeIcon(QStyle::SP_FileDialogDetailedView, "options");
    closeButton_ = makeIcon(QStyle::SP_DialogCloseButton, "close");
    right->addLayout(icons);
    newVersionLink_ = new QLabel(central);
    newVersionLink_->setObjectName(QStringLiteral("newVersionLink"));
    newVersionLink_->setOpenExternalLinks(true);
    newVersionLink_->setTextFormat(Qt::RichText);
    newVersionLink_->setAlignment(Qt::AlignRight);
    newVersionLink_->hide();
    right->addWidget(newVersionLink_);
    right->addStretch(1);
    header->addLayout(right);
    outer->addLayout(header);

    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    // The step column.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    QFont bold = font();
    bold.setBold(true);
    beginLabel_ = new QLabel(central);
    beginLabel_->setFont(bold);
    grid->addWidget(beginLabel_, 0, 0, Qt::AlignTop);
    auto* config = new QVBoxLayout;
    configLine1_ = new QLabel(central);
    configLine1_->setObjectName(QStringLiteral("configurationLine1"));
    configLine2_ = new QLabel(central);
    configLine2_->setObjectName(QStringLiteral("configurationLine2"));
    configLine2_->setFont(bold);
    configLine2_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    config->addWidget(configLine1_);
    config->addWidget(configLine2_);
    grid->addLayout(config, 0, 1, 1, 2);

    int row = 1;
    for (const StepRow& step : stepLayout(state_.type())) {
        auto* label = new QLabel(central);
        label->setFont(bold);
        stepLabels_.append({step.number, label});
        grid->addWidget(label, row, 0);
        int column = 1;
        for (Step s : step.buttons) {
            auto* b = new QPushButton(central);
            b->setMinimumSize(190, 34);
            b->setAutoDefault(false);
            buttons_.insert(s, b);
            order_.append(s);
            grid->addWidget(b, row, column++);
            connect(b, &QPushButton::clicked, this, [this, s] { runStep(s, *context_); });
        }
        ++row;
    }
    // The configuration report, beside the last step: what the configuration
    // holds, once it is complete.
    reportButton_ = new QPushButton(central);
    reportButton_->setObjectName(QStringLiteral("configurationReport"));
    reportButton_->setMinimumSize(190, 34);
    reportButton_->setAutoDefault(false);
    grid->addWidget(reportButton_, row - 1, 2);
    connect(reportButton_, &QPushButton::clicked, this, &TFPragmoreFirmWare::showReport);
    compareButton_ = new QPushButton(central);
    compareButton_->setObjectName(QStringLiteral("compareConfigurations"));
    compareButton_->setMinimumSize(190, 34);
    compareButton_->setAutoDefault(false);
    grid->addWidget(compareButton_, row, 2);
    connect(compareButton_, &QPushButton::clicked, this, &TFPragmoreFirmWare::showCompare);
    grid->setColumnStretch(3, 1);
    outer->addSpacing(6);
    outer->addLayout(grid);
    outer->addSpacing(10);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    makerLink_ = new QLabel(central);
    makerLink_->setObjectName(QStringLiteral("makerLink"));
    makerLink_->setOpenExternalLinks(true);
    makerLink_->setTextFormat(Qt::RichText);
    footer->addWidget(makerLink_);
    outer->addLayout(footer);

    // The window is as tall as its rows.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(infoButton_, &QToolButton::clicked, this, &TFPragmoreFirmWare::showAbout);
    connect(optionsButton_, &QToolButton::clicked, this, &TFPragmoreFirmWare::showOptions);
    connect(closeButton_, &QToolButton::clicked, this, &QWidget::close);
}

void TFPragmoreFirmWare::Set_Lang()
{
    beginLabel_->setText(stepLabelText(0));
    for (const auto& [number, label] : stepLabels_)
        label->setText(stepLabelText(number));
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setText(stepCaption(it.key()));
    reportButton_->setText(LT(1885));
    reportButton_->setToolTip(LT(1893));
    compareButton_->setText(LT(1984));
    compareButton_->setToolTip(LT(1985));
    infoButton_->setToolTip(LT(18));
    optionsButton_->setToolTip(LT(19));
    closeButton_->setToolTip(LT(20));
    refreshConfigurationLabel();
}

void TFPragmoreFirmWare::Change_Language()
{
    LanguageChange::Change_Language();
}

void TFPragmoreFirmWare::refreshConfigurationLabel()
{
    const QString& name = state_.settings.projectName;
    if (name.isEmpty()) {
        configLine1_->setText(LT(8));
        configLine2_->setText(LT(9));
    } else {
        configLine1_->setText(LT(10));
        // The folder's name: the backslash the remembered name may carry is
        // no part of what the user called the configuration.
        configLine2_->setText(folderOfRememberedName(name));
    }
}

void TFPragmoreFirmWare::showAbout()
{
    AboutDialog about(state_.type(), this);
    if (makerLink_)
        about.makerLink()->setText(makerLink_->text());
    about.exec();
}

void TFPragmoreFirmWare::showReport()
{
    if (!state_.hasConfiguration()) {
        prompter_->message(LT(21));
        return;
    }
    auto* dialog = findChild<ReportDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new ReportDialog(state_, this);
    dialog->setPrompter(prompter_);
    dialog->run();
}

void TFPragmoreFirmWare::showCompare()
{
    if (!state_.hasConfiguration()) {
        prompter_->message(LT(21));
        return;
    }
    const QString folder = chooseCompareFolder
                               ? chooseCompareFolder()
                               : QFileDialog::getExistingDirectory(this, compareButton_->text(), state_.projectsDir());
    if (folder.isEmpty())
        return;
    AppState older(state_.type(), state_.appDir());
    older.setConfigDir(QDir::cleanPath(folder));
    older.set_files();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<QList<configdiff::Difference>> differences = configdiff::compare(older, state_);
    QApplication::restoreOverrideCursor();
    if (!differences) {
        prompter_->error(differences.error().message());
        return;
    }
    auto* dialog = findChild<CompareDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new CompareDialog(this);
    dialog->setDifferences(*differences, QDir(folder).dirName(), state_.settings.projectName);
    if (execReopened(*dialog) == QDialog::Accepted && dialog->chosen())
        openProblem(*dialog->chosen(), *context_);
}

void TFPragmoreFirmWare::showOptions()
{
    if (!converterProfile(state_.type()).softwareOptions) {
        prompter_->information(LT(712));
        return;
    }
    showSoftwareOptions(*context_);
    if (const Result<void> saved = Save_Setting(state_); !saved)
        prompter_->warning(QStringLiteral("The settings file could not be written.\n%1").arg(saved.error().message()));
}

void TFPragmoreFirmWare::closeEvent(QCloseEvent* event)
{
    if (const Result<void> saved = Save_Setting(state_); !saved)
        prompter_->warning(QStringLiteral("The settings file could not be written.\n%1").arg(saved.error().message()));
    event->accept();
}
