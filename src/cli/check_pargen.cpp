// The communication settings (pargen.xml) checked as the editor's OK checks
// them: the stored texts in the fields, the same order, the same message.

#include "cli/check.h"
#include "params/pargen.h"

namespace {

ConfigCheckOutcome checkPargen(const AppState& state)
{
    const QString& path = state.files().pargen;
    const pargen::ReadResult r = pargen::read(state.type(), path);
    switch (r.status) {
    case pargen::ReadStatus::NoFile:
        return ConfigCheckOutcome::fileError(QStringLiteral("%1: file not found").arg(path));
    case pargen::ReadStatus::Unreadable:
    case pargen::ReadStatus::Malformed:
        return ConfigCheckOutcome::fileError(r.error);
    case pargen::ReadStatus::Ok:
        break;
    }
    const CheckResult c = pargen::Controllo_Dati(state.type(), r.values);
    return c.ok() ? ConfigCheckOutcome::ok() : ConfigCheckOutcome::failed(c);
}

const ConfigCheckRegistration reg{{10, "pargen", checkPargen}};

}  // namespace
