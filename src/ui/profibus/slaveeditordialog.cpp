#include "ui/profibus/slaveeditordialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "ui/app/codeheader.h"
#include "ui/profibus/parameterpanel.h"
#include "ui/profibus/slavetablewidgets.h"
#include "ui/profibus/smalldialogs.h"

namespace {

// The room the delegate of `t` needs for `text` in one cell.
int cellWidth(const QTableWidget* t, const QString& text)
{
    const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + 4;
    return QFontMetrics(t->font()).horizontalAdvance(text) + margin;
}

// The module lists ask for the width their columns need with the name column
// `nameWidth` wide (at most `cap` in all, so the dialog still fits a small
// screen); the name column stretches into what the dialog gives. The width
// comes from every module of the device, so the dialog does not grow while
// modules are inserted.
void widenForNames(QTableWidget* t, int nameColumn, int nameWidth, int cap)
{
    QHeaderView* h = t->horizontalHeader();
    int width = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < t->columnCount(); ++c) {
        int column = h->sectionSizeHint(c);
        if (c == nameColumn)
            column = std::max(column, nameWidth);
        for (int r = 0; r < t->rowCount(); ++r)
            if (const QTableWidgetItem* item = t->item(r, c); item && c != nameColumn)
                column = std::max(column, cellWidth(t, item->text()));
        width += column;
    }
    t->setMinimumWidth(std::min(width, cap));
}

void setHeaders(QTableWidget* t, const QList<int>& texts)
{
    QStringList h;
    for (int i : texts)
        h << LT(i);
    t->setHorizontalHeaderLabels(h);
}

void setLamp(QLabel* lamp, bool on)
{
    lamp->setFixedSize(16, 16);
    lamp->setStyleSheet(QStringLiteral("border-radius: 8px; border: 1px solid #555; background: %1;")
                            .arg(on ? QStringLiteral("#2bb24c") : QStringLiteral("#d83a3a")));
    lamp->setProperty("on", on);
}

}  // namespace

