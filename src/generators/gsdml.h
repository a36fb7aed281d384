#pragma once
// The PROFINET device description (GSDML 2.31) of converter type 6: the
// converter is one IO device whose modules are the PROFIBUS slaves, each fixed
// in the slot of its PROFIBUS address, plus an optional diagnostic module in
// slot 127.
//
// collect() reads the configuration into a Model, render() turns the model
// into the file's bytes; the caller writes them (xmlio::writeFileAtomically).
// generatedFile() is the file's entry of the generated files' registry;
// runStep() (gsdmlstep.cpp) is the main window's step around it.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "config/configuration.h"
#include "xml/xmltree.h"

namespace generated {
struct File;
}

namespace gsdml {

struct Slave {
    int id = 0;      // PROFIBUS address = slot
    int numInp = 0;  // input bytes
    int numOut = 0;  // output bytes
};

struct Model {
    bool diagnostic = false;  // PROFINET_ENABLE_DIAGNOSTIC
    bool extended = false;    // PROFINET_ENABLE_EXTENDED_DIAGNOSTIC
    QList<Slave> slaves;      // sorted by address (stable)
};

// The highest input and output length the access point accepts (IOConfigData).
constexpr int kMaxIoLength = 1440;
constexpr int kDiagnosticSlot = 127;

// Reads pargen.xml and Net_Profi.xml of the configuration (a missing file
// gives no flags / no slaves). A slave whose ID, Num_Inp or Num_Out is missing
// or out of range, or whose address is 0 (the slot of the access point),
// stops it: the error names the slave, and nothing may be written.
Result<Model> collect(const config::Configuration& configuration);
// The same over documents already read (an unreadable or malformed network
// stops it; a missing one is an empty network).
Result<Model> collectFrom(const Result<xmlio::TreeDocument>& pargen, const Result<xmlio::TreeDocument>& netProfi);
// Sorts by address; equal addresses keep their order.
void sortSlaves(QList<Slave>& slaves);

// Input length of the diagnostic module (one bit, or with the extended
// diagnostic one byte, per slave).
int diagnosticLength(const Model& model);

// The byte totals of the modules; above kMaxIoLength the PROFINET tool cannot
// take every module.
struct Totals {
    int input = 0;
    int output = 0;
    bool exceeded() const { return input > kMaxIoLength || output > kMaxIoLength; }
};
Totals totals(const Model& model);

// The lines of the document, without line ends.
QStringList lines(const Model& model);
// The file: ASCII lines ending in CR LF, no byte-order mark.
QByteArray render(const Model& model);

// File name: "GSDML-V2.31-Velmora-GW31700" [user part] "-YYYYMMDD.xml".
QString fixedFirstPart();
QString fixedLastPart(const QDate& date);
// The message that refuses a user part (a blank, a minus, or a character that
// cannot stand in a file name); none when it is accepted.
std::optional<QString> userPartError(const QString& userPart);
QString fileName(const QString& userPart, const QDate& date);

// "The PROFINET XML file is not created: " and the reason (a write error).
QString notCreatedMessage(const QString& reason);
// The warning about totals above kMaxIoLength (empty when within).
QString totalsWarning(const Totals& totals);
// The final message: the file name and its folder; with the totals when they
// exceed what the PROFINET tool accepts.
QString createdMessage(const QString& name, const QString& folder, const Totals& totals);

// The GSDML file in the registry of generated files (command "gsdml", the
// "PROFINET XML" step). Its name is generated (fileName(userPart, date of
// Inputs::now)); the user chooses the folder.
const generated::File& generatedFile();

}  // namespace gsdml

class AppState;
class Prompter;

namespace gsdml {

// The "PROFINET XML" step without its windows: collect, ask the user part
// (`askUserPart` gets the two fixed parts and returns the accepted user part,
// or nothing on Cancel), ask for the target (`chooseFile` gets the file name and
// the starting folder and returns the chosen path, or nothing on Cancel; only
// its folder is used), write, and tell. Returns the written path (empty when
// nothing was written).
struct StepWindows {
    std::function<std::optional<QString>(const QString& firstPart, const QString& lastPart)> askUserPart;
    std::function<std::optional<QString>(const QString& name, const QString& startFolder)> chooseFile;
};
QString runStep(const AppState& state, const QDate& today, const StepWindows& windows, Prompter& prompter);

}  // namespace gsdml
