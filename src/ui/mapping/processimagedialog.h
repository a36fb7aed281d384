#pragma once
// The process image map: the slaves of the network on the left; for the
// selected one its input and output bytes as two grids of eight bytes a row,
// each byte coloured by the table whose rows use it, overlaps marked red and
// the rows named in the byte's hint.

#include "ui/app/dialogbase.h"

#include "checks/processimage.h"

class QLabel;
class QListWidget;
class QTableWidget;

class ProcessImageDialog : public DialogBase {
    Q_OBJECT
public:
    explicit ProcessImageDialog(QWidget* parent = nullptr);

    void setMap(const mapping::ProcessImageMap& map);
    void selectSlave(int index);

    QListWidget* slaveList() const { return slaves_; }
    QTableWidget* grid(mapping::SlaveData data) const { return data == mapping::SlaveData::Input ? input_ : output_; }
    void Set_Lang();

private:
    void showSlave(int index);
    void fillGrid(QTableWidget* grid, const mapping::SlaveImageMap& slave, mapping::SlaveData data);
    void fillLegend();

    mapping::ProcessImageMap map_;
    QLabel* note_ = nullptr;
    QListWidget* slaves_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QLabel* outputLabel_ = nullptr;
    QTableWidget* input_ = nullptr;
    QTableWidget* output_ = nullptr;
    QLabel* legend_ = nullptr;
};
