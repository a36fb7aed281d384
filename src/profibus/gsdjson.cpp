/*
 * Turns a decoded GSD file into indented JSON text in two steps. gsdToJson first builds a tree of
 * Json values from the fields and lists of the TGSD_File, then write walks that tree recursively
 * and appends to one QByteArray. The output order comes from the sorted keys, not from the order
 * of the assignments, while lists keep the order they have in the source.
 */
#include "profibus/gsdjson.h"

#include <map>
#include <memory>
#include <vector>

#include "profibus/gsdfile.h"

namespace {

// A minimal JSON value: objects keep their keys sorted (std::map), integers
// stay exact 64-bit numbers.
struct Json {
    // Selects the one field that write looks at; the others are ignored. A default-constructed
    // value is an Int and prints as 0.
    enum Kind { Int, Bool, Text, Array, Object } kind = Int;
    int64_t i = 0;
    bool b = false;
    QString s;
    std::vector<Json> items;
    std::map<QString, Json> members;

    Json() = default;
    // The constructors are implicit so that fields can be assigned straight to a key. The C++ type
    // of the argument picks number, true/false or text. Pass texts as QString: a plain char
    // pointer would convert to bool.
    Json(int64_t v) : kind(Int), i(v) {}
    Json(int v) : kind(Int), i(v) {}
    Json(unsigned v) : kind(Int), i(v) {}
    Json(bool v) : kind(Bool), b(v) {}
    Json(const QString& v) : kind(Text), s(v) {}
    static Json array() { Json j; j.kind = Array; return j; }
    static Json object() { Json j; j.kind = Object; return j; }
    // Creates the member if the key is new, but leaves kind alone. Start from Json::object(),
    // because write ignores members on a value of another kind.
    Json& operator[](const char* key) { return members[QString::fromLatin1(key)]; }
};

// Copies count elements as numbers, so a byte 0x1F is written as 31. There is no bounds check
// here: the caller must limit count to the size of the storage. Zero or a negative count gives an
// empty array.
template <typename T>
Json bytes(const T* data, int count)
{
    Json a = Json::array();
    for (int k = 0; k < count; ++k)
        a.items.emplace_back(int64_t(data[k]));
    return a;
}

Json refs(const QList<TExt_User_Prm_Data_Ref>& list)
{
    Json a = Json::array();
    for (const TExt_User_Prm_Data_Ref& r : list) {
        Json o = Json::object();
        o["Byte_Start"] = r.Byte_Start;
        o["Ref_Prm_Data"] = r.Ref_Prm_Data;
        a.items.push_back(std::move(o));
    }
    return a;
}

// Works on single UTF-16 units. The result is a complete JSON string with its quotes, used for
// keys as well as for values.
void quote(QByteArray& out, const QString& s)
{
    out += '"';
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
                // Control characters, and surrogates (kept exact even when unpaired).
                out += QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toLatin1();
            } else {
                // Surrogates are handled above, so this unit is a whole character and can be
                // converted alone.
                out += QString(qc).toUtf8();
            }
        }
    }
    out += '"';
}

// Even an empty array or object counts as not scalar, which makes the array around it break its
// lines.
bool isScalar(const Json& j) { return j.kind != Json::Array && j.kind != Json::Object; }

