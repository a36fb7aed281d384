#include "ui/profibus/tfprofi_network.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/langtext.h"
#include "generators/eds.h"
#include "checks/processimage.h"
#include "generators/generatedfile.h"
#include "mapping/canframes.h"
#include "mapping/tables.h"
#include "ui/app/codeheader.h"
#include "ui/mapping/canframedialogs.h"
#include "ui/mapping/bacnetaccessdialog.h"
#include "ui/mapping/networktabledialog.h"
#include "ui/mapping/processimagedialog.h"
#include "ui/mapping/slavetabledialogs.h"
#include "ui/app/reopen.h"
#include "ui/profibus/slaveeditordialog.h"
#include "ui/profibus/masteroptionsdialog.h"
#include "ui/profibus/gsdlibrarydialog.h"
#include "ui/profibus/storedslavedialog.h"
#include "xml/xmldoc.h"

namespace {

QString textOf(int index, const char* fixed)
{
    return index >= 0 ? LT(index) : QString::fromUtf8(fixed);
}

}  // namespace

TFPROFI_Network::TFPROFI_Network(AppState& app, QWidget* parent)
    : DialogBase(parent), app_(app), editor_(app)
{
    device_ = new SlaveEditorDialog(app.type(), this);
    options_ = new MasterOptionsDialog(this);
    runSlaveDialog = [](SlaveEditorDialog& d) { return execReopened(d) == QDialog::Accepted; };
    runOptionsDialog = [](MasterOptionsDialog& d) { return execReopened(d) == QDialog::Accepted; };
    runTableDialog = [](TableDialog& d) { return d.exec() == QDialog::Accepted; };
    chooseEdsFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), app_.configDir(), eds::generatedFile().filter({}));
    };
    // The per-slave list editor a button of the type opens (IEC 61850 variables, MQTT topics).
    for (const NetworkButton& b : converterProfile(app.type()).networkButtons.buttons)
        if (const mapping::TableSpec* spec = mapping::findTableSpec(b.table);
            !slaveTable_ && b.action == NetworkAction::EditTable && spec)
            slaveTable_ = newSlaveTableDialog(*spec, app, this);
    runSlaveTableDialog = [](SlaveTableDialog& d) { return d.exec() == QDialog::Accepted; };
    chooseGsdFile = [this] { return chooseFromLibrary(); };
    runLibraryDialog = [](GsdLibraryDialog& d) { return execReopened(d) == QDialog::Accepted; };
    chooseRelinkFile = [this](const Device& d) { return chooseFromLibrary(quint16(d.Index_N)); };
    runStoredDialog = [](StoredSlaveDialog& d) { return execReopened(d) == QDialog::Accepted; };

    heading_ = makeBoldLabel(this, 1.2);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(460, 420);
    tree_->setUniformRowHeights(true);
    // Long parameter byte lines scroll instead of being cut.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent() == tree_->topLevelItem(0))
            modifySlave();
    });

    add_ = new QPushButton(this);
    modify_ = new QPushButton(this);
    remove_ = new QPushButton(this);
    findGsd_ = new QPushButton(this);
    master_ = new QPushButton(this);
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    ok_->setDefault(true);
    connect(add_, &QPushButton::clicked, this, &TFPROFI_Network::addSlave);
    connect(modify_, &QPushButton::clicked, this, &TFPROFI_Network::modifySlave);
    connect(remove_, &QPushButton::clicked, this, &TFPROFI_Network::removeSlave);
    connect(findGsd_, &QPushButton::clicked, this, &TFPROFI_Network::findGsd);
    connect(master_, &QPushButton::clicked, this, &TFPROFI_Network::masterOptions);
    connect(ok_, &QPushButton::clicked, this, &TFPROFI_Network::confirm);
    connect(cancel_, &QPushButton::clicked, this, &TFPROFI_Network::reject);

    auto* side = new QVBoxLayout;
    auto* slaveBox = new QGroupBox(this);
    slaveBox->setObjectName(QStringLiteral("slaveBox"));
    auto* slaveLayout = new QVBoxLayout(slaveBox);
    slaveLayout->addWidget(add_);
    slaveLayout->addWidget(modify_);
    slaveLayout->addWidget(remove_);
    slaveLayout->addWidget(findGsd_);
    if (mapping::tablesPlaceSlaveBytes(app.type())) {
        imageMap_ = new QPushButton(this);
        connect(imageMap_, &QPushButton::clicked, this, &TFPROFI_Network::showProcessImage);
        slaveLayout->addWidget(imageMap_);
    }
    side->addWidget(slaveBox);
    auto* masterBox = new QGroupBox(this);
    masterBox->setObjectName(QStringLiteral("masterBox"));
    auto* masterLayout = new QVBoxLayout(masterBox);
    masterLayout->addWidget(master_);
    side->addWidget(masterBox);

    // The type's own buttons, as its profile lists them.
    const NetworkButtons& group = converterProfile(app.type()).networkButtons;
    if (!group.buttons.isEmpty()) {
        typeGroup_ = new QGroupBox(this);
        auto* l = new QVBoxLayout(typeGroup_);
        for (const NetworkButton& b : group.buttons) {
            auto* button = new QPushButton(typeGroup_);
            l->addWidget(button);
            typeButtons_.append(button);
            connect(button, &QPushButton::clicked, this, [this, b] { runButton(b); });
        }
        side->addWidget(typeGroup_);
    }
    side->addStretch(1);
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(ok_);
    okRow->addWidget(cancel_);
    side->addLayout(okRow);

    auto* body = new QHBoxLayout;
    body->addWidget(tree_, 1);
    body->addLayout(side);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    top->addLayout(body, 1);

    followLanguage(SetLangOrder::ProfibusNetwork, [this] { Set_Lang(); });
    resize(820, 560);
}