SlaveEditorDialog::SlaveEditorDialog(ConverterType type, QWidget* parent) : DialogBase(parent), editor_(type)
{
    runDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    addModule_ = new AddModuleDialog(this);
    addPrm_ = new UserPrmBytesDialog(this);
    move_ = new MoveModuleDialog(this);

    heading_ = makeBoldLabel(this, 1.2);
    stationLabel_ = new QLabel(this);
    modbusLabel_ = new QLabel(this);
    station_ = new QLineEdit(this);
    modbus_ = new QLineEdit(this);
    station_->setMaximumWidth(80);
    modbus_->setMaximumWidth(80);
    tabs_ = new QTabWidget(this);
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &SlaveEditorDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* modulesPage = new QWidget;
    buildModulesPage(modulesPage);
    tabs_->addTab(modulesPage, QString());

    // Module parameters: the selected modules on the left, their parameters beside.
    auto* modulePrmPage = new QWidget;
    prmModules_ = newTable({}, modulePrmPage);
    prmModules_->setColumnCount(5);
    fitColumns(prmModules_, 1);
    prmModules_->setMinimumWidth(330);
    prmModules_->setMaximumWidth(460);
    modulePanel_ = new ParameterPanel(&gsdView_, {244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256},
                                modulePrmPage);
    auto* mp = new QHBoxLayout(modulePrmPage);
    mp->addWidget(prmModules_);
    mp->addWidget(modulePanel_, 1);
    tabs_->addTab(modulePrmPage, QString());
    connect(prmModules_, &QTableWidget::currentCellChanged, this, [this](int row) {
        modulePanel_->setSource(ParameterPanel::Source{
            [this, row] {
                const auto& sel = editor_.gsd().Selected_Modules;
                return row >= 0 && row < sel.size() ? sel[row].List_TExt_User_Prm_Data_Ref
                                                    : QList<TExt_User_Prm_Data_Ref>{};
            },
            [this, row] {
                const auto& sel = editor_.gsd().Selected_Modules;
                if (row < 0 || row >= sel.size())
                    return QByteArray();
                return QByteArray(reinterpret_cast<const char*>(sel[row].Ext_User_Prm_Data_Modify.data()),
                                  qBound(0, sel[row].Ext_Module_Prm_Data_Len, kGsdPrmCapacity));
            },
            [this, row](int ref) -> qint64 {
                const TGSD_File& g = editor_.gsd();
                const TModule& m = g.Selected_Modules[row];
                const TExtUserPrmData* def = g.Get_ExtUserPrmData(m.List_TExt_User_Prm_Data_Ref[ref].Ref_Prm_Data);
                return def ? g.Get_Value_Prm_Modify(m, m.List_TExt_User_Prm_Data_Ref[ref], *def) : 0;
            },
            [this, row](int ref, const QString& text) {
                const bool ok = editor_.applyModuleValue(row, ref, text);
                if (ok)
                    refreshIdentity();
                return ok;
            },
            [this, row](int ref) {
                const bool ok = editor_.defaultModuleValue(row, ref);
                if (ok)
                    refreshIdentity();
                return ok;
            },
            [this, row](int ref, const QString& text) { return editor_.moduleValueRefusal(row, ref, text); }});
    });

    auto* userPage = new QWidget;
    userPanel_ = new ParameterPanel(&gsdView_, {259, 260, 261, 262, 273, 265, 266, 267, 268, 269, 270, 271, 272},
                              userPage);
    useManual_ = new QCheckBox(userPage);
    modifyManual_ = new QPushButton(userPage);
    manualLength_ = new QLabel(userPage);
    manualBytes_ = new QLabel(userPage);
    manualBytes_->setWordWrap(true);
    auto* up = new QVBoxLayout(userPage);
    up->addWidget(userPanel_, 1);
    auto* manualRow = new QHBoxLayout;
    manualRow->addWidget(useManual_);
    manualRow->addWidget(modifyManual_);
    manualRow->addStretch(1);
    up->addLayout(manualRow);
    up->addWidget(manualLength_);
    up->addWidget(manualBytes_);
    tabs_->addTab(userPage, QString());
    connect(useManual_, &QCheckBox::toggled, this, [this](bool on) {
        editor_.gsd().Use_Usr_PRM_Manually = on;
        userPanel_->refresh();
    });
    connect(modifyManual_, &QPushButton::clicked, this, &SlaveEditorDialog::modifyManualPrm);

    auto* capPage = new QWidget;
    buildCapabilitiesPage(capPage);
    tabs_->addTab(capPage, QString());
    auto* optPage = new QWidget;
    buildOptionsPage(optPage);
    tabs_->addTab(optPage, QString());

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(stationLabel_);
    idRow->addWidget(station_);
    idRow->addSpacing(24);
    idRow->addWidget(modbusLabel_);
    idRow->addWidget(modbus_);
    idRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading_);
    top->addLayout(idRow);
    top->addWidget(tabs_, 1);
    top->addLayout(buttons);

    for (ParameterPanel* panel : {modulePanel_, userPanel_})
        panel->showError = [this](const QString& text) { prompter().error(text); };

    applyLayout();
    optionsToWidgets();  // the initial values: address and Modbus identifier "1"
    followLanguage(SetLangOrder::ProfibusDevice, [this] { Set_Lang(); });
    resize(1120, 720);
}

SlaveEditorDialog::~SlaveEditorDialog() = default;

void SlaveEditorDialog::setPrompter(Prompter* p)
{
    DialogBase::setPrompter(p);
    addModule_->setPrompter(p);
    addPrm_->setPrompter(p);
}

