#include "ui/profibus/gsdlibrarydialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/prompter.h"

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;  // index into the library's entries; -1 for a vendor row

enum Column { ColName, ColIdent, ColRevision, ColGsdRevision, ColModules, ColFile, ColumnCount };

}  // namespace

GsdLibraryDialog::GsdLibraryDialog(AppState& app, QWidget* parent) : DialogBase(parent), app_(app)
{
    chooseFile = [this] {
        QFileDialog dlg(this, QString(), fileFolder.isEmpty() ? QDir::homePath() : fileFolder);
        dlg.setNameFilters({QStringLiteral("GSD file (*.gsd *.GSD *.gs? *.GS?)"), QStringLiteral("Any file (*.*)")});
        dlg.setFileMode(QFileDialog::ExistingFile);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };
    chooseImportFiles = [this] {
        return QFileDialog::getOpenFileNames(this, QString(), QDir::homePath(),
                                             QStringLiteral("GSD file, zip archive (*.gs? *.GS? *.zip *.ZIP);;"
                                                            "Any file (*.*)"));
    };
    chooseImportFolder = [this] { return QFileDialog::getExistingDirectory(this, QString(), QDir::homePath()); };

    searchLabel_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setClearButtonEnabled(true);
    searchLabel_->setBuddy(search_);
    connect(search_, &QLineEdit::textChanged, this, [this] { fill(); });

    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(ColumnCount);
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setMinimumSize(640, 300);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(true);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { showWarnings(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(ColName, kEntryRole).toInt() >= 0)
            confirm();
    });

    warningsLabel_ = new QLabel(this);
    warnings_ = new QPlainTextEdit(this);
    warnings_->setReadOnly(true);
    warnings_->setMaximumHeight(110);
    status_ = new QLabel(this);

    fromFile_ = new QPushButton(this);
    importFiles_ = new QPushButton(this);
    importFolder_ = new QPushButton(this);
    const OkCancelRow buttons = makeOkCancelRow();
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(fromFile_, &QPushButton::clicked, this, &GsdLibraryDialog::fromFile);
    connect(importFiles_, &QPushButton::clicked, this, &GsdLibraryDialog::importFiles);
    connect(importFolder_, &QPushButton::clicked, this, &GsdLibraryDialog::importFolder);
    connect(ok_, &QPushButton::clicked, this, &GsdLibraryDialog::confirm);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel_);
    searchRow->addWidget(search_, 1);
    buttons.layout->insertWidget(0, importFiles_);
    buttons.layout->insertWidget(1, importFolder_);
    buttons.layout->insertWidget(2, fromFile_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(searchRow);
    top->addWidget(tree_, 1);
    top->addWidget(status_);
    top->addWidget(warningsLabel_);
    top->addWidget(warnings_);
    top->addLayout(buttons.layout);

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(860, 560);
}

void GsdLibraryDialog::Set_Lang()
{
    setWindowTitle(LT(2014));
    searchLabel_->setText(LT(2015));
    search_->setPlaceholderText(LT(2039));
    search_->setToolTip(LT(2039));
    tree_->setHeaderLabels({LT(2019), LT(2020), LT(2021), LT(2023), LT(2024), LT(2022)});
    warningsLabel_->setText(LT(2025));
    fromFile_->setText(LT(2016));
    importFiles_->setText(LT(2017));
    importFolder_->setText(LT(2018));
    ok_->setText(LT(172));
    cancel_->setText(LT(173));
    fill();
}

void GsdLibraryDialog::load(std::optional<quint16> preferIdent)
{
    preferIdent_ = preferIdent;
    chosen_.clear();
    QDir().mkpath(gsdLibraryFolder(app_));
    library_.refresh(gsdLibraryFolders(app_), gsdLibraryCachePath(app_));
    fill();
    search_->setFocus();
}