TFPROFI_Network::~TFPROFI_Network() = default;

void TFPROFI_Network::setPrompter(Prompter* prompter)
{
    DialogBase::setPrompter(prompter);
    device_->setPrompter(prompter);
}

void TFPROFI_Network::editCanFrames(bool send, bool info)
{
    const int index = selectedSlave(true);
    if (index < 0)
        return;
    Device& slave = editor_.network().Devices[index];
    if (info) {
        if (!canInfo_[send])
            canInfo_[send] = new CanByteAssignmentDialog(send, this);
        if (runCanInfo)
            runCanInfo(*canInfo_[send], slave);
        else
            canInfo_[send]->edit(slave, prompter());
        return;
    }
    if (!canFrames_[send])
        canFrames_[send] = new CanFrameTableDialog(send, this);
    if (runCanFrames)
        runCanFrames(*canFrames_[send], slave);
    else
        canFrames_[send]->edit(slave, prompter());
}

void TFPROFI_Network::Set_Lang()
{
    setWindowTitle(LT(163));
    heading_->setText(LT(165));
    add_->setText(LT(169).trimmed());
    modify_->setText(LT(170));
    remove_->setText(LT(171));
    master_->setText(LT(167));
    ok_->setText(LT(172));
    cancel_->setText(LT(173));
    add_->setToolTip(LT(164));
    findGsd_->setText(LT(2008));
    findGsd_->setToolTip(LT(2009));
    master_->setToolTip(LT(168));
    if (imageMap_) {
        imageMap_->setText(LT(1853));
        imageMap_->setToolTip(LT(1833));
    }
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("slaveBox")))
        box->setTitle(LT(166));
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("masterBox")))
        box->setTitle(LT(193));
    const NetworkButtons& group = converterProfile(app_.type()).networkButtons;
    if (typeGroup_) {
        typeGroup_->setTitle(textOf(group.label, group.caption));
        for (int i = 0; i < typeButtons_.size(); ++i)
            typeButtons_[i]->setText(textOf(group.buttons[i].text, group.buttons[i].caption));
    }
    if (editor_.isLoaded())
        rebuildTree(selectedSlave());
}

void TFPROFI_Network::showProcessImage()
{
    if (!image_)
        image_ = new ProcessImageDialog(this);
    image_->setMap(mapping::processImageMap(app_, editor_.network().Devices));
    const int selected = selectedSlave(true);
    if (selected >= 0)
        image_->selectSlave(selected);
    if (runProcessImage)
        runProcessImage(*image_);
    else
        execReopened(*image_);
}

bool TFPROFI_Network::load()
{
    tree_->clear();
    if (!editor_.open(prompter()))
        return false;
    int select = -1;
    if (selectOnLoad_) {
        const QList<Device>& devices = editor_.network().Devices;
        for (int i = 0; i < devices.size() && select < 0; ++i)
            if (devices[i].ID == *selectOnLoad_)
                select = i;
        selectOnLoad_.reset();
    }
    rebuildTree(select);
    return true;
}

int TFPROFI_Network::execute()
{
    if (!load())
        return QDialog::Rejected;
    return execReopened(*this);
}