void SlaveEditorDialog::buildModulesPage(QWidget* page)
{
    for (QLabel*& l : identity_) {
        l = new QLabel(page);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // The parameter bytes of the selected modules grow with every insertion:
    // they scroll inside a one-line field, so nothing below them moves.
    prmBytes_ = new QLineEdit(page);
    prmBytes_->setObjectName(QStringLiteral("prmBytes"));
    prmBytes_->setReadOnly(true);
    prmBytes_->setFrame(false);
    prmBytes_->setFocusPolicy(Qt::ClickFocus);
    prmBytes_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    limitsBox_ = new QGroupBox(page);
    auto* limits = new QGridLayout(limitsBox_);
    for (int i = 0; i < 6; ++i) {
        limitNames_[i] = new QLabel(limitsBox_);
        limitValues_[i] = new QLabel(limitsBox_);
        limitValues_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        limitValues_[i]->setMinimumWidth(40);
        limits->addWidget(limitNames_[i], i % 3, (i / 3) * 2);
        limits->addWidget(limitValues_[i], i % 3, (i / 3) * 2 + 1);
    }
    availableLabel_ = new QLabel(page);
    selectedLabel_ = new QLabel(page);
    available_ = newTable({}, page);
    available_->setColumnCount(4);
    fitColumns(available_, 0);
    selected_ = newTable({}, page);
    selected_->setColumnCount(7);
    fitColumns(selected_, 1);
    configLabel_ = new QLabel(page);
    configBytes_ = new QLabel(page);
    configBytes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line, empty or not: the list above keeps its height.
    configBytes_->setFixedHeight(configBytes_->fontMetrics().height() + 4);
    for (QPushButton** b : {&insert_, &insertAll_, &remove_, &removeAll_, &manual_, &up_, &down_, &position_})
        *b = new QPushButton(page);
    connect(insert_, &QPushButton::clicked, this, &SlaveEditorDialog::insertModule);
    connect(insertAll_, &QPushButton::clicked, this, &SlaveEditorDialog::insertAll);
    connect(remove_, &QPushButton::clicked, this, &SlaveEditorDialog::removeModule);
    connect(removeAll_, &QPushButton::clicked, this, &SlaveEditorDialog::removeAll);
    connect(manual_, &QPushButton::clicked, this, &SlaveEditorDialog::manualModule);
    connect(up_, &QPushButton::clicked, this, &SlaveEditorDialog::moveUp);
    connect(down_, &QPushButton::clicked, this, &SlaveEditorDialog::moveDown);
    connect(position_, &QPushButton::clicked, this, &SlaveEditorDialog::moveTo);
    connect(available_, &QTableWidget::cellDoubleClicked, this, [this] { insertModule(); });
    connect(available_, &QTableWidget::currentCellChanged, this,
            [this](int row) { configBytes_->setText(editor_.moduleConfigPreview(row)); });
    connect(selected_, &QTableWidget::cellDoubleClicked, this, [this](int row) { editSelectedManual(row); });

    auto* ident = new QGridLayout;
    for (int i = 0; i < 5; ++i)
        ident->addWidget(identity_[i], i % 3, i / 3);
    auto* prmRow = new QHBoxLayout;
    prmRow->setSpacing(0);
    prmRow->addWidget(identity_[5]);
    prmRow->addWidget(prmBytes_, 1);
    ident->addLayout(prmRow, 3, 0, 1, 2);
    ident->setColumnStretch(0, 1);
    ident->setColumnStretch(1, 1);
    auto* head = new QHBoxLayout;
    head->addLayout(ident, 1);
    head->addWidget(limitsBox_);

    auto* insertRow = new QHBoxLayout;
    insertRow->addWidget(insert_, 1);
    insertRow->addWidget(insertAll_);
    auto* removeRow = new QHBoxLayout;
    removeRow->addWidget(remove_, 1);
    removeRow->addWidget(removeAll_);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addLayout(insertRow);
    middle->addLayout(removeRow);
    middle->addSpacing(12);
    middle->addWidget(manual_);
    middle->addSpacing(12);
    middle->addWidget(up_);
    middle->addWidget(down_);
    middle->addWidget(position_);
    middle->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(availableLabel_);
    left->addWidget(available_, 1);
    left->addWidget(configLabel_);
    left->addWidget(configBytes_);
    auto* right = new QVBoxLayout;
    right->addWidget(selectedLabel_);
    right->addWidget(selected_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 4);
    lists->addLayout(middle);
    lists->addLayout(right, 5);

    auto* top = new QVBoxLayout(page);
    top->addLayout(head);
    top->addLayout(lists, 1);
}

void SlaveEditorDialog::buildCapabilitiesPage(QWidget* page)
{
    auto* capBox = new QGroupBox(page);
    capBox->setObjectName(QStringLiteral("capBox"));
    auto* cg = new QGridLayout(capBox);
    for (int i = 0; i < 5; ++i) {
        capLamps_[i] = new QLabel(capBox);
        capNames_[i] = new QLabel(capBox);
        setLamp(capLamps_[i], false);
        cg->addWidget(capLamps_[i], i, 0);
        cg->addWidget(capNames_[i], i, 1);
    }
    cg->setColumnStretch(1, 1);
    cg->setRowStretch(5, 1);
    baudBox_ = new QGroupBox(page);
    auto* bg = new QGridLayout(baudBox_);
    for (int i = 0; i < 11; ++i) {
        baudLamps_[i] = new QLabel(baudBox_);
        baudNames_[i] = new QLabel(baudBox_);
        setLamp(baudLamps_[i], false);
        bg->addWidget(baudLamps_[i], i % 6, (i / 6) * 2);
        bg->addWidget(baudNames_[i], i % 6, (i / 6) * 2 + 1);
    }
    bg->setColumnStretch(1, 1);
    bg->setColumnStretch(3, 1);
    capHint_ = new QLabel(page);
    capHint_->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(capBox, 1);
    row->addWidget(baudBox_, 1);
    auto* top = new QVBoxLayout(page);
    top->addLayout(row);
    top->addWidget(capHint_);
    top->addStretch(1);
}

void SlaveEditorDialog::buildOptionsPage(QWidget* page)
{
    optionsBox_ = new QGroupBox(page);
    sync_ = new QCheckBox(optionsBox_);
    freeze_ = new QCheckBox(optionsBox_);
    resetProfibus_ = new QCheckBox(optionsBox_);
    resetTimeout_ = new QCheckBox(optionsBox_);
    time_ = new QLineEdit(optionsBox_);
    time_->setMaximumWidth(100);
    ms_ = new QLabel(optionsBox_);
    broadcast_ = new QCheckBox(optionsBox_);
    fromDevice_ = new QCheckBox(optionsBox_);
    connect(fromDevice_, &QCheckBox::toggled, this, [this](bool on) {
        insert_->setEnabled(!on);
        remove_->setEnabled(!on);
    });
    auto* g = new QGridLayout(optionsBox_);
    g->addWidget(sync_, 0, 0, 1, 3);
    g->addWidget(freeze_, 1, 0, 1, 3);
    g->addWidget(resetProfibus_, 2, 0, 1, 3);
    g->addWidget(resetTimeout_, 3, 0);
    g->addWidget(time_, 3, 1);
    g->addWidget(ms_, 3, 2);
    g->addWidget(broadcast_, 4, 0, 1, 3);
    g->addWidget(fromDevice_, 5, 0, 1, 3);
    g->setColumnStretch(3, 1);
    auto* top = new QVBoxLayout(page);
    top->addWidget(optionsBox_);
    top->addStretch(1);
}

void SlaveEditorDialog::applyLayout()
{
    const SlaveLayout l = slaveLayout(editor_.type());
    modbusLabel_->setVisible(l.modbusId);
    modbus_->setVisible(l.modbusId);
    resetTimeout_->setVisible(l.timeoutBox);
    time_->setVisible(l.timeoutBox);
    ms_->setVisible(l.timeoutBox);
    resetProfibus_->setVisible(l.profibusReset);
    broadcast_->setVisible(l.sendBroadcast);
    fromDevice_->setVisible(l.modulesFromDevice);
}

void SlaveEditorDialog::Set_Lang()
{
    setWindowTitle(LT(203));
    heading_->setText(LT(204));
    modbusLabel_->setText(LT(205));
    stationLabel_->setText(LT(206));
    station_->setToolTip(LT(300));
    modbus_->setToolTip(LT(301));
    ok_->setText(LT(207));
    cancel_->setText(LT(208));
    ok_->setToolTip(LT(302));
    cancel_->setToolTip(LT(303));
    for (int i = 0; i < 5; ++i)
        tabs_->setTabText(i, LT(209 + i));
    limitsBox_->setTitle(LT(299));
    for (int i = 0; i < 6; ++i)
        limitNames_[i]->setText(LT(220 + i));
    availableLabel_->setText(LT(226));
    selectedLabel_->setText(LT(227));
    setHeaders(available_, {228, 229, 230, 231});
    setHeaders(selected_, {232, 228, 229, 230, 231, 233, 234});
    // The two address columns stay empty: their headers take two lines so
    // the module names keep the room.
    for (int c : {5, 6}) {
        QString text = selected_->horizontalHeaderItem(c)->text();
        const int blank = text.indexOf(QLatin1Char(' '));
        if (blank > 0)
            text[blank] = QLatin1Char('\n');
        selected_->horizontalHeaderItem(c)->setText(text);
    }
    fitModuleLists();
    setHeaders(prmModules_, {232, 228, 229, 230, 231});
    configLabel_->setText(LT(318));
    insert_->setText(LT(235));
    insertAll_->setText(LT(236));
    remove_->setText(LT(237));
    removeAll_->setText(LT(238));
    manual_->setText(LT(239));
    up_->setText(LT(240));
    down_->setText(LT(241));
    position_->setText(LT(242));
    insert_->setToolTip(LT(304));
    insertAll_->setToolTip(LT(305));
    remove_->setToolTip(LT(306));
    removeAll_->setToolTip(LT(307));
    manual_->setToolTip(LT(308));
    up_->setToolTip(LT(309));
    down_->setToolTip(LT(310));
    position_->setToolTip(LT(311));
    modulePanel_->setLang();
    userPanel_->setLang();
    useManual_->setText(LT(257));
    modifyManual_->setText(LT(258));
    modifyManual_->setToolTip(LT(314));
    for (int i = 0; i < 5; ++i)
        capNames_[i]->setText(LT(274 + i));
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("capBox")))
        box->setTitle(LT(212));
    baudBox_->setTitle(LT(279));
    for (int i = 0; i < 11; ++i)
        baudNames_[i]->setText(LT(280 + i));
    capHint_->setText(LT(317));
    optionsBox_->setTitle(LT(297));
    sync_->setText(LT(293));
    freeze_->setText(LT(294));
    resetProfibus_->setText(LT(295));
    resetTimeout_->setText(LT(slaveLayout(editor_.type()).timeoutText));
    ms_->setText(LT(296));
    broadcast_->setText(LT(875));
    broadcast_->setToolTip(LT(316));
    fromDevice_->setText(LT(978));
    fromDevice_->setToolTip(LT(315));
    refreshAll(currentSlot());
}