// indent is the nesting depth, at two spaces a level. The caller has already placed the cursor, so
// only the inner lines and the closing bracket are indented here.
void write(QByteArray& out, const Json& j, int indent)
{
    const QByteArray pad(indent * 2, ' ');
    const QByteArray inner((indent + 1) * 2, ' ');
    switch (j.kind) {
    case Json::Int: out += QByteArray::number(qlonglong(j.i)); break;
    case Json::Bool: out += j.b ? "true" : "false"; break;
    case Json::Text: quote(out, j.s); break;
    case Json::Array: {
        if (j.items.empty()) {
            out += "[]";
            break;
        }
        // Arrays of plain values stay on one line, as in [1, 2, 3]; one nested array or object
        // puts each item on its own line.
        const bool flat = std::all_of(j.items.begin(), j.items.end(), isScalar);
        out += '[';
        for (size_t k = 0; k < j.items.size(); ++k) {
            if (k)
                out += flat ? ", " : ",";
            if (!flat)
                out += "\n" + inner;
            write(out, j.items[k], indent + 1);
        }
        if (!flat)
            out += "\n" + pad;
        out += ']';
        break;
    }
    case Json::Object: {
        if (j.members.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        bool first = true;
        // The map compares UTF-16 codes, so capitals come before the underscore and that before
        // small letters: MaxTsdr_19200, then Max_Module, then supp_19200.
        for (const auto& [key, value] : j.members) {
            out += first ? "\n" : ",\n";
            first = false;
            out += inner;
            quote(out, key);
            out += ": ";
            write(out, value, indent + 1);
        }
        out += "\n" + pad + '}';
        break;
    }
    }
}

}  // namespace

