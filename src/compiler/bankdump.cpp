#include "compiler/bankdump.h"

#include <QTextStream>

#include "compiler/compiler.h"
#include "compiler/sections.h"

namespace bank {

Result<QString> dumpBankFile(const QByteArray& bytes, ConverterType type, const QString& fileName)
{
    const QString name = fileName.toLower();
    QString out;
    QTextStream s(&out);
    s << name << ", converter type " << type << ", " << bytes.size() << " bytes\n";
    bool known = false;
    for (const BankFilePlan& f : compilePlan(type)) {
        if (f.fileName != name)
            continue;
        known = true;
        int at = 0;
        for (Section sec : f.sections) {
            const SectionEntry* e = findSection(sec);
            if (!e)
                continue;
            s << e->dump(SectionPlace{bytes, at, f.flashAddress + quint32(at), converterProfile(type)});
            at = e->size > 0 ? at + e->size : int(bytes.size());
        }
    }
    if (!known)
        return Error::literalText(QStringLiteral("converter type %1 has no bank file named %2 (use --as bank.bin, "
                                                 "bank1.bin, bank2.bin or bank_can.bin)")
                                      .arg(type)
                                      .arg(fileName));
    s.flush();
    return out;
}

}  // namespace bank