bool SlaveEditorDialog::openNew(const QString& gsdPath, int stationAddress, int modbusId)
{
    // "modules from device" keeps what the window held at its previous use.
    editor_.options.modbusId = modbus_->text();
    editor_.options.modulesFromDevice = fromDevice_->isChecked();
    const bool ok = editor_.openNew(gsdPath);
    if (stationAddress >= 0)
        editor_.options.stationAddress = QString::number(stationAddress);
    if (modbusId >= 0)
        editor_.options.modbusId = QString::number(modbusId);
    optionsToWidgets();
    tabs_->setCurrentIndex(0);
    refreshAll();
    editor_.markUnchanged();
    return ok;
}

bool SlaveEditorDialog::openExisting(const QString& gsdPath, const Device& stored)
{
    const bool ok = editor_.openExisting(gsdPath, stored);
    optionsToWidgets();
    tabs_->setCurrentIndex(0);
    refreshAll();
    editor_.markUnchanged();
    return ok;
}

bool SlaveEditorDialog::isModified()
{
    widgetsToOptions();
    return editor_.isModified();
}

void SlaveEditorDialog::reject()
{
    // Cancel, Escape and the close box: nothing changed closes at once.
    if (isModified() && !prompter().yesNo(LT(971)))
        return;
    QDialog::reject();
}