QByteArray gsdToJson(const TGSD_File& g)
{
    Json o = Json::object();
    // The casts to unsigned force a JSON number whatever the field's own type is. Fields assigned
    // without a cast are written by their declared type, so changing that type can change the
    // output format.
    o["GSD_Revision"] = unsigned(g.GSD_Revision);
    o["Vendor_Name"] = g.Vendor_Name;
    o["Model_Name"] = g.Model_Name;
    o["Revision"] = g.Revision;
    o["Ident_Number"] = unsigned(g.Ident_Number);
    o["Protocol_Ident"] = unsigned(g.Protocol_Ident);
    o["Station_Type"] = unsigned(g.Station_Type);
    o["Hardware_Release"] = g.Hardware_Release;
    o["Software_Release"] = g.Software_Release;
    o["Min_Slave_Intervall"] = unsigned(g.Min_Slave_Intervall);
    o["Max_Module"] = unsigned(g.Max_Module);
    o["Max_Input_Len"] = g.Max_Input_Len;
    o["Max_Output_Len"] = g.Max_Output_Len;
    o["Max_User_Prm_Data_Len"] = unsigned(g.Max_User_Prm_Data_Len);
    o["Revision_Number"] = unsigned(g.Revision_Number);
    o["Max_Data_Len"] = g.Max_Data_Len;
    o["FMS_supp"] = unsigned(g.FMS_supp);

    o["supp__9600"] = g.supp__9600;
    o["supp_19200"] = g.supp_19200;
    o["supp_31K25"] = g.supp_31K25;
    o["supp_45K45"] = g.supp_45K45;
    o["supp_93K75"] = g.supp_93K75;
    o["supp_187K5"] = g.supp_187K5;
    o["supp__500K"] = g.supp__500K;
    o["supp___1M5"] = g.supp___1M5;
    o["supp____3M"] = g.supp____3M;
    o["supp____6M"] = g.supp____6M;
    o["supp___12M"] = g.supp___12M;

    o["MaxTsdr__9600"] = unsigned(g.MaxTsdr__9600);
    o["MaxTsdr_19200"] = unsigned(g.MaxTsdr_19200);
    o["MaxTsdr_31K25"] = unsigned(g.MaxTsdr_31K25);
    o["MaxTsdr_45K45"] = unsigned(g.MaxTsdr_45K45);
    o["MaxTsdr_93K75"] = unsigned(g.MaxTsdr_93K75);
    o["MaxTsdr_187K5"] = unsigned(g.MaxTsdr_187K5);
    o["MaxTsdr__500K"] = unsigned(g.MaxTsdr__500K);
    o["MaxTsdr___1M5"] = unsigned(g.MaxTsdr___1M5);
    o["MaxTsdr____3M"] = unsigned(g.MaxTsdr____3M);
    o["MaxTsdr____6M"] = unsigned(g.MaxTsdr____6M);
    o["MaxTsdr___12M"] = unsigned(g.MaxTsdr___12M);

    o["Freeze_Mode_supp"] = g.Freeze_Mode_supp;
    o["Sync_Mode_supp"] = g.Sync_Mode_supp;
    o["Auto_Baud_supp"] = g.Auto_Baud_supp;
    o["Set_Slave_Add_supp"] = g.Set_Slave_Add_supp;
    o["Fail_Safe"] = g.Fail_Safe;

    // The length is written as it is stored, but the array below is limited to the capacity. A
    // length of -1 is therefore shown as -1 beside an empty array.
    o["Len_Ext_Prm_Data_Const"] = g.Len_Ext_Prm_Data_Const;
    o["Arr_Ext_Prm_Data_Const"] = bytes(g.Arr_Ext_Prm_Data_Const.data(),
                                        std::clamp(g.Len_Ext_Prm_Data_Const, 0, kGsdPrmCapacity));
    o["List_TExt_User_Prm_Data_Ref"] = refs(g.List_TExt_User_Prm_Data_Ref);

    Json modules = Json::array();
    for (const TModule& m : g.Modules_List) {
        Json j = Json::object();
        j["Mod_Name"] = m.Mod_Name;
        j["Module_Reference"] = m.Module_Reference;
        // Len_Config has no key of its own; a reader gets the count from the length of this array.
        j["Config"] = bytes(m.Config.data(), std::clamp(m.Len_Config, 0, kGsdConfigCapacity));
        j["Byte_In"] = m.Byte_In();
        j["Byte_Out"] = m.Byte_Out();
        j["Ext_Module_Prm_Data_Len"] = m.Ext_Module_Prm_Data_Len;
        j["Ext_User_Prm_Data_Const"] = bytes(m.Ext_User_Prm_Data_Const.data(),
                                             std::clamp(m.Ext_Module_Prm_Data_Len, 0, kGsdPrmCapacity));
        j["List_TExt_User_Prm_Data_Ref"] = refs(m.List_TExt_User_Prm_Data_Ref);
        // j is built anew in each pass, so moving it out avoids a deep copy of the tree.
        modules.items.push_back(std::move(j));
    }
    o["Modules_List"] = std::move(modules);

    Json texts = Json::array();
    for (const TPrmText& t : g.PrmList_List) {
        Json j = Json::object();
        j["Reference_Number"] = t.Reference_Number;
        Json values = Json::array();
        for (const TPrmText_Value& v : t.ListPrmTextValue) {
            Json e = Json::object();
            e["Prm_Data_Value"] = v.Prm_Data_Value;
            e["Prm_Data_Text"] = v.Prm_Data_Text;
            values.items.push_back(std::move(e));
        }
        j["ListPrmTextValue"] = std::move(values);
        texts.items.push_back(std::move(j));
    }
    o["PrmList_List"] = std::move(texts);

    Json defs = Json::array();
    for (const TExtUserPrmData& d : g.ExtUserPrmData_List) {
        Json j = Json::object();
        j["Reference_Number"] = d.Reference_Number;
        j["Ext_User_Prm_Data_Name"] = d.Ext_User_Prm_Data_Name;
        j["Data_Type_Value"] = d.Data_Type_Value;
        j["Default_Value"] = d.Default_Value;
        j["Min_Value"] = d.Min_Value;
        j["Max_Value"] = d.Max_Value;
        j["Len_Allowed_Values"] = unsigned(d.Len_Allowed_Values);
        // Only the upper limit is needed, since bytes copies nothing for a count of zero or less.
        j["Allowed_Values"] = bytes(d.Allowed_Values.data(), std::min<int>(d.Len_Allowed_Values, kGsdAllowedCapacity));
        j["Prm_Text_Ref"] = d.Prm_Text_Ref;
        j["Changeable"] = d.Changeable;
        j["Visible"] = d.Visible;
        j["StartBit"] = unsigned(d.StartBit);
        j["StopBit"] = unsigned(d.StopBit);
        defs.items.push_back(std::move(j));
    }
    o["ExtUserPrmData_List"] = std::move(defs);

    QByteArray out;
    // Only a starting capacity that saves reallocations; longer output still grows the buffer.
    out.reserve(64 * 1024);
    write(out, o, 0);
    out += '\n';
    return out;
}