void TFPROFI_Network::rebuildTree(int select)
{
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {editor_.rootText()});
    for (int i = 0; i < editor_.devices().size(); ++i) {
        auto* node = new QTreeWidgetItem(root, {editor_.slaveText(i)});
        // A slave whose GSD file is missing keeps its stored lines, marked.
        if (const QString marker = editor_.missingMarker(i); !marker.isEmpty()) {
            const QBrush red(Qt::red);
            node->setForeground(0, red);
            node->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            node->setToolTip(0, marker);
            auto* line = new QTreeWidgetItem(node, {marker});
            line->setForeground(0, red);
        }
        for (const QString& line : editor_.slaveLines(i))
            new QTreeWidgetItem(node, {line});
    }
    tree_->expandAll();
    if (select >= 0 && select < root->childCount())
        tree_->setCurrentItem(root->child(select));
    else
        tree_->setCurrentItem(root);
    updateButtons();
}

void TFPROFI_Network::updateButtons()
{
    const int index = selectedSlave(true);
    findGsd_->setEnabled(index >= 0 && editor_.gsdMissing(index));
}

int TFPROFI_Network::selectedSlave(bool acceptChildLine) const
{
    QTreeWidgetItem* item = tree_->currentItem();
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!item || !root)
        return -1;
    if (acceptChildLine && item->parent() && item->parent()->parent() == root)
        item = item->parent();
    if (item->parent() != root)
        return -1;
    return root->indexOfChild(item);
}

void TFPROFI_Network::addSlave()
{
    editor_.gsdFolder();
    const QString chosen = chooseGsdFile ? chooseGsdFile() : QString();
    if (chosen.isEmpty())
        return;
    const QString target = editor_.copyGsdFile(chosen, prompter());
    if (target.isEmpty())
        return;
    // A new slave starts at the lowest free address (and Modbus identifier).
    if (!device_->openNew(target, editor_.lowestFreeAddress(), editor_.lowestFreeModbusId())) {
        prompter().error(device_->editor().openError());
        return;
    }
    showGsdWarnings();
    if (!runSlaveDialog(*device_))
        return;
    editor_.appendSlave(device_->record());
    rebuildTree(int(editor_.devices().size()) - 1);
}

void TFPROFI_Network::modifySlave()
{
    const int index = selectedSlave();
    if (index < 0)
        return;
    if (editor_.gsdMissing(index)) {
        // The stored data, read only; the user may link a GSD file from there.
        storedDialog()->show(editor_, index);
        if (runStoredDialog(*stored_))
            findGsd();
        return;
    }
    if (!editor_.canModify(index, prompter()))
        return;
    if (!device_->openExisting(editor_.gsdPathOf(index), editor_.devices()[index])) {
        prompter().error(device_->editor().openError());
        return;
    }
    showGsdWarnings();
    if (!runSlaveDialog(*device_))
        return;
    editor_.applySlave(index, device_->record());
    rebuildTree(index);
}

void TFPROFI_Network::removeSlave()
{
    const int index = selectedSlave();
    if (index < 0)
        return;
    if (!prompter().yesNo(editor_.removeQuestion(index)))
        return;
    editor_.removeSlave(index);
    rebuildTree(qMin(index, int(editor_.devices().size()) - 1));
}

GsdLibraryDialog* TFPROFI_Network::libraryDialog()
{
    if (!library_) {
        library_ = new GsdLibraryDialog(app_, this);
        library_->setPrompter(&prompter());
    }
    return library_;
}

QString TFPROFI_Network::chooseFromLibrary(std::optional<quint16> preferIdent)
{
    libraryDialog()->setPrompter(&prompter());
    library_->fileFolder = editor_.gsdFolder();
    library_->load(preferIdent);
    if (!runLibraryDialog(*library_))
        return {};
    return library_->chosenPath();
}

StoredSlaveDialog* TFPROFI_Network::storedDialog()
{
    if (!stored_)
        stored_ = new StoredSlaveDialog(this);
    return stored_;
}

void TFPROFI_Network::findGsd()
{
    const int index = selectedSlave(true);
    if (index < 0 || !editor_.gsdMissing(index))
        return;
    const QString chosen = chooseRelinkFile ? chooseRelinkFile(editor_.devices()[index]) : QString();
    if (chosen.isEmpty())
        return;
    const QString target = editor_.copyGsdFile(chosen, prompter());
    if (target.isEmpty())
        return;
    const Result<QStringList> relinked = editor_.relink(index, target);
    if (!relinked) {
        prompter().error(relinked.error().message());
        return;
    }
    const QStringList& notKept = *relinked;
    rebuildTree(index);
    const QString name = QFileInfo(target).fileName();
    if (notKept.isEmpty())
        prompter().information(LT(2010).arg(name));
    else
        prompter().warning(LT(2011).arg(name) + QLatin1Char('\n') + notKept.join(QLatin1Char('\n')));
}