void SlaveEditorDialog::optionsToWidgets()
{
    const SlaveOptions& o = editor_.options;
    station_->setText(o.stationAddress);
    modbus_->setText(o.modbusId);
    sync_->setEnabled(o.syncEnabled);
    sync_->setChecked(o.sync);
    freeze_->setEnabled(o.freezeEnabled);
    freeze_->setChecked(o.freeze);
    resetProfibus_->setChecked(o.resetProfibus);
    resetTimeout_->setChecked(o.resetTimeout);
    time_->setText(o.time);
    broadcast_->setChecked(o.sendBroadcast);
    fromDevice_->setChecked(o.modulesFromDevice);
    insert_->setEnabled(!o.modulesFromDevice);
    remove_->setEnabled(!o.modulesFromDevice);
    useManual_->blockSignals(true);
    useManual_->setChecked(editor_.gsd().Use_Usr_PRM_Manually);
    useManual_->blockSignals(false);
}

void SlaveEditorDialog::widgetsToOptions()
{
    SlaveOptions& o = editor_.options;
    o.stationAddress = station_->text();
    o.modbusId = modbus_->text();
    o.sync = sync_->isChecked();
    o.freeze = freeze_->isChecked();
    o.resetProfibus = resetProfibus_->isChecked();
    o.resetTimeout = resetTimeout_->isChecked();
    o.time = time_->text();
    o.sendBroadcast = broadcast_->isChecked();
    o.modulesFromDevice = fromDevice_->isChecked();
}

