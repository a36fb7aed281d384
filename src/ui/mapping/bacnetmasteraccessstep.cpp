#include "ui/mapping/bacnetmasteraccessstep.h"

#include <QPushButton>

#include "app/appstate.h"
#include "app/langtext.h"
#include "mapping/bacnetmaster.h"
#include "mapping/tables.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/tableview.h"

namespace bm = mapping::bacnetmaster;

namespace {

// Text shown when the settings hold no BACnet type.
constexpr int kNoBacnetType = 935;

int shapeOf(int bacnetType) { return bm::addressShown(bacnetType) ? bacnetType : -1; }

}  // namespace

BacnetMasterAccessStep::BacnetMasterAccessStep(AppState& state, QWidget* parent)
    : QObject(parent), state_(state), window_(parent)
{
}

TableFileDialog& BacnetMasterAccessStep::dialogFor(int bacnetType)
{
    const int shape = shapeOf(bacnetType);
    auto it = dialogs_.find(shape);
    if (it != dialogs_.end())
        return *it->second;
    auto* dialog = new TableFileDialog(bm::specFor(shape), SetLangOrder::Other, state_, window_);
    // The read page shows the byte count of the chosen property in "NByte".
    dialog->model(0)->setRowCellHint([](const QStringList& cells, int column) -> QString {
        if (column != mapping::bacnetread::NByte)
            return {};
        const auto hint = bm::readByteHint(cells.value(mapping::bacnetread::ObjectType),
                                           cells.value(mapping::bacnetread::Property));
        return hint ? QString::number(*hint) : QString();
    });
    // The table has Delete Row and Insert Row only.
    dialog->copyButton()->hide();
    dialog->pasteButton()->hide();
    // Wide enough for the write page, which has the more columns.
    const TableView* write = dialog->view(1);
    int width = 60;
    for (int c = 0; c < write->model()->columnCount(); ++c)
        if (!write->isColumnHidden(c))
            width += write->columnWidth(c);
    dialog->resize(qMin(width, 1400), dialog->height());
    dialogs_[shape] = dialog;
    return *dialog;
}

bool BacnetMasterAccessStep::run(Prompter& prompter)
{
    const bm::StoredType type = bm::readBacnetMasterType(state_.configuration());
    if (!type.known)
        prompter.error(LT(kNoBacnetType));
    return dialogFor(type.value).run(prompter);
}
