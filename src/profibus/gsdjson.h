#pragma once
// The decoded GSD file as one JSON object (the `pragmor-cli gsd` dump): keys
// are the field names of TGSD_File, sorted; numbers are JSON numbers; texts
// are kept as the reader keeps them. Other tools parse this output.

#include <QByteArray>

class TGSD_File;

QByteArray gsdToJson(const TGSD_File& gsd);