void SlaveEditorDialog::refreshAll(int selectSlot)
{
    gsdView_ = &editor_.gsd();
    refreshIdentity();
    const TGSD_File& g = editor_.gsd();
    available_->setRowCount(int(g.Modules_List.size()));
    for (int i = 0; i < g.Modules_List.size(); ++i) {
        const TModule& m = g.Modules_List[i];
        setRow(available_, i,
               {m.Mod_Name, QString::number(m.Byte_In()), QString::number(m.Byte_Out()), modulePrmText(m)});
    }
    configBytes_->clear();
    refreshSelected(selectSlot);
    userPanel_->setSource(ParameterPanel::Source{
        [this] { return editor_.gsd().List_TExt_User_Prm_Data_Ref; },
        [this] {
            const TGSD_File& g = editor_.gsd();
            if (g.Use_Usr_PRM_Manually)
                return editor_.manualUserPrm();
            return QByteArray(reinterpret_cast<const char*>(g.Arr_Ext_Prm_Data_Modify.data()),
                              qBound(0, g.Len_Ext_Prm_Data_Const, kGsdPrmCapacity));
        },
        [this](int ref) -> qint64 {
            const TGSD_File& g = editor_.gsd();
            const TExt_User_Prm_Data_Ref& r = g.List_TExt_User_Prm_Data_Ref[ref];
            const TExtUserPrmData* def = g.Get_ExtUserPrmData(r.Ref_Prm_Data);
            return def ? g.Get_Value_User_Prm_Modify(r, *def) : 0;
        },
        [this](int ref, const QString& text) { return editor_.applyUserValue(ref, text); },
        [this](int ref) { return editor_.defaultUserValue(ref); },
        [this](int ref, const QString& text) { return editor_.userValueRefusal(ref, text); }});
    refreshCapabilities();
    refreshManualLabels();
}

void SlaveEditorDialog::refreshIdentity()
{
    const TGSD_File& g = editor_.gsd();
    identity_[0]->setText(LT(214) + g.Model_Name);
    identity_[1]->setText(LT(215) + g.Vendor_Name);
    identity_[2]->setText(LT(216) + QStringLiteral("0x%1").arg(g.Ident_Number, 4, 16, QLatin1Char('0')).toUpper().replace(
                                        QStringLiteral("0X"), QStringLiteral("0x")));
    identity_[3]->setText(LT(217) + QFileInfo(editor_.gsdPath()).fileName());
    identity_[4]->setText(LT(218) + QString::number(g.Max_User_Prm_Data_Len));
    identity_[5]->setText(LT(219));
    const QString bytes = editor_.selectedPrmBytes();
    prmBytes_->setText(bytes);
    prmBytes_->setCursorPosition(0);
    prmBytes_->setToolTip(bytes);
    const int values[6] = {g.Max_Input_Len, g.Max_Output_Len, g.Max_Data_Len, g.Max_Module, g.Byte_In_Used(),
                           g.Byte_Out_Used()};
    for (int i = 0; i < 6; ++i)
        limitValues_[i]->setText(QString::number(values[i]));
}

void SlaveEditorDialog::refreshSelected(int selectSlot)
{
    const TGSD_File& g = editor_.gsd();
    selected_->setRowCount(int(g.Selected_Modules.size()));
    prmModules_->blockSignals(true);
    const int prmKeep = prmModules_->currentRow();
    prmModules_->setRowCount(int(g.Selected_Modules.size()));
    for (int i = 0; i < g.Selected_Modules.size(); ++i) {
        const TModule& m = g.Selected_Modules[i];
        const QStringList cells = {QString::number(i + 1), m.Mod_Name, QString::number(m.Byte_In()),
                                   QString::number(m.Byte_Out()), modulePrmText(m)};
        setRow(selected_, i, cells + QStringList{QString(), QString()});
        setRow(prmModules_, i, cells);
    }
    if (selectSlot >= 0 && selectSlot < g.Selected_Modules.size())
        selected_->setCurrentCell(selectSlot, 0);
    const int prmRow = g.Selected_Modules.isEmpty() ? -1 : qBound(0, prmKeep, int(g.Selected_Modules.size()) - 1);
    prmModules_->setCurrentCell(prmRow, 0);
    prmModules_->blockSignals(false);
    emit prmModules_->currentCellChanged(prmRow, 0, -1, -1);
    refreshIdentity();
    fitModuleLists();
}

