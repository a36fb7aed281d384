#include "profibus/gsdfile.h"

TGSD_File::TGSD_File() = default;

int TModule::Byte_In() const { return countConfigDataBytes(Config.data(), Len_Config).in; }
int TModule::Byte_Out() const { return countConfigDataBytes(Config.data(), Len_Config).out; }
GsdDataBytes countConfigDataBytes(const uint8_t*, int) { return {}; }
bool TGSD_File::Decode_File() { return false; }
void TGSD_File::Decode_Bytes(const QByteArray&) {}
int TGSD_File::Byte_In_Used() const { return 0; }
int TGSD_File::Byte_Out_Used() const { return 0; }
std::optional<TModule> TGSD_File::Copy_Module(int) const { return std::nullopt; }
int TGSD_File::Get_Index_from_RefNum(int32_t) const { return -1; }
const TExtUserPrmData* TGSD_File::Get_ExtUserPrmData(int32_t) const { return nullptr; }
QString TGSD_File::Get_PrmText(int32_t, int32_t) const { return {}; }
int64_t TGSD_File::Get_Value_Prm_Modify(const TModule&, const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) const { return 0; }
void TGSD_File::Set_Value_Prm_Modify(int64_t, TModule&, const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) const {}
int64_t TGSD_File::Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) const { return 0; }
void TGSD_File::Set_Value_User_Prm_Modify(int64_t, const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) {}
void TGSD_File::Move_Module(int, int) {}
void TGSD_File::Get_Default_User_Prm_From_ExtUserPrmData() {}
QString TGSD_File::Get_String_GSD(const QString& s) { return s; }
int64_t TGSD_File::readPrmValue(const GsdPrmBytes&, const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) { return 0; }
bool TGSD_File::writePrmValue(GsdPrmBytes&, int64_t, const TExt_User_Prm_Data_Ref&, const TExtUserPrmData&) { return false; }
int TGSD_File::valueWidth(const TExtUserPrmData&) { return 1; }
void TGSD_File::warn(int, const QString&) {}
bool gsdParseInt32(QStringView, int32_t&) { return false; }
bool gsdParseInt64(QStringView, int64_t&) { return false; }
