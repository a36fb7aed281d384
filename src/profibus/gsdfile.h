#pragma once
// In-memory GSD file: the device description of one PROFIBUS DP slave.
//
// TGSD_File reads the subset of the GSD language the configurator needs: the
// header (identity, baud rates, station delays, capabilities, the slave's user
// parameter bytes), the modules with their configuration identifier bytes and
// parameter bytes, the parameter text lists and the parameter definitions.
// Defaults of the parameter definitions are applied on load.
//
// The byte arrays have fixed capacities (21 configuration bytes per module,
// 245 parameter bytes, 16 allowed values, 256 elements per byte list). What a
// file holds beyond them is dropped, never written past an array, and recorded
// in `warnings` (file, line, what was dropped) for the caller to show.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kGsdConfigCapacity = 21;    // configuration bytes per module
inline constexpr int kGsdPrmCapacity = 245;      // parameter bytes (slave or module)
inline constexpr int kGsdAllowedCapacity = 16;   // allowed values per definition
inline constexpr int kGsdByteListCapacity = 256; // elements of one decoded byte list
// Largest GSD file read. Real files stay well under 1 MB; a larger one is
// refused before it is read (its text would be held several times over).
inline constexpr qint64 kMaxGsdFileSize = 16 * 1024 * 1024;

// Reference number of a module typed in by hand in the slave editor.
inline constexpr int32_t kGsdManualModuleReference = 0x0FFFFFFF;

using GsdConfigBytes = std::array<uint8_t, kGsdConfigCapacity>;
using GsdPrmBytes = std::array<uint8_t, kGsdPrmCapacity>;

// Data types of a parameter definition (`Data_Type_Value`).
enum GsdDataType : int32_t {
    GsdType_None = 0,
    GsdType_Bit = 1,
    GsdType_BitArea = 2,
    GsdType_Signed8 = 3,
    GsdType_Unsigned8 = 4,
    GsdType_Signed16 = 5,
    GsdType_Unsigned16 = 6,
    GsdType_Signed32 = 7,
    GsdType_Unsigned32 = 8,
};

// Something the reader dropped or could not apply; line is 1-based (0: no line).
struct GsdWarning {
    QString file;
    int line = 0;
    QString message;
};

// A parameter reference: the definition `Ref_Prm_Data` placed at byte `Byte_Start`.
struct TExt_User_Prm_Data_Ref {
    int32_t Byte_Start = 0;
    int32_t Ref_Prm_Data = 0;
    int sourceLine = 0;  // line of the file that declared it (for warnings), 0 if none

    bool operator==(const TExt_User_Prm_Data_Ref& o) const
    {
        return Byte_Start == o.Byte_Start && Ref_Prm_Data == o.Ref_Prm_Data;
    }
};

struct TPrmText_Value {
    int32_t Prm_Data_Value = 0;
    QString Prm_Data_Text;
};

// A text list naming the values of a parameter.
struct TPrmText {
    int32_t Reference_Number = 0;
    QList<TPrmText_Value> ListPrmTextValue;
};

// A parameter definition.
struct TExtUserPrmData {
    int32_t Reference_Number = 0;
    QString Ext_User_Prm_Data_Name;
    int32_t Data_Type_Value = GsdType_None;
    int64_t Default_Value = 0;
    int64_t Min_Value = 0;
    int64_t Max_Value = 0;
    uint8_t Len_Allowed_Values = 0;
    std::array<int32_t, kGsdAllowedCapacity> Allowed_Values{};
    int32_t Prm_Text_Ref = 0;
    bool Changeable = false;
    bool Visible = false;
    uint8_t StartBit = 0;
    uint8_t StopBit = 0;
};