void SlaveEditorDialog::fitModuleLists()
{
    // Within these the lists, the buttons between them and the margins fit a
    // 1366-pixel screen.
    constexpr int kAvailableCap = 470, kSelectedCap = 620;
    const TGSD_File& g = editor_.gsd();
    int name = 0;
    for (const auto* list : {&g.Modules_List, &g.Selected_Modules})
        for (const TModule& m : *list)
            name = std::max(name, cellWidth(selected_, m.Mod_Name));
    widenForNames(available_, 0, name, kAvailableCap);
    widenForNames(selected_, 1, name, kSelectedCap);
}

void SlaveEditorDialog::refreshCapabilities()
{
    const TGSD_File& g = editor_.gsd();
    const bool caps[5] = {g.Freeze_Mode_supp, g.Sync_Mode_supp, g.Auto_Baud_supp, g.Set_Slave_Add_supp, g.Fail_Safe};
    for (int i = 0; i < 5; ++i)
        setLamp(capLamps_[i], caps[i]);
    const bool bauds[11] = {g.supp__9600, g.supp_19200, g.supp_31K25, g.supp_45K45, g.supp_93K75, g.supp_187K5,
                            g.supp__500K, g.supp___1M5, g.supp____3M, g.supp____6M, g.supp___12M};
    for (int i = 0; i < 11; ++i) {
        setLamp(baudLamps_[i], bauds[i]);
        baudLamps_[i]->setToolTip(LT(bauds[i] ? 291 : 292));
    }
}

void SlaveEditorDialog::refreshManualLabels()
{
    manualLength_->setText(editor_.manualLengthLabel());
    manualBytes_->setText(editor_.manualBytesLabel());
}

int SlaveEditorDialog::currentSlot() const { return selected_ ? selected_->currentRow() : -1; }

void SlaveEditorDialog::insertModule()
{
    const int row = available_->currentRow();
    if (row < 0 || !insert_->isEnabled())
        return;
    const Result<void> r = editor_.insertModule(row);
    if (!r.ok()) {
        prompter().error(r.error().message());
        return;
    }
    refreshSelected(int(editor_.gsd().Selected_Modules.size()) - 1);
}

void SlaveEditorDialog::insertAll()
{
    const Result<void> r = editor_.insertAll();
    // The modules that fitted are shown before the message about the rest.
    refreshSelected(-1);
    if (!r.ok())
        prompter().error(r.error().message());
}

void SlaveEditorDialog::removeModule()
{
    const int slot = currentSlot();
    if (slot < 0)
        return;
    editor_.removeModule(slot);
    refreshSelected(qMin(slot, int(editor_.gsd().Selected_Modules.size()) - 1));
}

void SlaveEditorDialog::removeAll()
{
    editor_.removeAll();
    refreshSelected(-1);
}

void SlaveEditorDialog::manualModule()
{
    addModule_->prepare(false);
    if (!runDialog(*addModule_))
        return;
    editor_.addManualModule(addModule_->description(), addModule_->bytes());
    refreshSelected(int(editor_.gsd().Selected_Modules.size()) - 1);
}

void SlaveEditorDialog::editSelectedManual(int slot)
{
    if (slot < 0 || slot >= editor_.gsd().Selected_Modules.size())
        return;
    const TModule& m = editor_.gsd().Selected_Modules[slot];
    if (m.Module_Reference < kGsdManualModuleReference)
        return;
    addModule_->prepare(true, m.Mod_Name,
                        QByteArray(reinterpret_cast<const char*>(m.Config.data()), qBound(0, m.Len_Config, 21)));
    if (!runDialog(*addModule_))
        return;
    editor_.modifyManualModule(slot, addModule_->description(), addModule_->bytes());
    refreshSelected(slot);
}

void SlaveEditorDialog::moveUp() { refreshSelected(editor_.moveUp(currentSlot())); }
void SlaveEditorDialog::moveDown() { refreshSelected(editor_.moveDown(currentSlot())); }

void SlaveEditorDialog::moveTo()
{
    const int slot = currentSlot();
    if (slot < 0)
        return;
    move_->prepare(selected_->rowCount(), slot);
    if (!runDialog(*move_))
        return;
    refreshSelected(editor_.moveTo(slot, move_->position()));
}

void SlaveEditorDialog::modifyManualPrm()
{
    addPrm_->prepare(editor_.manualUserPrm());
    if (!runDialog(*addPrm_))
        return;
    editor_.setManualUserPrm(addPrm_->bytes());
    refreshManualLabels();
    userPanel_->refresh();
}

void SlaveEditorDialog::confirm()
{
    widgetsToOptions();
    if (editor_.accept(prompter()))
        accept();
}
