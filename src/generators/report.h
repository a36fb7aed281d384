#pragma once
// The configuration report: one self-contained HTML document describing a
// stored configuration for the commissioning file: the converter, the
// communication settings with the editor's captions (secrets masked), every
// PROFIBUS slave with its GSD identity, modules and parameter values, the
// input/output byte counts, every mapping table's used rows, the problems of
// the configuration and the bank files the compiler builds from it.
//
// Building gathers the model from the files (nothing is written); rendering
// turns a model into the document and never touches the disk.
// generatedFile() is the report's entry of the generated files' registry.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/appstate.h"
#include "config/configuration.h"

namespace generated {
struct File;
}

namespace report {

struct Setting {
    QString caption;
    QString value;
    bool heading = false;  // a caption line without a value
};

struct SettingsGroup {
    QString title;
    QList<Setting> rows;
};

struct Parameter {
    QString name;
    QString value;   // the GSD text of the value, else its number
    QString number;  // the number, where `value` is a text
};

struct Module {
    int slot = 0;  // 1-based
    QString name;
    bool manual = false;   // typed in by hand
    bool missing = false;  // the GSD file no longer has the module's reference
    int in = 0;
    int out = 0;
    QString config;  // configuration bytes, "0x13, 0x23"
    QList<Parameter> parameters;
};

struct Slave {
    int address = 0;
    int modbusId = -1;  // -1: the converter type has none
    QString gsdFile;
    QString vendor, model, identNumber, revision;
    QString gsdError;  // the GSD file cannot be used: what the slave shows instead
    int in = 0;        // input bytes (Num_Inp)
    int out = 0;       // output bytes (Num_Out)
    QList<Module> modules;
    QList<Parameter> parameters;  // the slave's user parameters
    QString manualPrm;            // hand-typed user parameter bytes, when used
};

struct Table {
    QString title;    // the table's name
    QString file;     // its file
    QString part;     // the row group's caption, empty for a single group
    QString slave;    // the slave the rows belong to, empty for a network-wide table
    QString id;       // the table declaration's id and the row group's element
    QString group;
    QStringList columns;  // captions, the row number first

    // The rows as shown (cells as the report prints them, the row number
    // first). They are made when asked for from the configuration's rows the
    // table refers to, so a table of many rows is not held a second time.
    using RowVisitor = std::function<void(const QStringList& cells)>;
    std::function<void(const RowVisitor&)> visitRows;
    void forEachRow(const RowVisitor& visit) const
    {
        if (visitRows)
            visitRows(visit);
    }
    QList<QStringList> rows() const;
};

struct Problem {
    bool error = true;
    QString line;
};

struct BankFile {
    QString name;
    qint64 size = 0;
    QString sha256;  // lower-case hexadecimal
};

struct Model {
    ConverterType type = 0;
    QString softwareCode, hardwareCode, version, description;
    QString configName, configDir;
    QDateTime generated;

    QString settingsNote;  // why the settings shown are not those of the file (none, unreadable)
    QList<SettingsGroup> settings;

    QString networkError;
    QList<Slave> slaves;
    qint64 totalIn = 0, totalOut = 0;  // in 64 bits: a stored count may be any int

    QList<Table> tables;
    QStringList tableErrors;  // table files that cannot be read

    QList<Problem> problems;

    QString compileError;  // shown in place of the bank files
    QList<BankFile> banks;
};

// The model of the configuration.
Model build(const config::Configuration& configuration, const QDateTime& now = QDateTime::currentDateTime());
// The model of the configuration open in `state` (ConfigDir and its files set).
Model build(const AppState& state, const QDateTime& now = QDateTime::currentDateTime());

// The document: XHTML-style UTF-8 with inline styles, no scripts, no outside
// links; every text from the configuration is escaped. Written as UTF-8
// while it is made (the document is not held a second time as text).
QByteArray render(const Model& model);
// The same document as text.
QString toHtml(const Model& model);

// Text made safe for the document: markup characters escaped, characters XML
// does not allow replaced by U+FFFD, line breaks as <br/>.
QString escapeText(const QString& text);

// The report in the registry of generated files (command "report", the main
// window's report dialog). It describes every converter type; its load never
// fails (what cannot be read is shown in the report).
const generated::File& generatedFile();

}  // namespace report