// One module of a modular slave.
class TModule {
public:
    QString Mod_Name;
    int32_t Module_Reference = -1;
    int32_t Len_Config = 0;  // 0 … kGsdConfigCapacity
    GsdConfigBytes Config{};
    int32_t Ext_Module_Prm_Data_Len = 0;  // 0 … kGsdPrmCapacity
    GsdPrmBytes Ext_User_Prm_Data_Const{};
    GsdPrmBytes Ext_User_Prm_Data_Modify{};
    QList<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

    // Input and output data bytes the module occupies, counted from its
    // configuration identifier bytes (DP Chk_Cfg format).
    int Byte_In() const;
    int Byte_Out() const;
};

// Counts input and output bytes of configuration identifier bytes (the walk
// behind TModule::Byte_In/Byte_Out), usable on any byte sequence.
struct GsdDataBytes {
    int in = 0;
    int out = 0;
};
GsdDataBytes countConfigDataBytes(const uint8_t* config, int len);

class TGSD_File {
public:
    TGSD_File();  // Create

    QStringList File_GSD;
    std::array<uint8_t, kGsdByteListCapacity> app_Decode_Bytes{};
    QList<TModule> Modules_List;
    QList<TModule> Selected_Modules;
    QList<TPrmText> PrmList_List;
    QList<TExtUserPrmData> ExtUserPrmData_List;
    QString NameFile_GSD;

    uint8_t GSD_Revision = 0;
    QString Vendor_Name;
    QString Model_Name;
    QString Revision;
    uint16_t Ident_Number = 0;
    uint8_t Protocol_Ident = 0;
    uint8_t Station_Type = 0;
    QString Hardware_Release;
    QString Software_Release;
    uint16_t Min_Slave_Intervall = 0;
    uint8_t Max_Module = 1;
    int32_t Max_Input_Len = -1;
    int32_t Max_Output_Len = -1;
    uint8_t Max_User_Prm_Data_Len = 0;
    uint8_t Revision_Number = 0;
    int32_t Max_Data_Len = -1;
    uint8_t FMS_supp = 0;

    bool supp__9600 = false;
    bool supp_19200 = false;
    bool supp_31K25 = false;
    bool supp_45K45 = false;
    bool supp_93K75 = false;
    bool supp_187K5 = false;
    bool supp__500K = false;
    bool supp___1M5 = false;
    bool supp____3M = false;
    bool supp____6M = false;
    bool supp___12M = false;

    uint16_t MaxTsdr__9600 = 0;
    uint16_t MaxTsdr_19200 = 0;
    uint16_t MaxTsdr_31K25 = 0;
    uint16_t MaxTsdr_45K45 = 0;
    uint16_t MaxTsdr_93K75 = 0;
    uint16_t MaxTsdr_187K5 = 0;
    uint16_t MaxTsdr__500K = 0;
    uint16_t MaxTsdr___1M5 = 0;
    uint16_t MaxTsdr____3M = 0;
    uint16_t MaxTsdr____6M = 0;
    uint16_t MaxTsdr___12M = 0;

    bool Freeze_Mode_supp = false;
    bool Sync_Mode_supp = false;
    bool Auto_Baud_supp = false;
    bool Set_Slave_Add_supp = false;
    bool Fail_Safe = false;

    int32_t Start_Ext_Prm_Data_Const = 0;
    int32_t Len_Ext_Prm_Data_Const = 0;  // 0 … kGsdPrmCapacity
    GsdPrmBytes Arr_Ext_Prm_Data_Const{};
    GsdPrmBytes Arr_Ext_Prm_Data_Modify{};
    QList<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

    bool Use_Usr_PRM_Manually = false;
    int32_t Len_Usr_PRM_Manually = 0;
    GsdPrmBytes Data_Usr_PRM_Manually{};

    // What the last Decode_File dropped or could not apply (not part of the file model).
    QList<GsdWarning> warnings;
    // Set when the last decode met an Ident_Number line. Every GSD file has
    // one; bytes without it (a binary file, an empty file, another text) are
    // not a GSD file and must not become a slave.
    bool identNumberFound = false;
    // Why the last Decode_File returned false, when the reason is more than
    // "cannot be read": the file is larger than kMaxGsdFileSize, or not a
    // regular file. Empty otherwise.
    QString readError;

