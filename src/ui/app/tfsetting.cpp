#include "ui/app/tfsetting.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/catalogue.h"
#include "app/langtext.h"
#include "app/languagechange.h"
#include "app/prompter.h"
#include "app/versioncheck.h"
#include "profibus/gsdlibrary.h"
#include "ui/app/codeheader.h"

namespace {

constexpr QSize kFlagSize(72, 48);

QString captionOrFallback(int index, int fallback)
{
    const QString t = LT(index);
    return t.trimmed().isEmpty() ? LT(fallback) : t;
}

}  // namespace

void openExternalLink(const QString& link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

TFSetting::TFSetting(AppState& state, QWidget* parent)
    : DialogBase(parent), state_(state), checker_(new VersionChecker(state.type(), this))
{
    onLanguageChanged_ = [] { LanguageChange::Change_Language(); };
    setObjectName(QStringLiteral("TFSetting"));
    setModal(true);

    // Header: software code, subtitle, home button.
    codeLabel_ = makeSoftwareCodeLabel(state.type(), this);
    subtitleLabel_ = new QLabel;
    QFont subFont = subtitleLabel_->font();
    subFont.setPointSizeF(subFont.pointSizeF() * 1.3);
    subtitleLabel_->setFont(subFont);
    homeButton_ = new QToolButton;
    homeButton_->setObjectName(QStringLiteral("homeButton"));
    homeButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    homeButton_->setIconSize(QSize(24, 24));
    homeButton_->setAutoRaise(true);
    connect(homeButton_, &QToolButton::clicked, this, &TFSetting::showMainPage);

    auto* header = new QGridLayout;
    header->addWidget(codeLabel_, 0, 0);
    header->addWidget(subtitleLabel_, 1, 0);
    header->addWidget(homeButton_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    header->setColumnStretch(0, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Main page.
    auto* mainPage = new QWidget;
    languageButton_ = new QPushButton;
    languageButton_->setObjectName(QStringLiteral("languageButton"));
    connectionButton_ = new QPushButton;
    connectionButton_->setObjectName(QStringLiteral("connectionButton"));
    for (QPushButton* b : {languageButton_, connectionButton_}) {
        b->setMinimumSize(180, 64);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    connect(languageButton_, &QPushButton::clicked, this, &TFSetting::showLanguagePage);
    connect(connectionButton_, &QPushButton::clicked, this, &TFSetting::showConnectionPage);
    libraryButton_ = new QPushButton;
    libraryButton_->setObjectName(QStringLiteral("libraryButton"));
    connect(libraryButton_, &QPushButton::clicked, this, &TFSetting::showLibraryPage);
    auto* mainLayout = new QHBoxLayout;
    mainLayout->addStretch();
    mainLayout->addWidget(languageButton_);
    mainLayout->addSpacing(24);
    mainLayout->addWidget(connectionButton_);
    mainLayout->addStretch();
    auto* mainColumn = new QVBoxLayout;
    mainColumn->addStretch();
    mainColumn->addLayout(mainLayout);
    mainColumn->addSpacing(16);
    auto* libraryRow = new QHBoxLayout;
    libraryRow->addStretch();
    libraryRow->addWidget(libraryButton_);
    libraryRow->addStretch();
    mainColumn->addLayout(libraryRow);
    mainColumn->addStretch();
    mainPage->setLayout(mainColumn);

    // Connection page.
    auto* connectionPage = new QWidget;
    internetBox_ = new QCheckBox;
    internetBox_->setObjectName(QStringLiteral("internetBox"));
    updateBox_ = new QCheckBox;
    updateBox_->setObjectName(QStringLiteral("updateBox"));
    checkButton_ = new QPushButton;
    checkButton_->setObjectName(QStringLiteral("checkButton"));
    checkButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resultLabel_ = new QLabel;
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLabel_->setTextFormat(Qt::RichText);
    resultLabel_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    resultLabel_->setOpenExternalLinks(false);
    resultLabel_->setWordWrap(true);
    connect(resultLabel_, &QLabel::linkActivated, this, &openExternalLink);
    connect(internetBox_, &QCheckBox::clicked, this, &TFSetting::applyEnabling);
    connect(updateBox_, &QCheckBox::clicked, this, &TFSetting::applyEnabling);
    connect(checkButton_, &QPushButton::clicked, this, &TFSetting::checkAvailableUpdate);
    connect(checker_, &VersionChecker::finished, this, &TFSetting::showCheckResult);
    auto* connectionLayout = new QVBoxLayout(connectionPage);
    connectionLayout->addWidget(internetBox_);
    connectionLayout->addWidget(updateBox_);
    connectionLayout->addSpacing(12);
    connectionLayout->addWidget(checkButton_);
    connectionLayout->addWidget(resultLabel_);
    connectionLayout->addStretch();

    // Language page.
    auto* languagePage = new QWidget;
    selectedLabel_ = new QLabel;
    selectedLabel_->setObjectName(QStringLiteral("selectedLanguageLabel"));
    QFont selFont = selectedLabel_->font();
    selFont.setBold(true);
    selectedLabel_->setFont(selFont);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < LanguagePager::kSlots; ++i) {
        auto* slot = new QToolButton;
        slot->setObjectName(QStringLiteral("languageSlot%1").arg(i));
        slot->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        slot->setIconSize(kFlagSize);
        slot->setAutoRaise(true);
        slot->setFixedSize(kFlagSize.width() + 48, kFlagSize.height() + 40);
        slot->setCursor(Qt::PointingHandCursor);
        connect(slot, &QToolButton::clicked, this, [this, i] { chooseLanguageSlot(i); });
        grid->addWidget(slot, i / 3, i % 3, Qt::AlignCenter);
        slots_.append(slot);
    }
    // Fixed cells: a page with fewer entries keeps them in their places.
    for (int c = 0; c < 3; ++c) {
        grid->setColumnMinimumWidth(c, slots_[0]->width());
        grid->setColumnStretch(c, 1);
    }
    for (int r = 0; r < 2; ++r)
        grid->setRowMinimumHeight(r, slots_[0]->height());
    prevButton_ = new QToolButton;
    prevButton_->setObjectName(QStringLiteral("prevButton"));
    nextButton_ = new QToolButton;
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    for (QToolButton* b : {prevButton_, nextButton_}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(90);
    }
    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    connect(prevButton_, &QToolButton::clicked, this, &TFSetting::prevLanguagePage);
    connect(nextButton_, &QToolButton::clicked, this, &TFSetting::nextLanguagePage);
    // Fixed-width holders keep the page label centred when a button hides.
    auto* prevHolder = new QWidget;
    auto* prevLayout = new QHBoxLayout(prevHolder);
    prevLayout->setContentsMargins(0, 0, 0, 0);
    prevLayout->addWidget(prevButton_);
    prevLayout->addStretch();
    auto* nextHolder = new QWidget;
    auto* nextLayout = new QHBoxLayout(nextHolder);
    nextLayout->setContentsMargins(0, 0, 0, 0);
    nextLayout->addStretch();
    nextLayout->addWidget(nextButton_);
    prevHolder->setMinimumWidth(110);
    nextHolder->setMinimumWidth(110);
    auto* pagerRow = new QHBoxLayout;
    pagerRow->addWidget(prevHolder);
    pagerRow->addWidget(pageLabel_, 1);
    pagerRow->addWidget(nextHolder);
    auto* languageLayout = new QVBoxLayout(languagePage);
    languageLayout->addWidget(selectedLabel_);
    languageLayout->addLayout(grid);
    languageLayout->addStretch();
    languageLayout->addLayout(pagerRow);

    stack_ = new QStackedWidget;
    stack_->addWidget(mainPage);
    stack_->addWidget(connectionPage);
    stack_->addWidget(languagePage);

    // Device library page.
    auto* libraryPage = new QWidget;
    folderList_ = new QListWidget;
    addFolder_ = new QPushButton;
    removeFolder_ = new QPushButton;
    connect(addFolder_, &QPushButton::clicked, this, &TFSetting::addLibraryFolder);
    connect(removeFolder_, &QPushButton::clicked, this, &TFSetting::removeLibraryFolder);
    chooseLibraryFolder = [this] { return QFileDialog::getExistingDirectory(this, QString(), QDir::homePath()); };
    auto* folderButtons = new QVBoxLayout;
    folderButtons->addWidget(addFolder_);
    folderButtons->addWidget(removeFolder_);
    folderButtons->addStretch();
    auto* libraryLayout = new QHBoxLayout(libraryPage);
    libraryLayout->addWidget(folderList_, 1);
    libraryLayout->addLayout(folderButtons);
    stack_->addWidget(libraryPage);

    okButton_ = new QPushButton;
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton;
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton_, &QPushButton::clicked, this, &TFSetting::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &TFSetting::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(line);
    layout->addWidget(stack_, 1);
    layout->addLayout(buttons);

    setMinimumSize(520, 420);
    followLanguage(SetLangOrder::SoftwareOptions, [this] { Set_Lang(); });
    prepare();
}

TFSetting::~TFSetting() = default;

void TFSetting::Set_Lang()
{
    setWindowTitle(captionOrFallback(367, 368));
    homeButton_->setToolTip(LT(381));
    languageButton_->setText(LT(369));
    connectionButton_->setText(LT(370));
    libraryButton_->setText(LT(2031));
    addFolder_->setText(LT(2032));
    removeFolder_->setText(LT(2033));
    internetBox_->setText(LT(378));
    updateBox_->setText(LT(379));
    checkButton_->setText(LT(380));
    prevButton_->setText(LT(374));
    prevButton_->setToolTip(LT(375));
    nextButton_->setText(LT(376));
    nextButton_->setToolTip(LT(377));
    okButton_->setText(LT(382));
    cancelButton_->setText(LT(383));
    pageLabel_->setText(pager_.pageLabel());
    selectedLabel_->setText(selectedLanguageText(state_.settings.language));
    updateSubtitle();
    refreshResultText();
}

void TFSetting::prepare()
{
    checker_->cancel();
    result_ = Result::None;
    resultLabel_->hide();
    // The boxes start from the stored options at every opening, so OK without
    // a visit to the connection page stores them unchanged.
    internetBox_->setChecked(state_.settings.internetEnabled);
    updateBox_->setChecked(state_.settings.updateCheckEnabled);
    folderList_->clear();
    folderList_->addItems(readGsdLibraryUserFolders(state_));
    showMainPage();
    applyEnabling();
}

void TFSetting::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        prepare();
    QDialog::showEvent(event);
}

TFSetting::Page TFSetting::currentPage() const
{
    return Page(stack_->currentIndex());
}

void TFSetting::updateSubtitle()
{
    switch (currentPage()) {
    case MainPage: subtitleLabel_->setText(LT(368)); break;
    case ConnectionPage: subtitleLabel_->setText(LT(391)); break;
    case LanguagePage: subtitleLabel_->setText(LT(390)); break;
    case LibraryPage: subtitleLabel_->setText(LT(2031)); break;
    }
}

void TFSetting::showMainPage()
{
    stack_->setCurrentIndex(MainPage);
    homeButton_->hide();
    updateSubtitle();
}

void TFSetting::showConnectionPage()
{
    stack_->setCurrentIndex(ConnectionPage);
    internetBox_->setChecked(state_.settings.internetEnabled);
    updateBox_->setChecked(state_.settings.updateCheckEnabled);
    result_ = Result::None;
    resultLabel_->hide();
    homeButton_->show();
    updateSubtitle();
    applyEnabling();
}

void TFSetting::showLanguagePage()
{
    stack_->setCurrentIndex(LanguagePage);
    homeButton_->show();
    updateSubtitle();
    pager_.load(state_.languageDir());
    selectedLabel_->setText(selectedLanguageText(state_.settings.language));
    fillLanguageSlots();
}

void TFSetting::applyEnabling()
{
    const ConnectionEnabling e = connectionEnabling(internetBox_->isChecked(), updateBox_->isChecked());
    updateBox_->setEnabled(e.updateBoxEnabled);
    checkButton_->setEnabled(e.checkButtonEnabled && !checker_->isRunning());
}

void TFSetting::fillLanguageSlots()
{
    const QStringList entries = pager_.pageEntries();
    const QString dir = state_.languageDir();
    for (int i = 0; i < slots_.size(); ++i) {
        QToolButton* slot = slots_[i];
        if (i >= entries.size()) {
            slot->hide();
            continue;
        }
        const QString& name = entries[i];
        slot->setText(name);
        slot->setToolTip(name);
        const QString flag = flagPath(dir, name);
        QPixmap pixmap;
        if (!flag.isEmpty())
            pixmap.load(flag);
        if (pixmap.isNull()) {
            slot->setIcon(QIcon());
            slot->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            slot->setIcon(QIcon(pixmap.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            slot->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
        slot->show();
    }
    pageLabel_->setText(pager_.pageLabel());
    prevButton_->setVisible(pager_.prevVisible());
    nextButton_->setVisible(pager_.nextVisible());
}

void TFSetting::nextLanguagePage()
{
    pager_.next();
    fillLanguageSlots();
}

void TFSetting::prevLanguagePage()
{
    pager_.prev();
    fillLanguageSlots();
}

void TFSetting::chooseLanguageSlot(int slot)
{
    const QStringList entries = pager_.pageEntries();
    if (slot < 0 || slot >= entries.size())
        return;
    if (!chooseLanguage(state_, entries[slot], prompter()))
        return;
    if (onLanguageChanged_)
        onLanguageChanged_();
    Set_Lang();
}

void TFSetting::checkAvailableUpdate()
{
    if (checker_->isRunning())
        return;
    result_ = Result::None;
    if (!checker_->Check_Version())
        return;
    checkButton_->setEnabled(false);
    // The request runs in the background; say so until its answer arrives.
    result_ = Result::Checking;
    refreshResultText();
    resultLabel_->show();
}

void TFSetting::showCheckResult(bool newer)
{
    result_ = newer ? Result::Newer : Result::NoUpdate;
    refreshResultText();
    resultLabel_->show();
    applyEnabling();
}

void TFSetting::refreshResultText()
{
    switch (result_) {
    case Result::None: resultLabel_->clear(); break;
    case Result::Checking: resultLabel_->setText(LT(387).toHtmlEscaped()); break;
    case Result::Newer: resultLabel_->setText(linkHtml(downloadUrl(state_.type()), LT(388))); break;
    case Result::NoUpdate: resultLabel_->setText(LT(389).toHtmlEscaped()); break;
    }
}

void TFSetting::showLibraryPage()
{
    stack_->setCurrentIndex(LibraryPage);
    homeButton_->show();
    updateSubtitle();
}

void TFSetting::addLibraryFolder()
{
    const QString folder = chooseLibraryFolder ? chooseLibraryFolder() : QString();
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(folder);
    for (int i = 0; i < folderList_->count(); ++i)
        if (folderList_->item(i)->text() == clean)
            return;
    folderList_->addItem(clean);
}

void TFSetting::removeLibraryFolder()
{
    delete folderList_->takeItem(folderList_->currentRow());
}

void TFSetting::accept()
{
    QStringList folders;
    for (int i = 0; i < folderList_->count(); ++i)
        folders << folderList_->item(i)->text();
    if (folders != readGsdLibraryUserFolders(state_)) {
        QString error;
        if (!saveGsdLibraryUserFolders(state_, folders, &error)) {
            prompter().error(error);
            return;
        }
    }
    const bool run = storeConnectionOptions(state_.settings, internetBox_->isChecked(), updateBox_->isChecked());
    if (scheduler_)
        scheduler_->setEnabled(run);
    QDialog::accept();
}

void TFSetting::done(int result)
{
    checker_->cancel();
    QDialog::done(result);
}
