#include "generators/gsdml.h"

#include <QHash>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/langtext.h"
#include "app/textcodec.h"
#include "app/texthelpers.h"
#include "generators/generatedfile.h"

namespace gsdml {

namespace {

// Texts of the generator.
constexpr int kBlankRefused = 116;
constexpr int kMinusRefused = 117;
constexpr int kCharacterRefused = 1856;
// Takes four arguments in this order: the element, the slave, the lowest and the highest value
// allowed.
constexpr int kBadSlaveValue = 1857;
constexpr int kSlotZero = 1858;
// Takes the input total, the output total and then the limit that applies to them.
constexpr int kTooManyBytes = 1859;
constexpr int kNotCreated = 1860;
constexpr int kCreated = 1861;

const QString kVendor = QStringLiteral("Velmoratec");
const QString kFamily = QStringLiteral("GW31700");
const QString kOrderNumber = QStringLiteral("GW31700-A1");
// Shared by the slave modules and the diagnostic module; the access point has its own order
// number.
const QString kModuleOrderNumber = QStringLiteral("12345-0040-M");
// Written twice on the root element: as the default namespace and as the first half of the schema
// location. A validating reader pairs the two by exact text, so both must come from this constant.
const QString kProfileNamespace = QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Characters a file name cannot hold besides the blank and the minus, which
// have their own messages.
const QString kRefusedCharacters = QStringLiteral("/\\:*?\"<>|");

// "0x" and eight upper-case hexadecimal digits.
QString hex8(int value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0')); }

// The lines of the document, one element or comment each, indented by depth.
class Lines {
public:
    using Attributes = QList<QPair<QString, QString>>;

    // Writes the start tag at the current depth and indents what follows one step deeper. The
    // caller must pair it with a close of the same tag, in reverse order of opening, or the
    // document is not well-formed.
    void open(const QString& tag, const Attributes& attributes = {})
    {
        add(QLatin1Char('<') + tag + attributeText(attributes) + QLatin1Char('>'));
        ++depth_;
    }
    void close(const QString& tag)
    {
        // Lowered before the line is added, so that the end tag lines up with its start tag and
        // not with the children.
        --depth_;
        add(QStringLiteral("</") + tag + QLatin1Char('>'));
    }
    void empty(const QString& tag, const Attributes& attributes) { add(QLatin1Char('<') + tag + attributeText(attributes) + QStringLiteral("/>")); }
    // The content goes in as it stands, unlike attribute values, so a caller must pass text that
    // needs no escaping in XML.
    void text(const QString& tag, const QString& content) { add(QStringLiteral("<%1>%2</%1>").arg(tag, content)); }
    // The content is not escaped either. Markup in it is allowed, but XML forbids two hyphens in a
    // row inside a comment.
    void comment(const QString& content) { add(QStringLiteral("<!-- ") + content + QStringLiteral(" -->")); }
    // Adds a line without indentation whatever the depth; the XML declaration uses it, since
    // nothing may come before it in the file.
    void raw(const QString& line) { out_.append(line); }
    // Moves the lines out instead of copying them, so it is the last call on a writer.
    QStringList take() { return std::move(out_); }

private:
    // Puts a blank before each pair, so an empty list gives an empty string and the tag closes
    // right after its name. The pairs keep their list order in the file. Values have &, <, > and
    // the double quote escaped; names do not. Both arguments are filled in one pass, so a "%1"
    // inside a value stays as it is.
    static QString attributeText(const Attributes& attributes)
    {
        QString s;
        for (const auto& a : attributes)
            s += QStringLiteral(" %1=\"%2\"").arg(a.first, a.second.toHtmlEscaped());
        return s;
    }
    // Two blanks for each open element: a line at depth 3 starts with six.
    void add(const QString& line) { out_.append(QString(depth_ * 2, QLatin1Char(' ')) + line); }

    QStringList out_;
    // Number of elements now open; it is back at 0 once lines has closed the root.
    int depth_ = 0;
};

QString num(int v) { return QString::number(v); }

// name and info are text identifiers, not the texts shown, and need an entry in textTable. Without
// an order number the element is left out, which is how the virtual submodules use it.
void moduleInfo(Lines& l, const QString& name, const QString& info, const QString& orderNumber = {})
{
    l.open(QStringLiteral("ModuleInfo"));
    l.empty(QStringLiteral("Name"), {{QStringLiteral("TextId"), name}});
    l.empty(QStringLiteral("InfoText"), {{QStringLiteral("TextId"), info}});
    if (!orderNumber.isEmpty())
        l.empty(QStringLiteral("OrderNumber"), {{QStringLiteral("Value"), orderNumber}});
    l.close(QStringLiteral("ModuleInfo"));
}

// Describes all bytes of one direction as a single octet string. direction is used as the element
// name, "Input" or "Output", and length must be above 0, which the callers check first.
void dataItem(Lines& l, const QString& direction, int length, const QString& textId)
{
    l.open(direction);
    l.empty(QStringLiteral("DataItem"), {{QStringLiteral("DataType"), QStringLiteral("OctetString")},
                                        {QStringLiteral("Length"), num(length)},
                                        {QStringLiteral("TextId"), textId}});
    l.close(direction);
}

// Describes the head of the device, fixed in slot 0, and lists which modules may be plugged and
// where. The module references here point at items that slaveModule and diagnosticModule write
// later in the same document.
void accessPoint(Lines& l, const Model& m)
{
    l.open(QStringLiteral("DeviceAccessPointList"));
    l.open(QStringLiteral("DeviceAccessPointItem"),
           {{QStringLiteral("PNIO_Version"), QStringLiteral("V2.3")},
            {QStringLiteral("RequiredSchemaVersion"), QStringLiteral("V2.25")},
            {QStringLiteral("ID"), QStringLiteral("IDD_1")},
            {QStringLiteral("PhysicalSlots"), QStringLiteral("0..127")},
            {QStringLiteral("ModuleIdentNumber"), QStringLiteral("0x00000001")},
            {QStringLiteral("MinDeviceInterval"), QStringLiteral("64")},
            {QStringLiteral("ImplementationType"), QStringLiteral("SERIAL")},
            {QStringLiteral("DNS_CompatibleName"), QStringLiteral("SERIAL")},
            {QStringLiteral("FixedInSlots"), QStringLiteral("0")},
            {QStringLiteral("ObjectUUID_LocalIndex"), QStringLiteral("1")},
            {QStringLiteral("MultipleWriteSupported"), QStringLiteral("true")},
            {QStringLiteral("MaxSupportedRecordSize"), QStringLiteral("8192")},
            {QStringLiteral("ParameterizationSpeedupSupported"), QStringLiteral("true")},
            {QStringLiteral("PowerOnToCommReady"), QStringLiteral("350")},
            {QStringLiteral("DeviceAccessSupported"), QStringLiteral("true")},
            {QStringLiteral("CheckDeviceID_Allowed"), QStringLiteral("false")},
            {QStringLiteral("NameOfStationNotTransferable"), QStringLiteral("true")}});

    l.open(QStringLiteral("ModuleInfo"));
    l.empty(QStringLiteral("Name"), {{QStringLiteral("TextId"), QStringLiteral("IDT_NAME_DAP1")}});
    l.empty(QStringLiteral("InfoText"), {{QStringLiteral("TextId"), QStringLiteral("IDT_INFO_DAP1")}});
    l.empty(QStringLiteral("VendorName"), {{QStringLiteral("Value"), kVendor}});
    l.empty(QStringLiteral("OrderNumber"), {{QStringLiteral("Value"), kOrderNumber}});
    l.close(QStringLiteral("ModuleInfo"));

    l.open(QStringLiteral("SubslotList"));
    // The numbers from 32768 on come back below as the SubslotNumber of the interface and of the
    // two ports; both places must agree.
    const QList<QPair<int, QString>> subslots = {{1, QStringLiteral("IDT_SUBSLOT_1")},
                                                 {32768, QStringLiteral("IDT_SUBSLOT_Interface")},
                                                 {32769, QStringLiteral("IDT_SUBSLOT_Port1")},
                                                 {32770, QStringLiteral("IDT_SUBSLOT_Port2")}};
    for (const auto& s : subslots)
        l.empty(QStringLiteral("SubslotItem"), {{QStringLiteral("SubslotNumber"), num(s.first)}, {QStringLiteral("TextId"), s.second}});
    l.close(QStringLiteral("SubslotList"));

    // The limit holds for each direction by itself, so the data length for both together is twice
    // that.
    l.empty(QStringLiteral("IOConfigData"), {{QStringLiteral("MaxInputLength"), num(kMaxIoLength)},
                                             {QStringLiteral("MaxOutputLength"), num(kMaxIoLength)},
                                             {QStringLiteral("MaxDataLength"), num(2 * kMaxIoLength)}});

    l.open(QStringLiteral("UseableModules"));
    // The PROFIBUS address of a slave is also its PROFINET slot: the slave at address 5 is module
    // IDM_5, fixed in slot 5. This is why addresses must be unique and cannot be 0.
    for (const Slave& s : m.slaves)
        l.empty(QStringLiteral("ModuleItemRef"), {{QStringLiteral("ModuleItemTarget"), QStringLiteral("IDM_") + num(s.id)},
                                                  {QStringLiteral("FixedInSlots"), num(s.id)}});
    // Must depend on the same flag as the diagnosticModule call in lines; otherwise this reference
    // would name a module that is not in the document.
    if (m.diagnostic)
        l.empty(QStringLiteral("ModuleItemRef"), {{QStringLiteral("ModuleItemTarget"), QStringLiteral("IDM_D")},
                                                  {QStringLiteral("FixedInSlots"), num(kDiagnosticSlot)}});
    l.close(QStringLiteral("UseableModules"));

    l.open(QStringLiteral("VirtualSubmoduleList"));
    l.open(QStringLiteral("VirtualSubmoduleItem"),
           {{QStringLiteral("ID"), QStringLiteral("IDS_V1")}, {QStringLiteral("SubmoduleIdentNumber"), QStringLiteral("0x00000000")}});
    l.empty(QStringLiteral("IOData"), {{QStringLiteral("IOPS_Length"), QStringLiteral("1")}, {QStringLiteral("IOCS_Length"), QStringLiteral("1")}});
    moduleInfo(l, QStringLiteral("IDT_NAME_VS1"), QStringLiteral("IDT_INFO_VS1"));
    l.close(QStringLiteral("VirtualSubmoduleItem"));
    l.close(QStringLiteral("VirtualSubmoduleList"));

    l.open(QStringLiteral("SystemDefinedSubmoduleList"));
    l.open(QStringLiteral("InterfaceSubmoduleItem"), {{QStringLiteral("ID"), QStringLiteral("IDS_I")},
                                                      {QStringLiteral("SubmoduleIdentNumber"), QStringLiteral("0x00000001")},
                                                      {QStringLiteral("SubslotNumber"), QStringLiteral("32768")},
                                                      {QStringLiteral("TextId"), QStringLiteral("IDT_NAME_IS")},
                                                      {QStringLiteral("SupportedRT_Classes"), QStringLiteral("RT_CLASS_1")},
                                                      {QStringLiteral("SupportedProtocols"), QStringLiteral("SNMP;LLDP")},
                                                      {QStringLiteral("SupportedMibs"), QStringLiteral("MIB2")}});
    l.open(QStringLiteral("ApplicationRelations"));
    l.empty(QStringLiteral("TimingProperties"), {{QStringLiteral("SendClock"), QStringLiteral("32")},
                                                 {QStringLiteral("ReductionRatio"), QStringLiteral("1 2 4 8 16 32 64 128 256 512")}});
    l.close(QStringLiteral("ApplicationRelations"));
    l.close(QStringLiteral("InterfaceSubmoduleItem"));
    // p is added to the interface's subslot number: port 1 is 32769 with text IDT_NAME_PS1, port 2
    // is 32770 with IDT_NAME_PS2.
    for (int p = 1; p <= 2; ++p)
        l.empty(QStringLiteral("PortSubmoduleItem"), {{QStringLiteral("ID"), QStringLiteral("IDS_P%1").arg(p)},
                                                      {QStringLiteral("SubmoduleIdentNumber"), QStringLiteral("0x00000002")},
                                                      {QStringLiteral("SubslotNumber"), num(32768 + p)},
                                                      {QStringLiteral("TextId"), QStringLiteral("IDT_NAME_PS%1").arg(p)},
                                                      {QStringLiteral("MaxPortRxDelay"), QStringLiteral("350")},
                                                      {QStringLiteral("MaxPortTxDelay"), QStringLiteral("160")}});
    l.close(QStringLiteral("SystemDefinedSubmoduleList"));

    l.comment(QStringLiteral("This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters)."));
    // The element is inside a comment, so a reader of the description ignores it.
    l.comment(QStringLiteral("<FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/>"));
    l.close(QStringLiteral("DeviceAccessPointItem"));
    l.close(QStringLiteral("DeviceAccessPointList"));
}

// k is the place of the slave in the sorted list, counted from 1, and gives the ident numbers; the
// address gives the identifiers and text names. With slaves at addresses 3 and 7, the second is
// IDM_7 with ident number 0x00000002. Adding a slave at address 5 would move it to 0x00000003,
// while its name stays.
void slaveModule(Lines& l, const Slave& s, int k)
{
    const QString id = num(s.id);
    const QString name = QStringLiteral("IDT_NAME_M") + id;
    const QString info = QStringLiteral("IDT_INFO_M") + id;
    // channel and base each serve as a text identifier and as the identifier of a menu item.
    // textTable builds the same strings on its own, so a changed suffix must be changed there too.
    const QString channel = name + QStringLiteral("_IDT_REF_channel");
    const QString base = name + QStringLiteral("_Base_Parameters");
    // One name for the text, for the parameter itself and for the target of the menu's
    // ParameterRef. It is the same in each slave module, so the text is listed only once.
    const QString reaction = QStringLiteral("IDT_REF_reaction_to_cpu_stop");

    l.open(QStringLiteral("ModuleItem"), {{QStringLiteral("ID"), QStringLiteral("IDM_") + id}, {QStringLiteral("ModuleIdentNumber"), hex8(k)}});
    moduleInfo(l, name, info, kModuleOrderNumber);
    l.open(QStringLiteral("VirtualSubmoduleList"));
    l.open(QStringLiteral("VirtualSubmoduleItem"), {{QStringLiteral("ID"), QStringLiteral("IDM_") + id}, {QStringLiteral("SubmoduleIdentNumber"), hex8(k)}});
    l.open(QStringLiteral("IOData"), {{QStringLiteral("IOPS_Length"), QStringLiteral("1")}, {QStringLiteral("IOCS_Length"), QStringLiteral("1")}});
    // A direction without bytes is left out, since a data item needs a length above 0. A slave
    // with 4 input bytes and no output gets just an Input of length 4.
    if (s.numInp > 0)
        dataItem(l, QStringLiteral("Input"), s.numInp, QStringLiteral("IDT_Input_1"));
    if (s.numOut > 0)
        dataItem(l, QStringLiteral("Output"), s.numOut, QStringLiteral("IDT_Output_1"));
    l.close(QStringLiteral("IOData"));

    l.open(QStringLiteral("RecordDataList"));
    // A parameter record of two bytes. Const fills both with 0, then Ref lays a two-bit field over
    // the lowest bits of the first byte. Its default, 2, is the third entry of valueFirstTexts,
    // "Continue operation"; AllowedValues must cover exactly the positions of that list.
    l.open(QStringLiteral("ParameterRecordDataItem"), {{QStringLiteral("Index"), QStringLiteral("128")}, {QStringLiteral("Length"), QStringLiteral("2")}});
    l.empty(QStringLiteral("Name"), {{QStringLiteral("TextId"), channel}});
    l.empty(QStringLiteral("Const"), {{QStringLiteral("ByteOffset"), QStringLiteral("0")}, {QStringLiteral("Data"), QStringLiteral("0x00,0x00")}});
    l.empty(QStringLiteral("Ref"), {{QStringLiteral("TextId"), reaction},
                                    {QStringLiteral("Visible"), QStringLiteral("true")},
                                    {QStringLiteral("DataType"), QStringLiteral("BitArea")},
                                    {QStringLiteral("ByteOffset"), QStringLiteral("0")},
                                    {QStringLiteral("BitOffset"), QStringLiteral("0")},
                                    {QStringLiteral("BitLength"), QStringLiteral("2")},
                                    {QStringLiteral("DefaultValue"), QStringLiteral("2")},
                                    {QStringLiteral("AllowedValues"), QStringLiteral("0..2")},
                                    {QStringLiteral("ValueItemTarget"), QStringLiteral("IDV_reaction_to_cpu_stop")},
                                    {QStringLiteral("ID"), reaction}});
    // Two menu levels: the channel item leads to the base parameters item, and only that one shows
    // the parameter.
    l.open(QStringLiteral("MenuList"));
    l.open(QStringLiteral("MenuItem"), {{QStringLiteral("ID"), channel}});
    l.empty(QStringLiteral("Name"), {{QStringLiteral("TextId"), channel}});
    l.empty(QStringLiteral("MenuRef"), {{QStringLiteral("MenuTarget"), base}});
    l.close(QStringLiteral("MenuItem"));
    l.open(QStringLiteral("MenuItem"), {{QStringLiteral("ID"), base}});
    l.empty(QStringLiteral("Name"), {{QStringLiteral("TextId"), base}});
    l.empty(QStringLiteral("ParameterRef"), {{QStringLiteral("ParameterTarget"), reaction}});
    l.close(QStringLiteral("MenuItem"));
    l.close(QStringLiteral("MenuList"));
    l.close(QStringLiteral("ParameterRecordDataItem"));
    l.close(QStringLiteral("RecordDataList"));

    // The submodule repeats the name and info of its module, this time without the order number.
    moduleInfo(l, name, info);
    l.close(QStringLiteral("VirtualSubmoduleItem"));
    l.close(QStringLiteral("VirtualSubmoduleList"));
    l.close(QStringLiteral("ModuleItem"));
}

// Called only when the diagnostic is enabled. Its module ident number follows the last slave's:
// with three slaves, numbered 1 to 3, it is 0x00000004. The submodule takes its ident number from
// the fixed slot instead, so that one does not change with the network.
void diagnosticModule(Lines& l, const Model& m)
{
    const QString name = QStringLiteral("IDT_NAME_MD");
    const QString info = QStringLiteral("IDT_INFO_MD");
    l.open(QStringLiteral("ModuleItem"), {{QStringLiteral("ID"), QStringLiteral("IDM_D")},
                                          {QStringLiteral("ModuleIdentNumber"), hex8(int(m.slaves.size()) + 1)}});
    moduleInfo(l, name, info, kModuleOrderNumber);
    l.open(QStringLiteral("VirtualSubmoduleList"));
    l.open(QStringLiteral("VirtualSubmoduleItem"), {{QStringLiteral("ID"), QStringLiteral("IDM_D")},
                                                    {QStringLiteral("SubmoduleIdentNumber"), hex8(kDiagnosticSlot)}});
    // The flag is set whenever this runs, so a length of 0 can only mean that the network has no
    // slaves.
    const int length = diagnosticLength(m);
    if (length > 0) {
        l.open(QStringLiteral("IOData"), {{QStringLiteral("IOPS_Length"), QStringLiteral("1")}, {QStringLiteral("IOCS_Length"), QStringLiteral("1")}});
        dataItem(l, QStringLiteral("Input"), length, QStringLiteral("IDT_Input_1"));
        l.close(QStringLiteral("IOData"));
    } else {
        // No slaves: a data item of length 0 is no valid GSDML, the module
        // carries the status bytes only.
        l.empty(QStringLiteral("IOData"), {{QStringLiteral("IOPS_Length"), QStringLiteral("1")}, {QStringLiteral("IOCS_Length"), QStringLiteral("1")}});
    }
    moduleInfo(l, name, info);
    l.close(QStringLiteral("VirtualSubmoduleItem"));
    l.close(QStringLiteral("VirtualSubmoduleList"));
    l.close(QStringLiteral("ModuleItem"));
}

// Gives the texts in the order they are written to the file. A TextId used anywhere in the
// document needs its entry here or in valueFirstTexts, or the reference leads nowhere.
QList<QPair<QString, QString>> textTable(const Model& m)
{
    QList<QPair<QString, QString>> t = {
        {QStringLiteral("IDT_INFO_Device"), QStringLiteral("Velmora Gateways")},
        {QStringLiteral("IDT_NAME_DAP1"), QStringLiteral("PROFIBUSMaster")},
        {QStringLiteral("IDT_INFO_DAP1"), QStringLiteral("PROFIBUS Adapter")},
        {QStringLiteral("IDT_SUBSLOT_1"), QStringLiteral("Subslot 1")},
        {QStringLiteral("IDT_SUBSLOT_Interface"), QStringLiteral("Interface")},
        {QStringLiteral("IDT_SUBSLOT_Port1"), QStringLiteral("Port 1")},
        {QStringLiteral("IDT_SUBSLOT_Port2"), QStringLiteral("Port 2")},
        {QStringLiteral("IDT_RECORD_NAME_Head"), QStringLiteral("Parameters of head module")},
        {QStringLiteral("IDT_REF_Power"), QStringLiteral("Percent power")},
        {QStringLiteral("IDT_NAME_VS1"), QStringLiteral("Submodule V1")},
        {QStringLiteral("IDT_INFO_VS1"), QStringLiteral("Description of submodule V1")},
        {QStringLiteral("IDT_NAME_IS"), QStringLiteral("I")},
        {QStringLiteral("IDT_NAME_PS1"), QStringLiteral("P1")},
        {QStringLiteral("IDT_NAME_PS2"), QStringLiteral("P2")},
    };
    // Four texts per slave, with identifiers spelled exactly as slaveModule composes them from the
    // address.
    for (const Slave& s : m.slaves) {
        const QString id = num(s.id);
        t.append({QStringLiteral("IDT_NAME_M") + id, QStringLiteral("Module_") + id});
        t.append({QStringLiteral("IDT_INFO_M") + id, QStringLiteral("device PROFIBUSSlave") + id});
        t.append({QStringLiteral("IDT_NAME_M") + id + QStringLiteral("_IDT_REF_channel"), QStringLiteral("Canale x")});
        t.append({QStringLiteral("IDT_NAME_M") + id + QStringLiteral("_Base_Parameters"), QStringLiteral("Base Parameters")});
    }
    if (m.diagnostic) {
        t.append({QStringLiteral("IDT_NAME_MD"), QStringLiteral("Module_Diagnostic")});
        t.append({QStringLiteral("IDT_INFO_MD"), QStringLiteral("Diagnostic")});
    }
    t.append({
        {QStringLiteral("IDT_NAME_FAP"), QStringLiteral("FAP for PROFIBUSMaster")},
        {QStringLiteral("IDT_INFO_FAP"), QStringLiteral("Description of FAP for PROFIBUSMaster")},
        {QStringLiteral("IDT_RECORD_NAME_SlotCluster"), QStringLiteral("Parameters of the FAP")},
        {QStringLiteral("IDT_REF_SlotClusterBegin"), QStringLiteral("Beginning of slot cluster")},
        {QStringLiteral("IDT_NAME_M_PB1"), QStringLiteral("PROFIBUSMaster")},
        {QStringLiteral("IDT_INFO_M_PB1"), QStringLiteral("Description of PROFIBUSMaster")},
        {QStringLiteral("IDT_NAME_S_PB1"), QStringLiteral("Module of a PROFIBUSMaster")},
        {QStringLiteral("IDT_INFO_S_PB1"), QStringLiteral("Description of module of a PROFIBUSMaster")},
        {QStringLiteral("IDT_PB_Input"), QStringLiteral("Digital input PROFIBUSMaster")},
        {QStringLiteral("IDT_PB_InputBit0"), QStringLiteral("Digital input bit PROFIBUSMaster")},
        {QStringLiteral("IDT_Input_1"), QStringLiteral("Input byte")},
        {QStringLiteral("IDT_Output_1"), QStringLiteral("Output byte")},
        {QStringLiteral("IDT_CATEGORY_DI"), QStringLiteral("Digital Input")},
        {QStringLiteral("IDT_INFO_DI"), QStringLiteral("Description of digital input")},
        {QStringLiteral("IDT_CATEGORY_DO"), QStringLiteral("Digital output")},
        {QStringLiteral("IDT_INFO_DO"), QStringLiteral("Description of digital output")},
        {QStringLiteral("IDT_REF_reaction_to_cpu_stop"), QStringLiteral("Reaction to CPU STOP")},
    });
    return t;
}

// The entries whose Value attribute comes before TextId.
const QList<QPair<QString, QString>>& valueFirstTexts()
{
    // The position in this list is the value stored in the parameter record: lines writes 0, 1 and
    // 2 as Content. Reordering the entries would change the meaning of values already stored in
    // projects, and a fourth one would also need a wider AllowedValues in slaveModule. Built once,
    // at the first call.
    static const QList<QPair<QString, QString>> t = {
        {QStringLiteral("IDT_ASSIGN_do_set_substitude_values"), QStringLiteral("Output substitute value")},
        {QStringLiteral("IDT_ASSIGN_do_values_will_hold"), QStringLiteral("Keep last value")},
        {QStringLiteral("IDT_ASSIGN_do_continue_counting"), QStringLiteral("Continue operation")},
    };
    return t;
}

// One value of a Device element, read as the compile reads it, in [min, max].
std::optional<int> deviceValue(const xmlio::Element& device, const QString& name, int min, int max)
{
    const xmlio::Element e = xmlio::child(device, name);
    if (e.isNull())
        return std::nullopt;
    const std::optional<qint64> v = parseConfigInteger(e.text());
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return int(*v);
}

bool flagSet(const xmlio::Element& root, const QString& name)
{
    return !root.isNull() && xmlio::childText(root, name) == QLatin1String("1");
}

}  // namespace

void sortSlaves(QList<Slave>& slaves)
{
    // Stable, so slaves with equal addresses keep the order they came in. collectFrom refuses such
    // lists, but a list from elsewhere may hold them.
    std::stable_sort(slaves.begin(), slaves.end(), [](const Slave& a, const Slave& b) { return a.id < b.id; });
}

Result<Model> collect(const config::Configuration& configuration)
{
    // A copy of the first tree: what file() gives may not outlive the next file().
    const Result<xmlio::TreeDocument> pargen = configuration.file(QStringLiteral("pargen.xml"));
    return collectFrom(pargen, configuration.file(QStringLiteral("Net_Profi.xml")));
}

Result<Model> collectFrom(const Result<xmlio::TreeDocument>& pargen, const Result<xmlio::TreeDocument>& net)
{
    Model out;
    if (pargen.ok()) {
        out.diagnostic = flagSet(pargen->root, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"));
        out.extended = flagSet(pargen->root, QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"));
    }
    if (!net && net.error().kind != ErrorKind::Missing)  // a network that cannot be read is not an empty one
        return Error::fileError(net.error().kind, net.error().where.file, LT(kNotCreated).arg(net.error().message()));
    if (!net)
        return out;  // no network yet: the access point alone

    int number = 0;
    QHash<int, QString> modelAt;  // address -> model of the first slave there
    for (const xmlio::Element& device : xmlio::children(net->root, QStringLiteral("Device"))) {
        ++number;
        // The slave as the network editor shows it: its place, address and model.
        QString named = QString::number(number);
        const QString idText = xmlio::childText(device, QStringLiteral("ID")).trimmed();
        const QString model = xmlio::childText(device, QStringLiteral("Model_N")).trimmed();
        if (!idText.isEmpty())
            named += QStringLiteral(" (ID %1%2)").arg(idText, model.isEmpty() ? QString() : QStringLiteral(", ") + model);
        struct Field {
            QString element;
            int max;
        };
        // Addresses end at 126 (slot 127 is the diagnostic module's); byte
        // counts are kept as bytes.
        const Field fields[] = {{QStringLiteral("ID"), 126}, {QStringLiteral("Num_Inp"), 255}, {QStringLiteral("Num_Out"), 255}};
        int values[3] = {};
        for (int f = 0; f < 3; ++f) {
            const auto v = deviceValue(device, fields[f].element, 0, fields[f].max);
            if (!v)
                return Error::literalText(
                    LT(kBadSlaveValue).arg(fields[f].element, named, QStringLiteral("0"), num(fields[f].max)));
            values[f] = *v;
        }
        if (values[0] == 0)
            return Error::literalText(LT(kSlotZero).arg(named));
        // Two slaves at one address would be two modules in one slot; the
        // network's check refuses them with the same words.
        const auto quotedModel = [](const QString& m) { return QLatin1Char('"') + unquotedName(m) + QLatin1Char('"'); };
        if (const auto first = modelAt.constFind(values[0]); first != modelAt.cend())
            return Error::literalText(LT(kNotCreated).arg(LT(188) + quotedModel(*first) + LT(189) + quotedModel(model)));
        modelAt.insert(values[0], model);
        out.slaves.append({values[0], values[1], values[2]});
    }
    sortSlaves(out.slaves);
    return out;
}

// The extended diagnostic takes one byte per slave, the plain one a bit per slave, rounded up to
// whole bytes: 8 slaves need (8 + 7) / 8 = 1 byte, 9 need 2. No slaves give 0 in both cases.
int diagnosticLength(const Model& model)
{
    if (!model.diagnostic)
        return 0;
    const int n = int(model.slaves.size());
    return model.extended ? n : (n + 7) / 8;
}

Totals totals(const Model& model)
{
    Totals t;
    for (const Slave& s : model.slaves) {
        t.input += s.numInp;
        t.output += s.numOut;
    }
    // The diagnostic bytes count as input, as diagnosticModule declares them. Slaves with 4 and 8
    // input bytes plus the plain diagnostic give 4 + 8 + 1 = 13.
    t.input += diagnosticLength(model);
    return t;
}

// Writes the document from top to bottom. It checks nothing, so the model should be one that
// collectFrom gave without an error, or one that keeps the same rules: sorted, with unique
// addresses from 1 to 126.
QStringList lines(const Model& m)
{
    Lines l;
    l.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    l.comment(QStringLiteral("A fieldbus integration example."));
    l.open(QStringLiteral("ISO15745Profile"),
           {{QStringLiteral("xmlns"), kProfileNamespace},
            {QStringLiteral("xmlns:xsi"), kSchemaInstance},
            {QStringLiteral("xsi:schemaLocation"), kProfileNamespace + QStringLiteral(" ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd")}});

    l.open(QStringLiteral("ProfileHeader"));
    l.text(QStringLiteral("ProfileIdentification"), QStringLiteral("PROFINET Device Profile"));
    l.text(QStringLiteral("ProfileRevision"), QStringLiteral("1.00"));
    l.text(QStringLiteral("ProfileName"), QStringLiteral("Device Profile for PROFINET Devices"));
    l.text(QStringLiteral("ProfileSource"), QStringLiteral("PROFIBUS Nutzerorganisation e. V. (PNO)"));
    l.text(QStringLiteral("ProfileClassID"), QStringLiteral("Device"));
    l.open(QStringLiteral("ISO15745Reference"));
    l.text(QStringLiteral("ISO15745Part"), QStringLiteral("4"));
    l.text(QStringLiteral("ISO15745Edition"), QStringLiteral("1"));
    l.text(QStringLiteral("ProfileTechnology"), QStringLiteral("GSDML"));
    l.close(QStringLiteral("ISO15745Reference"));
    l.close(QStringLiteral("ProfileHeader"));

    l.open(QStringLiteral("ProfileBody"));
    l.open(QStringLiteral("DeviceIdentity"), {{QStringLiteral("VendorID"), QStringLiteral("0x1111")}, {QStringLiteral("DeviceID"), QStringLiteral("0x0042")}});
    l.empty(QStringLiteral("InfoText"), {{QStringLiteral("TextId"), QStringLiteral("IDT_INFO_Device")}});
    l.empty(QStringLiteral("VendorName"), {{QStringLiteral("Value"), kVendor}});
    l.close(QStringLiteral("DeviceIdentity"));
    l.open(QStringLiteral("DeviceFunction"));
    l.empty(QStringLiteral("Family"), {{QStringLiteral("MainFamily"), QStringLiteral("Gateway")}, {QStringLiteral("ProductFamily"), kFamily}});
    l.close(QStringLiteral("DeviceFunction"));

    l.open(QStringLiteral("ApplicationProcess"));
    accessPoint(l, m);

    l.open(QStringLiteral("ModuleList"));
    l.comment(QStringLiteral("The \"normal\" module carrying the FAP."));
    // Counted from 1, so that no slave module gets ident number 0.
    for (int k = 0; k < m.slaves.size(); ++k)
        slaveModule(l, m.slaves[k], k + 1);
    if (m.diagnostic)
        diagnosticModule(l, m);
    l.close(QStringLiteral("ModuleList"));

    l.open(QStringLiteral("ValueList"));
    l.open(QStringLiteral("ValueItem"), {{QStringLiteral("ID"), QStringLiteral("IDV_reaction_to_cpu_stop")}});
    l.open(QStringLiteral("Assignments"));
    // Content is the position in the list, the number the parameter record holds.
    for (int i = 0; i < valueFirstTexts().size(); ++i)
        l.empty(QStringLiteral("Assign"), {{QStringLiteral("TextId"), valueFirstTexts()[i].first}, {QStringLiteral("Content"), num(i)}});
    l.close(QStringLiteral("Assignments"));
    l.close(QStringLiteral("ValueItem"));
    l.close(QStringLiteral("ValueList"));

    l.open(QStringLiteral("CategoryList"));
    // The suffix builds three identifiers; the two text ones must exist in textTable under just
    // these names.
    for (const char* c : {"DI", "DO"}) {
        const QString s = QLatin1String(c);
        l.open(QStringLiteral("CategoryItem"), {{QStringLiteral("ID"), QStringLiteral("IDC_") + s}, {QStringLiteral("TextId"), QStringLiteral("IDT_CATEGORY_") + s}});
        l.empty(QStringLiteral("InfoText"), {{QStringLiteral("TextId"), QStringLiteral("IDT_INFO_") + s}});
        l.close(QStringLiteral("CategoryItem"));
    }
    l.close(QStringLiteral("CategoryList"));

    l.open(QStringLiteral("ExternalTextList"));
    l.open(QStringLiteral("PrimaryLanguage"));
    // Two loops because attributes are written in list order and the second group puts Value
    // first. To an XML reader the order makes no difference; it only keeps the layout of the file.
    for (const auto& t : textTable(m))
        l.empty(QStringLiteral("Text"), {{QStringLiteral("TextId"), t.first}, {QStringLiteral("Value"), t.second}});
    for (const auto& t : valueFirstTexts())
        l.empty(QStringLiteral("Text"), {{QStringLiteral("Value"), t.second}, {QStringLiteral("TextId"), t.first}});
    l.close(QStringLiteral("PrimaryLanguage"));
    l.close(QStringLiteral("ExternalTextList"));

    l.close(QStringLiteral("ApplicationProcess"));
    l.close(QStringLiteral("ProfileBody"));
    l.close(QStringLiteral("ISO15745Profile"));
    return l.take();
}

QByteArray render(const Model& model)
{
    // ISO-8859-1, as the declaration names it (every generated character is
    // ASCII today). No byte-order mark: before a declaration naming
    // ISO-8859-1 it would make the file ill-formed (a conforming reader such
    // as Qt's refuses it).
    QByteArray out;
    for (const QString& line : lines(model)) {
        out += encodeLatin1(line);
        // Also follows the last line, so the file ends with a line break.
        out += "\r\n";
    }
    return out;
}

QString fixedFirstPart() { return QStringLiteral("GSDML-V2.31-Velmora-") + kFamily; }

// The minus signs divide the file name into its fields, which is why userPartError refuses one in
// the part between.
QString fixedLastPart(const QDate& date) { return QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml"); }

// nullopt means the part can be used; an empty one can. The first rule broken gives the message:
// for "a b-c" that is the blank, not the minus. The blank is looked for in the text as typed,
// before any trimming, so blanks at the ends are refused as well.
std::optional<QString> userPartError(const QString& userPart)
{
    if (userPart.contains(QLatin1Char(' ')))
        return LT(kBlankRefused);
    if (userPart.contains(QLatin1Char('-')))
        return LT(kMinusRefused);
    // Besides the listed characters this refuses the control characters, a tab or line feed for
    // instance, and 0x7f.
    for (const QChar c : userPart)
        if (kRefusedCharacters.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return LT(kCharacterRefused);
    return std::nullopt;
}

// Does not check the characters, so userPartError comes first. An empty or blank part adds nothing
// between the fixed parts. Otherwise exactly one underscore is supplied if the part does not start
// with one: "abc" and "_abc" give the same name.
QString fileName(const QString& userPart, const QDate& date)
{
    const QString user = userPart.trimmed();
    if (user.isEmpty())
        return fixedFirstPart() + fixedLastPart(date);
    if (user.startsWith(QLatin1Char('_')))
        return fixedFirstPart() + user + fixedLastPart(date);
    return fixedFirstPart() + QLatin1Char('_') + user + fixedLastPart(date);
}

// For a bare reason, such as a failed write. The errors of collectFrom for an unreadable network
// and for a repeated address already carry this text and would have it twice.
QString notCreatedMessage(const QString& reason) { return LT(kNotCreated).arg(reason); }

// An empty string means that the totals are within the limit, so a caller can test the result
// itself.
QString totalsWarning(const Totals& t)
{
    if (!t.exceeded())
        return {};
    return LT(kTooManyBytes).arg(num(t.input), num(t.output), num(kMaxIoLength));
}

QString createdMessage(const QString& name, const QString& folder, const Totals& t)
{
    // The folder on its own line, after a line feed and a carriage return.
    QString m = LT(kCreated).arg(name) + QStringLiteral("\n\r") + folder;
    // Too many bytes do not prevent the file; the warning follows the success message after an
    // empty line. The test here keeps the two line feeds out when there is nothing to warn of.
    if (t.exceeded())
        m += QStringLiteral("\n\n") + totalsWarning(t);
    return m;
}

const generated::File& generatedFile()
{
    static const generated::File file = [] {
        generated::File f;
        f.id = "gsdml";
        f.types = typesWhere([](const ConverterProfile& p) { return p.hasStep(Step::ProfinetXml); });
        f.target = generated::Target::Folder;
        f.fileName = [](const config::Configuration&, const generated::Inputs& in) {
            return fileName(in.userPart, in.now.date());
        };
        f.filter = [](const generated::Inputs& in) {
            return QStringLiteral("PROFINET XML (%1)").arg(fileName(in.userPart, in.now.date()));
        };
        f.refuse = [](const generated::Inputs& in) { return userPartError(in.userPart); };
        f.load = [](const config::Configuration& configuration, const generated::Inputs&) {
            Result<Model> model = collect(configuration);
            if (!model)
                return Result<std::any>(model.error());
            return Result<std::any>(std::move(*model));
        };
        f.render = [](const std::any& model, const generated::Inputs&) { return render(generated::modelOf<Model>(model)); };
        f.warning = [](const std::any& model) { return totalsWarning(totals(generated::modelOf<Model>(model))); };
        f.writtenMessage = [](const QString& path, const std::any& model) {
            const QFileInfo written(path);
            return createdMessage(written.fileName(), QDir::toNativeSeparators(written.absolutePath()),
                                  totals(generated::modelOf<Model>(model)));
        };
        f.notWrittenMessage = [](const QString&, const QString& reason) { return notCreatedMessage(reason); };
        generated::Command& c = f.command;
        c.usage = "gsdml CONFIGDIR --out DIR [--name USERPART] [--now YYYY-MM-DD]";
        c.summary = "write the PROFINET XML file (GSDML) of a configuration";
        c.outNeeds = "a folder";
        c.noOut = "no output folder given (--out DIR)";
        c.options = {{"--name", "the user part of the file name",
                      [](const QString& value, generated::Inputs& in) -> std::optional<QString> {
                          in.userPart = value;
                          return std::nullopt;
                      }},
                     {"--now", "a date YYYY-MM-DD", [](const QString& value, generated::Inputs& in) -> std::optional<QString> {
                          const QDate date = QDate::fromString(value, Qt::ISODate);
                          if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
                              return QStringLiteral("'%1' is not a date YYYY-MM-DD").arg(value);
                          in.now = QDateTime(date, QTime(12, 0));
                          return std::nullopt;
                      }}};
        c.notAFolder = "pragmor-cli gsdml: %1 is not a folder";
        c.notWritten = [](const QString& reason) { return notCreatedMessage(reason); };
        c.written = [](const QString& path, const QByteArray&) { return QDir::toNativeSeparators(path); };
        return f;
    }();
    return file;
}

}  // namespace gsdml