    // Reads the file named by NameFile_GSD. Returns false (object otherwise
    // unchanged, Max_User_Prm_Data_Len 0) when the file does not exist or
    // cannot be read, is larger than kMaxGsdFileSize or is not a regular file
    // (then readError says so).
    bool Decode_File();
    // Decodes file contents already in memory (the bytes of a GSD file);
    // NameFile_GSD names it in warnings.
    void Decode_Bytes(const QByteArray& bytes);

    int Byte_In_Used() const;
    int Byte_Out_Used() const;

    // An independent copy of Modules_List[index]; nothing when index is outside the list.
    std::optional<TModule> Copy_Module(int index) const;
    // Index in Modules_List of the first module with that reference; -1 if none.
    int Get_Index_from_RefNum(int32_t RefNum) const;
    // First definition with that reference number; nullptr if none. Found
    // through an index of ExtUserPrmData_List, rebuilt when the list changed.
    const TExtUserPrmData* Get_ExtUserPrmData(int32_t Ref_Num) const;
    // Text of Value in the text lists with reference Ref_Num (last match wins); empty if none.
    QString Get_PrmText(int32_t Ref_Num, int32_t Value) const;

    // One parameter value inside a module's working bytes.
    int64_t Get_Value_Prm_Modify(const TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                                 const TExtUserPrmData& EUPD) const;
    void Set_Value_Prm_Modify(int64_t New_Val, TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                              const TExtUserPrmData& EUPD) const;
    // One parameter value inside the slave's working bytes (Arr_Ext_Prm_Data_Modify).
    int64_t Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD) const;
    void Set_Value_User_Prm_Modify(int64_t New_Val, const TExt_User_Prm_Data_Ref& EUPDR,
                                   const TExtUserPrmData& EUPD);

    // Moves Selected_Modules[Position] to NewPosition; the elements in between
    // shift one place towards Position. Out-of-range positions change nothing.
    void Move_Module(int Position, int NewPosition);

    // Applies the defaults of the slave's references to Arr_Ext_Prm_Data_Const
    // (OR for bits, big-endian for words) and extends Len_Ext_Prm_Data_Const.
    void Get_Default_User_Prm_From_ExtUserPrmData();
    // A module-pass line: trimmed, cut at the first ';', trimmed.
    static QString Get_String_GSD(const QString& str);

    // Reading and writing one value at the reference's offset in a 245-byte
    // parameter array (masked for Bit and BitArea, big-endian for words).
    // A value that does not fit inside the array reads 0 and writes nothing.
    static int64_t readPrmValue(const GsdPrmBytes& bytes, const TExt_User_Prm_Data_Ref& ref,
                                const TExtUserPrmData& def);
    static bool writePrmValue(GsdPrmBytes& bytes, int64_t value, const TExt_User_Prm_Data_Ref& ref,
                              const TExtUserPrmData& def);
    // Width in bytes of a value of that definition: 1, 2 or 4.
    static int valueWidth(const TExtUserPrmData& def);

private:
    void warn(int line, const QString& message);

    // Reference number -> index of its first definition in ExtUserPrmData_List.
    mutable QHash<int32_t, qsizetype> prmDataIndex_;
    mutable qsizetype prmDataIndexedSize_ = -1;
    mutable const TExtUserPrmData* prmDataIndexedAt_ = nullptr;
};

// The error shown for bytes that are not a GSD file (no Ident_Number line),
// naming the file.
QString gsdNotAGsdFileMessage(const QString& path);

// Number forms of the GSD reader: decimal or hexadecimal (0x, 0X, x, X, $),
// optional sign. Return false when the text is not such a number (or overflows).
bool gsdParseInt32(QStringView text, int32_t& value);
bool gsdParseInt64(QStringView text, int64_t& value);