void TFPROFI_Network::masterOptions()
{
    options_->setFactors(editor_.network().WD_Fact1, editor_.network().WD_Fact2);
    if (!runOptionsDialog(*options_))
        return;
    editor_.network().WD_Fact1 = options_->fact1();
    editor_.network().WD_Fact2 = options_->fact2();
}

void TFPROFI_Network::confirm()
{
    if (editor_.accept(prompter()))
        accept();
}

BacnetAccessDialog* TFPROFI_Network::bacnetDialog()
{
    if (!bacnet_)
        bacnet_ = new BacnetAccessDialog(app_, this);
    return bacnet_;
}

void TFPROFI_Network::setBacnetAccess()
{
    const int index = selectedSlave();
    if (index < 0)
        return;
    bacnetDialog()->setPrompter(&prompter());
    bacnetDialog()->editSlave(editor_.network().Devices[index]);
}

void TFPROFI_Network::runButton(const NetworkButton& button)
{
    switch (button.action) {
    case NetworkAction::EdsFile:
        writeEdsFile();
        return;
    case NetworkAction::CanByteAssignment:
    case NetworkAction::EditTable:
        break;
    }
    const mapping::TableSpec* spec = mapping::findTableSpec(button.table);
    if (!spec)
        return;
    const bool byteAssignment = button.action == NetworkAction::CanByteAssignment;
    if (spec->embedded)  // the frames kept in the selected slave
        editCanFrames(spec == &mapping::canSendFramesSpec(), byteAssignment);
    else if (slaveTable_ && &slaveTable_->spec() == spec)
        editSlaveTable();
    else if (spec->perSlave())  // the BACnet objects, with their own dialog
        setBacnetAccess();
    else
        openNetworkTable(*spec);
}

void TFPROFI_Network::editSlaveTable()
{
    const int index = selectedSlave();
    if (index < 0 || !slaveTable_)
        return;
    slaveTable_->openSlave(editor_.devices(), index, prompter());
    if (runSlaveTableDialog(*slaveTable_))
        slaveTable_->applyTo(editor_.network().Devices[index]);
}

void TFPROFI_Network::reject()
{
    // Cancel, Escape and the close box drop the changes only when the user says so.
    if (editor_.isModified() && !prompter().yesNo(LT(971)))
        return;
    QDialog::reject();
}

void TFPROFI_Network::showGsdWarnings()
{
    const QList<GsdWarning>& warnings = device_->editor().gsd().warnings;
    if (warnings.isEmpty())
        return;
    QStringList lines;
    for (int i = 0; i < warnings.size() && i < 10; ++i)
        lines << QStringLiteral("%1, line %2: %3")
                     .arg(QFileInfo(warnings[i].file).fileName())
                     .arg(warnings[i].line)
                     .arg(warnings[i].message);
    if (warnings.size() > 10)
        lines << QStringLiteral("… and %1 more").arg(warnings.size() - 10);
    prompter().warning(QStringLiteral("Parts of the GSD file could not be used:\n") + lines.join(QLatin1Char('\n')));
}

NetworkTableDialog* TFPROFI_Network::networkTable(const mapping::TableSpec& spec)
{
    NetworkTableDialog*& dialog = networkTables_[spec.id];
    if (!dialog)
        dialog = new NetworkTableDialog(spec, this);
    return dialog;
}

void TFPROFI_Network::openNetworkTable(const mapping::TableSpec& spec)
{
    if (!editor_.canOpenCanopenAccess(prompter()))
        return;
    NetworkTableDialog* dialog = networkTable(spec);
    if (!dialog->prepare(app_.configuration(), editor_.devices(), prompter()))
        return;
    runTableDialog(*dialog);
}

void TFPROFI_Network::writeEdsFile()
{
    const generated::File& eds = eds::generatedFile();
    // The file dialog asked about the name as typed; a name completed with
    // ".eds" is asked about by targetOf.
    const QString path = generated::targetOf(eds, chooseEdsFile ? chooseEdsFile() : QString(), true, prompter());
    if (!path.isEmpty())
        generated::save(eds, app_.configuration(), {}, path, prompter());
}