void GsdLibraryDialog::fill()
{
    const QString current = [&] {
        const QTreeWidgetItem* item = tree_->currentItem();
        const int i = item ? item->data(ColName, kEntryRole).toInt() : -1;
        return i >= 0 && i < library_.entries().size() ? library_.entries()[i].path : QString();
    }();
    tree_->clear();
    // Vendors in the order their first device is found (the preferred ident
    // number first, then alphabetical).
    QHash<QString, QTreeWidgetItem*> vendors;
    const QList<int> hits = library_.find(search_->text(), preferIdent_);
    QTreeWidgetItem* select = nullptr;
    QTreeWidgetItem* first = nullptr;
    for (const int i : hits) {
        const GsdLibraryEntry& e = library_.entries()[i];
        const QString vendor = e.vendorText();
        QTreeWidgetItem*& group = vendors[vendor.toLower()];
        if (!group) {
            group = new QTreeWidgetItem(tree_, {vendor});
            group->setData(ColName, kEntryRole, -1);
            QFont f = group->font(ColName);
            f.setBold(true);
            group->setFont(ColName, f);
        }
        auto* item = new QTreeWidgetItem(group, {e.modelText(), e.identText(), e.revisionText(),
                                                 QString::number(e.gsdRevision), QString::number(e.modules),
                                                 e.fileName});
        item->setData(ColName, kEntryRole, i);
        item->setToolTip(ColFile, QDir::toNativeSeparators(e.path));
        if (!e.warnings.isEmpty())
            item->setIcon(ColName, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        if (!first)
            first = item;
        if (e.path == current)
            select = item;
    }
    tree_->expandAll();
    if (!select)
        select = first;
    if (select)
        tree_->setCurrentItem(select);
    int refused = 0;
    for (const GsdLibraryEntry& e : library_.entries())
        refused += e.accepted ? 0 : 1;
    status_->setText(LT(2030).arg(hits.size()).arg(refused));
    showWarnings();
}

bool GsdLibraryDialog::selectPath(const QString& path)
{
    for (int g = 0; g < tree_->topLevelItemCount(); ++g)
        for (int c = 0; c < tree_->topLevelItem(g)->childCount(); ++c) {
            QTreeWidgetItem* item = tree_->topLevelItem(g)->child(c);
            if (library_.entries()[item->data(ColName, kEntryRole).toInt()].path == QFileInfo(path).absoluteFilePath()) {
                tree_->setCurrentItem(item);
                return true;
            }
        }
    return false;
}

void GsdLibraryDialog::showWarnings()
{
    const QTreeWidgetItem* item = tree_->currentItem();
    const int i = item ? item->data(ColName, kEntryRole).toInt() : -1;
    if (i < 0 || i >= library_.entries().size()) {
        warnings_->clear();
        ok_->setEnabled(false);
        return;
    }
    ok_->setEnabled(true);
    const GsdLibraryEntry& e = library_.entries()[i];
    warnings_->setPlainText(e.warnings.isEmpty() ? LT(2026) : e.warnings.join(QLatin1Char('\n')));
}

void GsdLibraryDialog::fromFile()
{
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty())
        return;
    chosen_ = path;
    accept();
}

void GsdLibraryDialog::importFiles()
{
    const QStringList files = chooseImportFiles ? chooseImportFiles() : QStringList();
    if (!files.isEmpty())
        runImport(files);
}

void GsdLibraryDialog::importFolder()
{
    const QString folder = chooseImportFolder ? chooseImportFolder() : QString();
    if (!folder.isEmpty())
        runImport({folder});
}

void GsdLibraryDialog::runImport(const QStringList& sources)
{
    const QList<GsdImportItem> items = importIntoLibrary(sources, gsdLibraryFolder(app_), library_.entries());
    int added = 0, identical = 0, beside = 0, refused = 0;
    QStringList notes;
    for (const GsdImportItem& i : items) {
        switch (i.outcome) {
        case GsdImportItem::Outcome::Added:
            ++added;
            break;
        case GsdImportItem::Outcome::Identical:
            ++identical;
            break;
        case GsdImportItem::Outcome::KeptBeside:
            ++beside;
            notes << LT(2028).arg(QFileInfo(i.target).fileName(), QFileInfo(i.note).fileName());
            break;
        case GsdImportItem::Outcome::Refused:
            ++refused;
            notes << LT(2029).arg(i.source, i.note);
            break;
        }
    }
    library_.refresh(gsdLibraryFolders(app_), gsdLibraryCachePath(app_));
    fill();
    QString text = LT(2027).arg(added).arg(identical).arg(beside).arg(refused);
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'));
    if (refused)
        prompter().warning(text);
    else
        prompter().information(text);
}

void GsdLibraryDialog::confirm()
{
    const QTreeWidgetItem* item = tree_->currentItem();
    const int i = item ? item->data(ColName, kEntryRole).toInt() : -1;
    if (i < 0 || i >= library_.entries().size())
        return;
    chosen_ = library_.entries()[i].path;
    accept();
}
